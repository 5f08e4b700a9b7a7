#include "scheduler/ui/MessageWindow.h"

#include "controls/ui/WindowDragger.h"
#include "core/Encodings.h"
#include "core/Language.h"
#include "core/TextLimits.h"
#include "scheduler/ReminderSlots.h"
#include "scheduler/ui/ScreenSlots.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace zt {

QPixmap MessageActionIcon()
{
    const QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    return QIcon::fromTheme(QStringLiteral("dialog-information"), fallback).pixmap(32, 32);
}

TfrmDisplay::TfrmDisplay(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , pMain(new PanelWidget(this))
    , ledIcon(new QLabel(pMain))
    , lbl1(new QLabel(pMain))
    , pmPopup(new QMenu(this))
{
    setObjectName(QStringLiteral("frmDisplay"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    pMain->setObjectName(QStringLiteral("pMain"));
    TTavrelPanel &p = pMain->panel();
    p.setFillType(ftTavrelGradient);
    p.setFillBlackColor(16770250);
    p.setBorderLightColor(8404992);
    p.setBorderShadowColor(16744448);
    p.setBorderType(ttRoundBorder);
    p.setBorderXRound(4);
    p.setBorderYRound(4);

    ledIcon->setObjectName(QStringLiteral("ledIcon"));
    ledIcon->setFixedSize(32, 32);
    ledIcon->setScaledContents(true);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setTextFormat(Qt::PlainText);
    lbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl1->setMargin(0);
    lbl1->setIndent(0);

    tmClose.setInterval(5000);
    connect(&tmClose, &QTimer::timeout, this, &TfrmDisplay::closeTimerFired);

    pmPopup->setObjectName(QStringLiteral("pmPopup"));
    Close1 = pmPopup->addAction(Lang("actions", "Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    connect(Close1, &QAction::triggered, this, &TfrmDisplay::ReleaseWindow);
    pMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pMain, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { pmPopup->popup(pMain->mapToGlobal(at)); });

    auto *dragger = new WindowDragger(this);
    dragger->watch(pMain);
    dragger->watch(lbl1);
    dragger->watch(ledIcon);
}

// A window freed while it still holds a place (its event deleted, the program ending) gives
// the place back, so the slot does not drift.
TfrmDisplay::~TfrmDisplay()
{
    if (m_placed)
        ScreenSlots().give(SlotSet::Message, m_slot, m_takenSize);
}

void TfrmDisplay::setText(const QString &text)
{
    m_text = ShownText(text);
    m_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl1->setText(fittedText(false));
    if (isVisible())
        layOut();
}

QString TfrmDisplay::text() const
{
    return m_text;
}

QString TfrmDisplay::fittedText(bool wrap) const
{
    // Without a screen yet, one of a small desktop's size.
    const QSize screen = ScreenSlots().screen().expandedTo(QSize(640, 480));
    return FittedText(
        m_text, lbl1->fontMetrics(), QSize(wrap ? kMessageWrapWidth : screen.width(), screen.height()), wrap);
}

void TfrmDisplay::setWordWrap(bool on)
{
    m_wordWrap = on;
}

void TfrmDisplay::setIcon(const QPixmap &icon)
{
    ledIcon->setPixmap(icon);
    if (isVisible())
        layOut();
}

void TfrmDisplay::setSlot(int slot)
{
    if (!m_placed)
        m_slot = slot;
}

void TfrmDisplay::ApplyLook(const QString &fontText, const QString &panelStyleText)
{
    const TFontSpec font = TextToFont(fontText);
    const TPanelStyle style = TextToPanelStyle(panelStyleText);
    lbl1->setFont(font.toQFont());
    QPalette palette = lbl1->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.color));
    lbl1->setPalette(palette);

    ApplyPanelStyle(pMain->panel(), style);
    if (isVisible())
        layOut();
}

// The label takes its text's size, wrapping at 255 pixels when it would be 256 or wider;
// the panel and the window take the size around icon (when there is one) and label. A text
// larger than the screen gives a window of the screen's size.
void TfrmDisplay::layOut()
{
    // Laying out the whole shown text took seconds; what lies beyond the screen cannot show.
    lbl1->setWordWrap(false);
    lbl1->setText(fittedText(false));
    QSize label = lbl1->sizeHint();
    if (m_wordWrap && label.width() > kMessageWrapWidth) {
        lbl1->setText(fittedText(true));
        lbl1->setWordWrap(true);
        label = QSize(kMessageWrapWidth, lbl1->heightForWidth(kMessageWrapWidth));
    }
    // No blank band where no icon was given.
    const bool withIcon = !ledIcon->pixmap().isNull();
    ledIcon->setVisible(withIcon);
    const QSize icon = withIcon ? ledIcon->size() : QSize();
    const int bevel = pMain->panel().BevelWidth();
    TMessageLayout l = LayoutMessage(label, bevel, icon);
    const QSize screen = ScreenSlots().screen();
    const QSize over = (l.panel - screen).expandedTo(QSize(0, 0));
    if (!screen.isEmpty() && !over.isNull()) {
        label = (label - over).expandedTo(QSize(1, 1));
        l = LayoutMessage(label, bevel, icon);
    }
    ledIcon->move(l.icon);
    lbl1->setGeometry(QRect(l.label, label));
    pMain->setGeometry(QRect(QPoint(0, 0), l.panel));
    resize(l.panel);
}

void TfrmDisplay::showEvent(QShowEvent *event)
{
    layOut();
    if (!m_placed && !m_released) {
        TReminderSlots &slots = ScreenSlots();
        m_takenSize = size();
        move(slots.take(SlotSet::Message, m_slot, m_takenSize));
        m_placed = m_slot >= 0 && m_slot < kSlotCount;
    }
    QWidget::showEvent(event);
}

void TfrmDisplay::closeEvent(QCloseEvent *event)
{
    event->accept();
    ReleaseWindow();
}

void TfrmDisplay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void TfrmDisplay::closeTimerFired()
{
    tmClose.stop();
    if (SlideOut && (m_slot == 1 || m_slot == 3)) {
        // The user interface keeps working while the window slides; the window may be
        // released, or freed, meanwhile.
        const QPointer<TfrmDisplay> self(this);
        // Counted from where the slide starts: a window manager that keeps windows on the
        // screen never lets y() reach the bottom.
        const int bottom = ScreenSlots().screen().height();
        for (int top = y() + 1; self && !m_released && top <= bottom; ++top) {
            move(x(), top);
            QCoreApplication::processEvents();
        }
        if (!self)
            return;
    }
    ReleaseWindow();
}

void TfrmDisplay::ReleaseWindow()
{
    if (m_released)
        return;
    m_released = true;
    if (m_placed)
        ScreenSlots().give(SlotSet::Message, m_slot, m_takenSize);
    m_placed = false;
    m_slot = -1;
    tmClose.stop();
    hide();
    freeSelf();
}

void TfrmDisplay::freeSelf()
{
    // The summary waits for its timer, which a click on the tooltip also starts.
    if (Summary && FreeTimer) {
        connect(FreeTimer, &QTimer::timeout, this, &QObject::deleteLater, Qt::SingleShotConnection);
        FreeTimer->start();
        return;
    }
    deleteLater();
}

} // namespace zt
