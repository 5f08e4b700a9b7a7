/*
 * Shows one alarm as a frameless window that stays on top, fits it to its text and reports how the
 * user ended it. The constructor wires each button, menu item and shortcut to closeAlarm() or
 * snoozeAlarm(), and both go through release(), whose result decides whether a signal may go out.
 * showEvent() lays the window out and takes a place from ScreenSlots(); release() or the
 * destructor gives that place back. m_open and m_placed carry this state between the calls, so
 * setSlot() has to come before the window is shown.
 */
#include "scheduler/ui/AlarmWindow.h"

#include "controls/ui/WindowDragger.h"
#include "core/Language.h"
#include "core/ReminderDisplay.h"
#include "core/TextLimits.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/ui/ScreenSlots.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace zt {

namespace {
constexpr int kMinHeaderHeight = 18;
constexpr int kMinWidth = 150, kMinHeight = 40;
// Long texts wrap at this width and scroll beyond this height.
constexpr int kTextWidth = 300, kTextMaxHeight = 300;
// Between the panel's bevel and what it holds, and between the buttons.
constexpr int kMargin = 4, kSpacing = 6;
} // namespace

// The child widgets have no layout manager: layOut() places them at each showing, so the size set
// here is provisional.
TfrmDisplayPro::TfrmDisplayPro(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , pMain(new PanelWidget(this))
    , pHeader(new PanelWidget(pMain))
    , SpeedButton1(new QToolButton(pHeader))
    , txtText(new QPlainTextEdit(pMain))
    , cmdSnooze(new QPushButton(pMain))
    , cmdDone(new QPushButton(pMain))
    , pmHeader(new QMenu(this))
    , pmSnooze(new QMenu(this))
{
    setObjectName(QStringLiteral("frmDisplayPro"));
    resize(235, 120);
    pMain->setObjectName(QStringLiteral("pMain"));
    pHeader->setObjectName(QStringLiteral("pHeader"));
    pHeader->panel().setPanelType(ptHeader);
    pHeader->panel().setCaption(QStringLiteral("MY TODO ALARM"));
    pHeader->panel().setBorderShape(bsBottom);

    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setAccessibleName(Lang("actions", "Close"));
    SpeedButton1->setToolTip(Lang("actions", "Close"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { closeAlarm(false); });

    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setReadOnly(true);
    txtText->setFrameShape(QFrame::NoFrame);

    pmHeader->setObjectName(QStringLiteral("pmHeader"));
    Done1 = pmHeader->addAction(QStringLiteral("Done"));
    Done1->setObjectName(QStringLiteral("Done1"));
    Done1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    pmHeader->addSeparator();
    Close1 = pmHeader->addAction(Lang("actions", "Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    // The shortcuts work while the window has the focus, not only with the menu open.
    addAction(Done1);
    addAction(Close1);
    connect(Done1, &QAction::triggered, this, [this] { closeAlarm(true); });
    connect(Close1, &QAction::triggered, this, [this] { closeAlarm(false); });
    // "Done" and "Snooze" are where the alarm shows, not only in the header's menu.
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDone->setText(Done1->text());
    cmdDone->setAccessibleName(Done1->text());
    cmdDone->setToolTip(Done1->text() + QStringLiteral(" (")
        + Done1->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    // The button triggers the action rather than calling closeAlarm(), so button, menu item and
    // Ctrl+D share one path.
    connect(cmdDone, &QPushButton::clicked, Done1, &QAction::trigger);
    pmSnooze->setObjectName(QStringLiteral("pmSnooze"));
    const QString minutes = Lang("datetime", "Minutes").toLower();
    for (const int m : kSnoozeMinutes) {
        QAction *snooze = pmSnooze->addAction(QStringLiteral("%1 %2").arg(m).arg(minutes));
        snooze->setObjectName(QStringLiteral("mnuSnooze%1").arg(m));
        // m is captured by value because the loop variable is gone by the time an item is chosen.
        connect(snooze, &QAction::triggered, this, [this, m] { snoozeAlarm(m); });
    }
    pmSnooze->addSeparator();
    QAction *tomorrow = pmSnooze->addAction(Lang("datetime", "Tomorrow"));
    tomorrow->setObjectName(QStringLiteral("mnuSnoozeTomorrow"));
    connect(tomorrow, &QAction::triggered, this, [this] { snoozeAlarm(kSnoozeUntilTomorrow); });
    cmdSnooze->setObjectName(QStringLiteral("cmdSnooze"));
    cmdSnooze->setText(QStringLiteral("Snooze"));
    cmdSnooze->setAccessibleName(cmdSnooze->text());
    // With a menu set, a click just opens it; choosing an item puts the alarm off.
    cmdSnooze->setMenu(pmSnooze);

    pHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pHeader, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { pmHeader->popup(pHeader->mapToGlobal(at)); });

    (new WindowDragger(this))->watch(pHeader);
}

// Covers a window destroyed while still open. After release() m_placed is false, so a place is not
// given back twice.
TfrmDisplayPro::~TfrmDisplayPro()
{
    if (m_placed)
        ScreenSlots().give(SlotSet::Alarm, m_slot, m_takenSize);
}

void TfrmDisplayPro::setHeader(const QString &text)
{
    pHeader->panel().setCaption(text);
}

void TfrmDisplayPro::setText(const QString &text)
{
    // While the window is hidden the text is just stored, since showEvent() runs layOut() anyway.
    // On a visible window the size changes but not the position.
    txtText->setPlainText(ShownText(text));
    if (isVisible())
        layOut();
}

QString TfrmDisplayPro::text() const
{
    return txtText->toPlainText();
}

void TfrmDisplayPro::setSlot(int slot)
{
    // A new slot while the window is open would make release() give back another slot than the one
    // taken.
    if (!m_open)
        m_slot = slot;
}

// Sized to the text, the header's caption and the buttons, the panel at least 150 x 40 pixels.
void TfrmDisplayPro::layOut()
{
    const int b = pMain->panel().BevelWidth();
    // The text is measured in a separate document because QPlainTextEdit's own one reports its
    // height in lines, not pixels. Font and margin are copied so that the lines break as they do
    // in the field.
    QTextDocument doc;
    doc.setDefaultFont(txtText->font());
    doc.setDocumentMargin(txtText->document()->documentMargin());
    doc.setPlainText(txtText->toPlainText());
    doc.setTextWidth(kTextWidth);
    // Rounded up with a pixel to spare, so that the last word does not wrap: an ideal width of
    // 120.3 gives 122, and anything from 300 on stays at 300.
    const int textWidth = std::min(kTextWidth, int(std::ceil(doc.idealWidth())) + 1);
    const int textHeight = std::min(kTextMaxHeight, int(std::ceil(doc.size().height())) + 2);
    // The header grows with its font; the centred caption keeps clear of the close button on
    // either side.
    const TTavrelPanel &header = pHeader->panel();
    const QFontMetrics headerMetrics(header.Font().toQFont());
    const int headerHeight = std::max(kMinHeaderHeight, headerMetrics.height() + 4);
    const int captionWidth = headerMetrics.horizontalAdvance(header.Caption());
    const QSize snooze = cmdSnooze->sizeHint(), done = cmdDone->sizeHint();
    const int buttonsWidth = snooze.width() + kSpacing + done.width();
    const int buttonsHeight = std::max(snooze.height(), done.height());
    // The widest of text, caption and buttons decides. With a bevel of 2, a text 300 wide needs
    // 300 + 4 + 8 = 312. Twice the header height is reserved beside the caption because the close
    // button is a square of that height.
    const QSize panel(std::max({kMinWidth, textWidth + 2 * b + 2 * kMargin,
                          captionWidth + 2 * headerHeight + 2 * b + 12, buttonsWidth + 2 * b + 2 * kMargin}),
        std::max(kMinHeight, headerHeight + textHeight + buttonsHeight + 2 * b + 3 * kMargin));
    pMain->setGeometry(QRect(QPoint(0, 0), panel));
    pHeader->setGeometry(b, b, panel.width() - 2 * b, headerHeight);
    SpeedButton1->setGeometry(pHeader->width() - headerHeight, 0, headerHeight, headerHeight);
    const int buttonsTop = panel.height() - b - kMargin - buttonsHeight;
    const int textTop = b + headerHeight + kMargin;
    // The text gets what is left between header and buttons. With bevel 2, header 18, text 36 and
    // buttons 24 the panel is 94 high, the buttons start at 64, the text at 24, and 64 - 4 - 24
    // gives back the 36.
    txtText->setGeometry(
        b + kMargin, textTop, panel.width() - 2 * b - 2 * kMargin, buttonsTop - kMargin - textTop);
    // The buttons at the bottom right, "Done" last, as a dialog's buttons stand.
    const int doneLeft = panel.width() - b - kMargin - done.width();
    cmdDone->setGeometry(doneLeft, buttonsTop, done.width(), buttonsHeight);
    cmdSnooze->setGeometry(doneLeft - kSpacing - snooze.width(), buttonsTop, snooze.width(), buttonsHeight);
    resize(panel);
}

void TfrmDisplayPro::showEvent(QShowEvent *event)
{
    // Must run before the slot is taken, which needs the final size.
    layOut();
    if (!m_open) {
        m_open = true;
        // Kept for giving the place back, because setText() may resize the window while it is
        // open.
        m_takenSize = size();
        move(ScreenSlots().take(SlotSet::Alarm, m_slot, m_takenSize));
        // A slot outside 0 to kSlotCount - 1 still yields a position, but counts as no place held,
        // so nothing is given back for it.
        m_placed = m_slot >= 0 && m_slot < kSlotCount;
    }
    QWidget::showEvent(event);
}

void TfrmDisplayPro::closeEvent(QCloseEvent *event)
{
    // Closing by the desktop goes the same way as the close button; the window is kept.
    event->ignore();
    closeAlarm(false);
}

// The flags are cleared before the window hides and before the caller sends its signal, so a
// receiver finds the window closed and can set a slot and show it again.
bool TfrmDisplayPro::release()
{
    if (!m_open)
        return false;
    m_open = false;
    if (m_placed)
        ScreenSlots().give(SlotSet::Alarm, m_slot, m_takenSize);
    m_placed = false;
    m_slot = 0;
    hide();
    return true;
}

void TfrmDisplayPro::closeAlarm(bool done)
{
    // release() stands first so that a window with NoItem closes too; just the signal is left out.
    if (release() && !NoItem)
        Q_EMIT alarmClosed(ItemPosition, done);
}

void TfrmDisplayPro::snoozeAlarm(int minutes)
{
    if (release() && !NoItem)
        Q_EMIT alarmSnoozed(ItemPosition, minutes);
}

} // namespace zt
