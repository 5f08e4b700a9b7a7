#include "controls/ui/PlainTextField.h"
#include "support/App.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace zt;

namespace {

const QString kLine = QStringLiteral("a line of a to-do text\r\n");
constexpr qsizetype kTenMegabytes = 10'000'000;

// Ten megabytes of short lines, of one line of words, of one line without a blank, and of line
// breaks alone: the texts that froze the editors for seconds.
struct Huge {
    const char *name;
    QString text;
};
std::vector<Huge> hugeTexts()
{
    return {{"short lines", kLine.repeated(kTenMegabytes / kLine.size())},
        {"one line of words", QStringLiteral("word ").repeated(kTenMegabytes / 5)},
        {"one line without a blank", QString(kTenMegabytes, u'x')},
        {"line breaks alone", QStringLiteral("\n").repeated(kTenMegabytes)}};
}

// What Qt lays out at a time is a block: none is long, and a text of millions of lines does not
// hold millions of them.
void expectShortBlocks(const QPlainTextEdit &field, const char *name)
{
    int longest = 0;
    for (QTextBlock b = field.document()->begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length());
    EXPECT_LE(longest, 6000) << name;
    EXPECT_LE(field.document()->blockCount(), 20000) << name;
}

struct PlainTextField : ::testing::Test {
    PlainTextField() { test::app(); }
    // The field as after typing at that place.
    void typeAt(int position, const QString &keys)
    {
        QTextCursor c = field.textCursor();
        c.setPosition(position);
        field.setTextCursor(c);
        QTest::keyClicks(&field, keys);
    }

    TPlainTextField field;
};

} // namespace

TEST_F(PlainTextField, GivesBackEveryTextItWasGivenWhileUnchanged)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"every kind of line break", QStringLiteral("CR LF\r\nCR\rLF\nlast")},
        {"a break at the end", QStringLiteral("line\r\n")},
        {"breaks alone", QStringLiteral("\r\n\r\r\n\n")},
        {"a no-break space", QStringLiteral("10\u00A0km")},
        {"Unicode separators", QStringLiteral("line\u2028para\u2029end")},
        {"Qt's frame marks", QStringLiteral("a\uFDD0b\uFDD1c")},
        {"control characters", QStringLiteral("nul ") + QChar(0) + QStringLiteral(" tab\t vt\v ff\f")},
        {"a character beyond 16 bits on a cut", QString(3999, u'x') + smile + QString(5000, u'y')},
    };
    for (const auto &c : cases) {
        field.setText(c.text);
        EXPECT_EQ(field.text(), c.text) << c.name;
    }
    for (const Huge &h : hugeTexts()) {
        field.setText(h.text);
        EXPECT_TRUE(field.text() == h.text) << h.name;
        expectShortBlocks(field, h.name);
    }
}

TEST_F(PlainTextField, ChangesKeepLongLinesWholeAndBreakLinesWithItsBreak)
{
    field.setLineBreak(QStringLiteral("\r\n"));
    const QString longLine = QString(10000, u'x');
    field.setText(longLine + QStringLiteral("\nshort\rend"));
    ASSERT_GT(field.document()->blockCount(), 3) << "the long line is cut";
    // Typing inside a cut piece, and at its end.
    typeAt(3000, QStringLiteral("y"));
    const int pieceEnd = field.document()->firstBlock().length() - 1;
    typeAt(pieceEnd, QStringLiteral("z"));
    QString expected = longLine;
    expected.insert(3000, u'y');
    expected.insert(pieceEnd, u'z');
    EXPECT_EQ(field.text(), expected + QStringLiteral("\r\nshort\r\nend"));

    // A line break typed inside the long line is one line break.
    typeAt(100, QString());
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(),
        expected.left(100) + QStringLiteral("\r\n") + expected.mid(100) + QStringLiteral("\r\nshort\r\nend"));

    // Taking a cut away joins nothing that was not joined.
    field.setText(longLine);
    QTextCursor c = field.textCursor();
    c.setPosition(field.document()->firstBlock().length() - 1);
    c.deleteChar();
    EXPECT_EQ(field.text(), longLine);
}

TEST_F(PlainTextField, ATextOfVeryManyLinesKeepsItsLinesWhenChanged)
{
    const QString lines = QStringLiteral("line\n").repeated(30000);
    field.setText(lines);
    expectShortBlocks(field, "many lines");
    QTextCursor end = field.textCursor();
    end.movePosition(QTextCursor::End);
    field.setTextCursor(end);
    QTest::keyClicks(&field, QStringLiteral("more"));
    EXPECT_EQ(field.text(), lines + QStringLiteral("more"));
}

TEST_F(PlainTextField, CopiesAndPastesLongLinesWhole)
{
    const QString longLine = QString(9000, u'x');
    field.setText(longLine + QStringLiteral("\r\nb"));
    field.selectAll();
    field.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), longLine + QStringLiteral("\nb"));

    const QString pasted = QStringLiteral("word ").repeated(kTenMegabytes / 5);
    field.setText(QStringLiteral("[]"));
    typeAt(1, QString());
    QGuiApplication::clipboard()->setText(pasted);
    field.paste();
    EXPECT_TRUE(field.text() == QStringLiteral("[") + pasted + QStringLiteral("]"));
    expectShortBlocks(field, "pasted");
}
