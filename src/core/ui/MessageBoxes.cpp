#include "core/ui/MessageBoxes.h"

#include "core/Language.h"
#include "core/Options.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace zt {

namespace {
TMessageBox::Button g_nextAnswer = QMessageBox::NoButton;
QString g_lastAnswered;

// Room the window manager takes beside the title: its buttons, the window icon and padding.
constexpr int kDecorationAllowance = 110;

// A message box sizes itself by its text and the bare title, so with a short text the name the
// desktop adds after the title is cut. An empty row under everything holds it open wide enough.
void keepTitleWhole(QMessageBox &box, const QString &title)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(MinimumTitleWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

int MinimumTitleWidth(const QString &title)
{
    QString shown = title;
    // The desktop shows the program's name after the title, as Qt hands it over.
    const QString name = QGuiApplication::applicationDisplayName();
    if (!name.isEmpty() && !title.contains(name))
        shown += QStringLiteral(" \u2014 ") + name;
    // Window managers mostly draw titles in a bold face.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(shown) + kDecorationAllowance;
}

TMessageBox::Button TMessageBox::show(QMessageBox::Icon icon, QWidget *parent, const QString &title,
    const QString &text, Buttons buttons, Button defaultButton)
{
    if (g_nextAnswer != QMessageBox::NoButton) {
        const Button answer = g_nextAnswer;
        g_nextAnswer = QMessageBox::NoButton;
        g_lastAnswered = text;
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Often asked for from the tray with no window of the program in front: it must not hide.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    keepTitleWhole(box, title);
    return Button(box.exec());
}

TMessageBox::Button TMessageBox::question(
    QWidget *parent, const QString &title, const QString &text, Buttons buttons, Button defaultButton)
{
    return show(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

void TMessageBox::information(QWidget *parent, const QString &title, const QString &text)
{
    show(QMessageBox::Information, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void TMessageBox::warning(QWidget *parent, const QString &title, const QString &text)
{
    show(QMessageBox::Warning, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void TMessageBox::critical(QWidget *parent, const QString &title, const QString &text)
{
    show(QMessageBox::Critical, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox *TMessageBox::notice(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    keepTitleWhole(*box, title);
    return box;
}

void TMessageBox::setNextAnswer(Button answer)
{
    g_nextAnswer = answer;
}

QString TMessageBox::lastAnsweredText()
{
    return g_lastAnswered;
}

bool DeleteConfirmed(QWidget *parent)
{
    return !Options().ConfirmActions
        || TMessageBox::question(
               parent, Lang("interface", "Information"), Lang("actions", "Delete") + QLatin1Char('?'))
        == QMessageBox::Ok;
}

bool DeleteConfirmed(QWidget *parent, const QString &name)
{
    return !Options().ConfirmActions
        || TMessageBox::question(parent, Lang("interface", "Information"),
               Lang("actions", "Delete") + QStringLiteral(" \"%1\"?").arg(name))
        == QMessageBox::Ok;
}

} // namespace zt
