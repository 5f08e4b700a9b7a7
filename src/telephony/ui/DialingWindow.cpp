/*
 * Builds the windows a telephone line shows and passes their input back. TLineWindows is the entry
 * point: it keeps one dialing window, made on first need and then reused, while a settings dialog
 * is built for a single run and destroyed after it. A click on "Hang up" travels from the button
 * through TformDialing::onHangUp to TLineWindows::onHangUp. The modem dialog moves its values
 * between widgets, m_settings and the configuration file in load(), store() and commit().
 */
#include "telephony/ui/DialingWindow.h"

#include "core/Language.h"
#include "core/ui/Icons.h"
#include "core/ui/MessageBoxes.h"
#include "telephony/ModemSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zt {

// Qt::CustomizeWindowHint drops the default title bar buttons and only the title is asked back; as
// reject() is empty, Escape does not close the window either.
TformDialing::TformDialing(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ModemName(NamedControl<QLabel>(this, "ModemName"))
    , bHangUp(NamedControl<QPushButton>(this, "bHangUp", QStringLiteral("&Hang up")))
{
    setObjectName(QStringLiteral("formDialing"));
    setWindowTitle(QStringLiteral("Dialing..."));
    resize(202, 128);
    auto *icon = new QLabel(this);
    icon->setPixmap(ThemeIcon("call-start", QLatin1Char('T'), QColor(0x2e, 0x7d, 0x32)).pixmap(32, 32));
    bHangUp->setIcon(ThemeIcon("call-stop", QStyle::SP_DialogCancelButton));
    // Push buttons in a QDialog are auto-default, so a stray Enter would otherwise press this one
    // and end the call.
    bHangUp->setAutoDefault(false);
    ModemName->setWordWrap(true);
    connect(bHangUp, &QPushButton::clicked, this, [this] {
        if (onHangUp)
            onHangUp();
    });
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addStretch();
    top->addWidget(bHangUp);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addStretch();
    l->addWidget(ModemName);
}

void TformDialing::showCentred()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // center() is the middle of the area without panels, and half the window's size leads to
        // its top left corner: an area of 1920 x 1040 at 0,0 has its centre at 959,519, which puts
        // a 202 x 128 window at 858,455.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

TfrmModemSettings::TfrmModemSettings(
    const QString &configFile, const QString &port, const QString &deviceName, QWidget *parent)
    : TEditorDialog("frmModemSettings", QSize(320, 150), parent)
    , lbDevice(NamedControl<QLabel>(this, "lbDevice", deviceName))
    , cSpeed(NamedControl<QComboBox>(this, "cSpeed"))
    , cInit(NamedControl<QLineEdit>(this, "cInit"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , m_file(configFile)
    , m_port(port)
{
    setWindowTitle(QStringLiteral("Modem Settings"));
    // The number is stored as item data too; load() and store() work with that, not with the text.
    for (int speed : ModemSpeeds())
        cSpeed->addItem(QString::number(speed), speed);
    // The same limit as kMaxInit in ModemSettings.cpp, which cuts the string again on reading and
    // writing; change both together.
    cInit->setMaxLength(60);
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(lbDevice);
    form->addRow(QStringLiteral("Speed"), cSpeed);
    form->addRow(QStringLiteral("Init string"), cInit);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addStretch();
    l->addLayout(ButtonRow({cmdSave, cmdClose}));
    // Must follow the filling of cSpeed, as load() looks the stored speed up among its items. The
    // class is final, so the virtual call from the constructor reaches the right override.
    load();
}

void TfrmModemSettings::load()
{
    m_settings = ReadModemSettings(m_file, m_port);
    cSpeed->setCurrentIndex(cSpeed->findData(m_settings.speed));
    cInit->setText(m_settings.init);
}

void TfrmModemSettings::store()
{
    // Changes only m_settings; the file is written by commit(), which needs these values in place
    // first.
    m_settings.speed = cSpeed->currentData().toInt();
    m_settings.init = cInit->text();
}

bool TfrmModemSettings::commit()
{
    QString error;
    if (WriteModemSettings(m_file, m_port, m_settings, &error))
        return true;
    TMessageBox::warning(this, windowTitle(), error);
    return false;
}

TfrmConnectionsConfig::TfrmConnectionsConfig(
    const QString &deviceName, const QString &number, const QString &dialled, QWidget *parent)
    : QDialog(parent)
    , lbDevice(NamedControl<QLabel>(this, "lbDevice", deviceName))
    , edNumber(NamedControl<QLineEdit>(this, "edNumber", number))
    , edDialled(NamedControl<QLineEdit>(this, "edDialled", dialled))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
{
    setObjectName(QStringLiteral("frmConnectionsConfig"));
    setWindowTitle(QStringLiteral("Connections Config"));
    resize(320, 150);
    edNumber->setReadOnly(true);
    edDialled->setReadOnly(true);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *form = new QFormLayout;
    form->addRow(lbDevice);
    form->addRow(QStringLiteral("Number"), edNumber);
    form->addRow(QStringLiteral("Dialled as"), edDialled);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addStretch();
    l->addLayout(ButtonRow({cmdClose}));
}

TLineWindows::TLineWindows(QString configFile)
    : runDialog([](QDialog &d) { d.exec(); })
    , m_file(std::move(configFile))
{
}

TLineWindows::~TLineWindows() = default;

TformDialing &TLineWindows::dialing()
{
    if (!m_dialing) {
        m_dialing = std::make_unique<TformDialing>();
        // The name may have been set before the window existed, so the remembered one is used. The
        // callback below reads the outer onHangUp at each click, so that can be assigned later.
        m_dialing->ModemName->setText(m_modemName);
        m_dialing->onHangUp = [this] {
            if (onHangUp)
                onHangUp();
        };
    }
    return *m_dialing;
}

void TLineWindows::showDialing()
{
    dialing().showCentred();
}

void TLineWindows::hideDialing()
{
    // Tests the pointer instead of calling dialing(), which would build the window just to hide
    // it.
    if (m_dialing)
        m_dialing->hide();
}

void TLineWindows::setModemName(const QString &name)
{
    m_modemName = name;
    if (m_dialing)
        m_dialing->ModemName->setText(name);
}

void TLineWindows::message(const QString &text)
{
    TMessageBox::warning(nullptr, QStringLiteral("TAPILine"), text);
}

void TLineWindows::configDialog(const QString &settingsKey, const QString &deviceName)
{
    TfrmModemSettings dialog(m_file, settingsKey, deviceName);
    // The dialog lives on the stack, so a replacement for runDialog must be done with the
    // reference when it returns.
    runDialog(dialog);
}

void TLineWindows::translateDialog(const QString &deviceName, const QString &number, const QString &dialled)
{
    TfrmConnectionsConfig dialog(deviceName, number, dialled);
    runDialog(dialog);
}

} // namespace zt
