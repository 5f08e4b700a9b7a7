/*
 * Checks how edits travel from a working copy back to their source, for a single record and for a
 * window of pages. The record test changes a copy while the collection beneath it shifts, so the
 * record has to be found again by its ID and not by its position. The window test binds two pages
 * to local strings, presses the buttons, and compares the string, the number of commits and
 * whether the window is still shown.
 */
#include "core/ui/Forms.h"
#include "core/ui/RecordEdit.h"
#include "support/App.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace zt;

namespace {

// A collection of names with IDs that stay with their records.
struct Names {
    struct Slot {
        int id;
        QString name;
    };
    std::vector<Slot> slots;
    int IndexOfID(int id) const
    {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].id == id)
                return int(i);
        return -1;
    }
    // A position of -1 turns into a huge size_t, for which at() throws instead of reading outside
    // the vector.
    int IDOf(int position) const { return slots.at(size_t(position)).id; }
    QString &Items(int position) { return slots.at(size_t(position)).name; }
};

// A page with one field bound to a string of the "settings".
class NamePage : public TPage {
public:
    NamePage(QString &setting, const char *name)
        : field(NamedControl<QLineEdit>(this, name))
        , m_setting(setting)
    {
    }
    void load() override { field->setText(m_setting); }
    void store() override { m_setting = field->text(); }
    QLineEdit *field;

private:
    // A reference, so store() writes straight into the caller's string, which must outlive the
    // page.
    QString &m_setting;
};

class Window : public TPagedWindow {
public:
    Window()
        : TPagedWindow("frmTest", QSize(400, 300))
    {
    }
    int commits = 0;
    bool refuse = false;

protected:
    bool commit() override
    {
        ++commits;
        return !refuse;
    }
};

} // namespace

TEST(RecordEdit, WritesTheCopyBackOnlyOnStoreAndOnlyToTheRecordWithTheID)
{
    Names names {{{10, "a"}, {11, "b"}, {12, "c"}}};
    TRecordEdit<Names> edit(names);
    ASSERT_TRUE(edit.loadAt(1));
    EXPECT_EQ(edit.id(), 11);
    edit.value() = QStringLiteral("b2");
    EXPECT_EQ(names.Items(1), QStringLiteral("b")) << "edits stay on the copy";
    names.slots.erase(names.slots.begin()); // the record moves up
    EXPECT_TRUE(edit.store());
    EXPECT_EQ(names.Items(0), QStringLiteral("b2"));
    EXPECT_EQ(names.Items(1), QStringLiteral("c"));

    // Only record 12 is left now, at position 0 where 11 stood before. A store by the remembered
    // position would overwrite "c".
    names.slots.erase(names.slots.begin()); // the record goes
    edit.value() = QStringLiteral("b3");
    EXPECT_FALSE(edit.store());
    EXPECT_EQ(names.Items(0), QStringLiteral("c"));

    EXPECT_FALSE(edit.load(11));
    EXPECT_FALSE(edit.loaded());
    EXPECT_FALSE(edit.store());
}

TEST(PagedWindow, PagesLoadAndStoreAndTheButtonsApplyOrNot)
{
    test::app();
    QString first = QStringLiteral("one"), second = QStringLiteral("two");
    Window w;
    EXPECT_EQ(w.size(), QSize(400, 300));
    auto *p1 = new NamePage(first, "txtFirst");
    auto *p2 = new NamePage(second, "txtSecond");
    EXPECT_EQ(w.addPage(QStringLiteral("First"), p1), 0);
    EXPECT_EQ(w.addPage(QStringLiteral("Second"), p2), 1);
    EXPECT_EQ(w.currentPage(), p1);
    w.setCurrentPage(1);
    EXPECT_EQ(w.pgPages->currentWidget(), p2);
    w.load();
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtSecond"))->text(), QStringLiteral("two"));

    // A refused commit holds back only the closing: in the third case the setting still ends as
    // "1".
    struct Case {
        const char *button;
        bool refuse;
        QString stored; // what the first setting holds afterwards
        int commits;
        bool closed;
    } cases[] = {
        {"cmdClose", false, "one", 0, true},
        {"cmdApply", false, "1", 1, false},
        {"cmdSave", true, "1", 1, false}, // commit refused: stays open
        {"cmdSave", false, "1", 1, true},
    };
    for (const Case &c : cases) {
        // The cases share one window, so each starts by undoing the last: load() puts "one" back
        // into the field, and show() reopens a window that was closed.
        first = QStringLiteral("one");
        w.load();
        w.show();
        w.commits = 0;
        w.refuse = c.refuse;
        p1->field->setText(QStringLiteral("1"));
        w.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(first, c.stored) << c.button;
        EXPECT_EQ(w.commits, c.commits) << c.button;
        EXPECT_EQ(!w.isVisible(), c.closed) << c.button;
    }
}
