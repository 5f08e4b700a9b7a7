#include "clock/ui/MainWindow.h"

#include "clock/WindowPlacement.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/DataModule.h"
#include "core/ui/WindowHelpers.h"
#include "platform/Autostart.h"
#include "platform/ui/Compositor.h"

#include <QApplication>
#include <QBitmap>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace zt {

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Options().ApplicationTitle);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The face covers the window: no background is filled under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    resize(1, 1);
    m_clock.setLargestFace(workArea().size());
    setUsesAlpha(CompositorRunning());

    tmTip.setInterval(1500);
    tmTip.setSingleShot(true);
    connect(&tmTip, &QTimer::timeout, this, [this] {
        if (m_mouseInside && !m_menuOpen)
            ShowTooltip();
    });
    connect(m_dragger, &WindowDragger::moveFinished, this, &TfrmMain::moveFinished);
    connect(&m_clock, &TTavrelGrfxClock::faceSizeChanged, this, [this](QSize size) { resize(size); });
    connect(&m_clock, &TTavrelGrfxClock::painted, this, &TfrmMain::onPainted);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { ApplyInterfaceSettings(); });
    SetSaveSettingsHook([](TOptions &o) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<TfrmMain *>(w)) {
                o.LocationX = main->x();
                o.LocationY = main->y();
            }
    });
}

TfrmMain::~TfrmMain()
{
    SetSaveSettingsHook(nullptr);
    delete m_tooltip;
    WriteLog(Lang("strings", "Program closed"));
}

void TfrmMain::setDataModule(TDM *dm)
{
    m_dm = dm;
    if (!dm)
        return;
    connect(dm->pmMain(), &QMenu::aboutToShow, this, [this] { m_menuOpen = true; });
    connect(dm->pmMain(), &QMenu::aboutToHide, this, [this] { m_menuOpen = false; });
}

void TfrmMain::setUsesAlpha(bool alpha)
{
    m_alpha = alpha;
    // Smooth edges need real transparency; a mask cuts only whole pixels.
    m_clock.setAntialiased(alpha);
    setAttribute(Qt::WA_TranslucentBackground, alpha);
    if (alpha)
        clearMask();
    m_maskSize = QSize();
    onPainted();
}

void TfrmMain::onPainted()
{
    const QImage &face = m_clock.face();
    if (face.isNull())
        return;
    const bool resized = size() != face.size();
    if (resized)
        resize(face.size());
    // Building a mask costs a pass over the whole face and a new window shape: only when the
    // see-through parts may have moved.
    if (!m_alpha && (m_clock.shapeChanged() || m_maskSize != face.size())) {
        m_maskSize = face.size();
        setMask(QBitmap::fromImage(m_clock.faceWithAlpha().createAlphaMask()));
    }
    if (resized || m_clock.changedRect() == face.rect())
        update();
    else if (!m_clock.changedRect().isEmpty())
        update(m_clock.changedRect());
}

void TfrmMain::paintEvent(QPaintEvent *e)
{
    // Only the part that changed: the face is copied as it is, never scaled or converted. The
    // window's shape makes the clip a region, and Qt spreads a copy of about a hundred rows under
    // such a clip over worker threads, which costs more in wake-ups than the copy itself: the
    // region is copied in bands of at most 64 rows.
    constexpr int kBand = 64;
    QPainter p(this);
    if (m_alpha)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage &face = m_alpha ? m_clock.faceWithAlpha() : m_clock.face();
    for (const QRect &r : e->region()) {
        for (int y = r.top(); y <= r.bottom(); y += kBand) {
            const QRect band(r.left(), y, r.width(), std::min(kBand, r.bottom() + 1 - y));
            p.drawImage(band.topLeft(), face, band);
        }
    }
    if (!m_facePainted) {
        m_facePainted = true;
        // Queued: the painted face reaches the screen first.
        QMetaObject::invokeMethod(this, &TfrmMain::faceShown, Qt::QueuedConnection);
    }
}

QRect TfrmMain::workArea() const
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TfrmMain::applyOpacity(int percent)
{
    if (Options().TranslucentAvailable)
        setWindowOpacity(OpacityForPercent(percent) / 255.0);
}

void TfrmMain::ApplyInterfaceSettings()
{
    TOptions &o = Options();
    m_clock.setCInfo(ClockFormatText(o.FormatString));
    // No theme makes the clock larger than its screen, however large its canvas or border.
    m_clock.setLargestFace(workArea().size());
    // The face now, not at the next tick: the window takes its real size before it is placed
    // or shown.
    m_clock.tick();
    if (o.RememberPosition)
        move(o.LocationX, o.LocationY);
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != o.OnTop) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, o.OnTop);
        if (shown)
            show();
    }
    XdgAutostart autostart(o.ApplicationTitle);
    SetRunAtStart(o.RunAtStart, autostart, QCoreApplication::applicationFilePath());
    applyOpacity(o.TPInActive);

    if (m_dm) {
        auto list = [](const QString &file, const QIcon &builtIn1) {
            // A FIFO or a device named as a picture would hold the window when the icon is drawn.
            const QIcon fromFile = QFileInfo(file).isFile() ? QIcon(file) : QIcon();
            return QList<QIcon> {fromFile.isNull() ? builtIn1 : fromFile,
                TrayIcon::builtInIcon(QColor(255, 255, 214), QColor(40, 40, 60))};
        };
        m_dm->imlSystray
            = list(o.SysTrayIconPrg, TrayIcon::builtInIcon(QColor(255, 255, 214), QColor(40, 40, 60)));
        m_dm->imlSystrayEvn
            = list(o.SysTrayIconEvn, TrayIcon::builtInIcon(QColor(255, 120, 90), QColor(60, 0, 0)));
        m_dm->imlSystraySyn
            = list(o.SysTrayIconSyn, TrayIcon::builtInIcon(QColor(140, 200, 255), QColor(0, 30, 80)));
        m_dm->ShowTrayNormal();
    }

    ShowShellElement(0, !o.HideSystray);
    ShowShellElement(1, !o.HideClock);
    ShowShellElement(2, !o.HideStart);
    ShowShellElement(3, !o.HideTaskPanel);
    // Showing window contents while dragging is the window manager's own setting here.

    move(AnchoredPosition(o.AppScrAnchor, QRect(pos(), size()), workArea()));

    if (m_dm) {
        m_dm->mnuTask->setText(Lang("events", "Events Manager"));
        m_dm->mnuCalendar->setText(Lang("calendar", "My Calendar"));
        m_dm->mnuStopwatch->setText(Lang("options", "Stop Watch"));
        m_dm->mnuBirthdays->setText(Lang("contacts", "Birthdays"));
        m_dm->mnuOptions->setText(Lang("options", "Options"));
        m_dm->mnuSystemDateTime->setText(Lang("options", "System Date and Time"));
        m_dm->mnuMinimizeAllwindows->setText(Lang("options", "Minimize All Windows"));
        m_dm->mnuWebRes->setTitle(Lang("options", "Web Resources"));
        m_dm->mnuHomepage->setText(Lang("options", "Home Page"));
        m_dm->mnuBagreport->setText(Lang("options", "Bug Report"));
        m_dm->mnuAbout->setText(Lang("options", "About"));
        m_dm->mnuClose->setText(Lang("actions", "Close program"));
    }
}

void TfrmMain::KeepInScreen(QWidget *window)
{
    QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect desktop = s->virtualGeometry();
    const QRect r = KeepOnDesktop(QRect(window->pos() - desktop.topLeft(), window->size()), desktop.size());
    window->move(r.topLeft() + desktop.topLeft());
}

void TfrmMain::ShowTooltip()
{
    if (!tooltipFactory)
        return;
    try {
        if (!m_tooltip)
            m_tooltip = tooltipFactory(this);
        if (!m_tooltip)
            return;
        if (tooltipPrepare)
            tooltipPrepare(m_tooltip);
        placeTooltip();
        m_tooltip->show();
        m_tooltipShown = true;
    } catch (const std::exception &) {
        // A tooltip that fails is discarded without a word; the next rest makes a new one.
        delete m_tooltip;
        m_tooltipShown = false;
    }
}

void TfrmMain::placeTooltip()
{
    if (m_tooltip)
        m_tooltip->move(TooltipPosition(QRect(pos(), size()), m_tooltip->size(), workArea()));
}

void TfrmMain::CloseTooltip()
{
    if (m_tooltip && m_tooltipShown)
        m_tooltip->hide();
    m_tooltipShown = false;
}

void TfrmMain::enterEvent(QEnterEvent *)
{
    applyOpacity(Options().TPActive);
    m_mouseInside = true;
    tmTip.start();
}

void TfrmMain::leaveEvent(QEvent *)
{
    applyOpacity(Options().TPInActive);
    CloseTooltip();
    m_mouseInside = false;
    tmTip.stop();
}

void TfrmMain::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton) {
        tmTip.stop();
        CloseTooltip();
        if (m_dm)
            m_dm->pmMain()->popup(e->globalPosition().toPoint());
        return;
    }
    if (Options().ProhibitMove || e->button() != Qt::LeftButton)
        return;
    m_dragger->press(e);
}

void TfrmMain::mouseMoveEvent(QMouseEvent *e)
{
    m_dragger->follow(e);
}

void TfrmMain::mouseReleaseEvent(QMouseEvent *)
{
    m_dragger->release();
}

void TfrmMain::moveFinished()
{
    try {
        if (Options().MoveInBounds)
            KeepInScreen(this);
        Options().LocationX = x();
        Options().LocationY = y();
        SaveSettings();
        placeTooltip();
    } catch (const std::exception &e) {
        ShowNotification(QStringLiteral("Error"), QString::fromUtf8(e.what()), 4);
    }
}

void TfrmMain::mouseDoubleClickEvent(QMouseEvent *)
{
    tmTip.stop();
    runDoubleClickAction();
}

void TfrmMain::runDoubleClickAction()
{
    if (!m_dm)
        return;
    QAction *const commands[]
        = {m_dm->mnuTask, m_dm->mnuCalendar, m_dm->mnuOptions, m_dm->mnuClose, m_dm->mnuSystemDateTime,
            m_dm->mnuHomepage, m_dm->mnuBagreport, m_dm->mnuAbout, m_dm->mnuMinimizeAllwindows};
    const int action = Options().DblClickAction;
    if (action < 0 || action >= int(std::size(commands)) || !commands[action]->isEnabled())
        return;
    try {
        commands[action]->trigger();
    } catch (const std::exception &) {
        // Errors of the double-click command are swallowed.
    }
}

} // namespace zt
