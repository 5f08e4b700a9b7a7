#include "scheduler/ui/AlarmWindow.h"

#include "controls/ui/WindowDragger.h"
#include "core/Language.h"
#include "core/TextLimits.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/ui/ScreenSlots.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace zt {

namespace {
constexpr int kHeaderHeight = 18;
constexpr int kMinWidth = 150, kMinHeight = 40;
// Long texts wrap at this width and scroll beyond this height.
constexpr int kTextWidth = 300, kTextMaxHeight = 300;
} // namespace

TfrmDisplayPro::TfrmDisplayPro(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , pMain(new PanelWidget(this))
    , pHeader(new PanelWidget(pMain))
    , SpeedButton1(new QToolButton(pHeader))
    , txtText(new QPlainTextEdit(pMain))
    , pmHeader(new QMenu(this))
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
    pHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pHeader, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { pmHeader->popup(pHeader->mapToGlobal(at)); });

    (new WindowDragger(this))->watch(pHeader);
}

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
    if (!m_open)
        m_slot = slot;
}

// Sized to the text, the panel at least 150 x 40 pixels.
void TfrmDisplayPro::layOut()
{
    const int b = pMain->panel().BevelWidth();
    QTextDocument doc;
    doc.setDefaultFont(txtText->font());
    doc.setDocumentMargin(txtText->document()->documentMargin());
    doc.setPlainText(txtText->toPlainText());
    doc.setTextWidth(kTextWidth);
    const int textWidth = std::min(kTextWidth, int(std::ceil(doc.idealWidth())) + 1);
    const int textHeight = std::min(kTextMaxHeight, int(std::ceil(doc.size().height())) + 2);
    // The centred header caption keeps clear of the close button on either side.
    const TTavrelPanel &header = pHeader->panel();
    const int captionWidth = QFontMetrics(header.Font().toQFont()).horizontalAdvance(header.Caption());
    const QSize panel(
        std::max({kMinWidth, textWidth + 2 * b + 8, captionWidth + 2 * kHeaderHeight + 2 * b + 12}),
        std::max(kMinHeight, kHeaderHeight + textHeight + 2 * b + 8));
    pMain->setGeometry(QRect(QPoint(0, 0), panel));
    pHeader->setGeometry(b, b, panel.width() - 2 * b, kHeaderHeight);
    SpeedButton1->setGeometry(pHeader->width() - kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
    txtText->setGeometry(
        b + 4, b + kHeaderHeight + 4, panel.width() - 2 * b - 8, panel.height() - kHeaderHeight - 2 * b - 8);
    resize(panel);
}

void TfrmDisplayPro::showEvent(QShowEvent *event)
{
    layOut();
    if (!m_open) {
        m_open = true;
        m_takenSize = size();
        move(ScreenSlots().take(SlotSet::Alarm, m_slot, m_takenSize));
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

void TfrmDisplayPro::closeAlarm(bool done)
{
    if (!m_open)
        return;
    m_open = false;
    if (m_placed)
        ScreenSlots().give(SlotSet::Alarm, m_slot, m_takenSize);
    m_placed = false;
    m_slot = 0;
    hide();
    if (!NoItem)
        Q_EMIT alarmClosed(ItemPosition, done);
}

} // namespace zt
