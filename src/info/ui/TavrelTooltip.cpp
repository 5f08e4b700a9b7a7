#include "info/ui/TavrelTooltip.h"

#include "core/Options.h"
#include "info/SystemInfo.h"
#include "platform/Clock.h"

#include <QPaintEvent>
#include <QPainter>

namespace zt {

TfrmTavrelTooltip::TfrmTavrelTooltip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmTavrelTooltip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The picture covers the window: no background is filled under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_info.setupAsTooltip();
    m_info.setStrings(TTavrelCalendarInfoStrings::fromLanguage());
    m_info.headValues.version = WindowsVersionName();
    m_info.headValues.cpuUsage = [] {
        CpuUsageSampler().CollectCpuUsage();
        return CpuUsageSampler().CpuUsage(0);
    };
    // The half-second speed measurement runs on its own thread; the head shows the value
    // from the next repaint on.
    m_probe = new CpuSpeedProbe({}, this);
    connect(m_probe, &CpuSpeedProbe::finished, this, [this](double mhz) {
        m_info.headValues.cpuMhz = mhz;
        if (isVisible())
            redraw();
    });
    m_probe->start();

    // Aimed just past each turn of the second, with the clock's own tick: the program wakes once
    // a second for both, and the time shown follows the real one.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timer.start(msToNextSecond());
        redraw();
    });
    connect(&m_info, &TTavrelCalendarInfo::changed, this, [this] {
        if (isVisible())
            redraw();
    });
}

TfrmTavrelTooltip::~TfrmTavrelTooltip() = default;

void TfrmTavrelTooltip::applySettings()
{
    const TOptions &o = Options();
    m_info.setShowCalendar(o.ShowCld);
    m_info.setShowDevLines(o.ShowDvr);
    m_info.setShowHead(o.ShowHdr);
    m_info.setShowFoot(o.ShowFtr);
    m_info.setShowMoon(o.ShowMns);
    const int alpha = 255 - o.TPToolTip * 255 / 100;
    setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void TfrmTavrelTooltip::prepare()
{
    applySettings();
    m_info.UpdateLayout();
    setFixedSize(m_info.size());
}

void TfrmTavrelTooltip::showAt(const QPoint &pos)
{
    prepare();
    move(pos);
    show();
}

void TfrmTavrelTooltip::showEvent(QShowEvent *event)
{
    redraw();
    m_timer.start(msToNextSecond());
    QWidget::showEvent(event);
}

void TfrmTavrelTooltip::hideTooltip()
{
    hide();
}

void TfrmTavrelTooltip::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

// A failed repaint keeps the previous picture. Only the lines that changed reach the screen.
void TfrmTavrelTooltip::redraw()
{
    QRegion changed;
    try {
        m_info.UpdateLayout();
        if (size() != m_info.size())
            setFixedSize(m_info.size());
        changed = m_info.Redraw();
    } catch (const std::exception &) {
        return;
    }
    if (!changed.isEmpty())
        update(changed);
}

void TfrmTavrelTooltip::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    for (const QRect &r : event->region())
        p.drawImage(r.topLeft(), m_info.bitmap(), r);
}

void TfrmTavrelTooltip::mousePressEvent(QMouseEvent *)
{
    Q_EMIT clicked();
}

} // namespace zt
