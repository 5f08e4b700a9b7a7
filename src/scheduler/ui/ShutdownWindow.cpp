/*
 * Asks for confirmation of a shutdown and takes silence as consent. Showing the dialog starts two
 * timers: tmCountdown accepts it once when the time is up, and m_ticker refreshes the seconds
 * left. Hiding it stops both. ConfirmShutdown wraps this in one blocking call.
 */
#include "scheduler/ui/ShutdownWindow.h"

#include "controls/ui/WindowDragger.h"
#include "core/Language.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zt {

TfrmShutdown::TfrmShutdown(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , lblQuestion(new QLabel(this))
    , lblCountdown(new QLabel(this))
    , cmdOK(new QPushButton(QStringLiteral("OK"), this))
    , cmdClose(new QPushButton(Lang("actions", "Close"), this))
{
    setObjectName(QStringLiteral("frmShutdown"));
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setAlignment(Qt::AlignCenter);
    QFont big = lblQuestion->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    lblQuestion->setFont(big);
    lblCountdown->setObjectName(QStringLiteral("lblCountdown"));
    lblCountdown->setAlignment(Qt::AlignCenter);
    lblCountdown->hide();
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // A stray Enter must not shut the computer down.
    cmdOK->setAutoDefault(false);
    cmdClose->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    tmCountdown.setSingleShot(true);
    tmCountdown.setInterval(9000);
    connect(&tmCountdown, &QTimer::timeout, this, &QDialog::accept);
    // Four refreshes a second keep the number shown close to the countdown, whose end does not
    // depend on this timer.
    m_ticker.setInterval(250);
    connect(&m_ticker, &QTimer::timeout, this, &TfrmShutdown::showSecondsLeft);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblQuestion);
    layout->addWidget(lblCountdown);
    layout->addLayout(buttons);
    (new WindowDragger(this))->watch(lblQuestion);
}

TfrmShutdown::~TfrmShutdown() = default;

void TfrmShutdown::setQuestion(const QString &text)
{
    lblQuestion->setText(text);
}

// Takes effect when the window is shown; set during a running countdown, it starts the wait over
// with the new length.
void TfrmShutdown::setCountdown(int milliseconds)
{
    tmCountdown.setInterval(milliseconds);
}

void TfrmShutdown::showSecondsLeft()
{
    // Rounds up to whole seconds: 8750 ms left show as 9, and 1 ms still shows as 1, so 0 appears
    // when the time is really up.
    const int left = tmCountdown.isActive() ? (tmCountdown.remainingTime() + 999) / 1000 : 0;
    lblCountdown->setText(QString::number(left));
}

void TfrmShutdown::showEvent(QShowEvent *event)
{
    // The size has to be settled before centring, which uses it: on a 1920 x 1080 screen at the
    // origin, a 300 x 100 window goes to (959 - 149, 539 - 49) = (810, 490).
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    tmCountdown.start();
    m_ticker.start();
    showSecondsLeft();
    lblCountdown->show();
    QDialog::showEvent(event);
}

// An answer hides the dialog, so stopping here keeps the countdown from accepting it after it was
// rejected.
void TfrmShutdown::hideEvent(QHideEvent *event)
{
    tmCountdown.stop();
    m_ticker.stop();
    QDialog::hideEvent(event);
}

bool ConfirmShutdown(const QString &kindName, QWidget *parent)
{
    TfrmShutdown window(parent);
    window.setQuestion(kindName + QStringLiteral("?\n"));
    return window.exec() == QDialog::Accepted;
}

} // namespace zt
