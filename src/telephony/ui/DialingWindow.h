#pragma once

#include "core/ui/Forms.h"
#include "telephony/TAPILine.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zt {

// "Dialing...": shown on top, in the middle of the screen, while a call is placed or answered;
// "Hang up" ends it. It has no close button: the call ends it, or the button.
class TformDialing final : public QDialog {
    Q_OBJECT
public:
    explicit TformDialing(QWidget *parent = nullptr);
    QLabel *ModemName;
    QPushButton *bHangUp;
    std::function<void()> onHangUp;

    // Shows the window centred on the screen, above the others.
    void showCentred();

protected:
    void reject() override { }
};

// "Modem Settings": the speed and init string of one port, kept in config.ini.
class TfrmModemSettings final : public TEditorDialog {
    Q_OBJECT
public:
    TfrmModemSettings(
        const QString &configFile, const QString &port, const QString &deviceName, QWidget *parent = nullptr);
    QLabel *lbDevice;
    QComboBox *cSpeed;
    QLineEdit *cInit;
    QPushButton *cmdSave, *cmdClose;

    void load() override;
    void store() override;

protected:
    bool commit() override;

private:
    QString m_file, m_port;
    LineSettings m_settings;
};

// "Connections Config": the number as the device will dial it.
class TfrmConnectionsConfig final : public QDialog {
    Q_OBJECT
public:
    TfrmConnectionsConfig(
        const QString &deviceName, const QString &number, const QString &dialled, QWidget *parent = nullptr);
    QLabel *lbDevice;
    QLineEdit *edNumber, *edDialled;
    QPushButton *cmdClose;
};

// The telephone line's windows: the dialing window, message boxes and the two dialogs. The
// dialing window is made when a call first needs it: its pictures load the image plugins.
class TLineWindows final : public LineUi {
public:
    explicit TLineWindows(QString configFile);
    ~TLineWindows() override;

    void showDialing() override;
    void hideDialing() override;
    void setModemName(const QString &name) override;
    void message(const QString &text) override;
    void configDialog(const QString &settingsKey, const QString &deviceName) override;
    void translateDialog(const QString &deviceName, const QString &number, const QString &dialled) override;

    // The dialing window, made on the first call.
    TformDialing &dialing();
    // The dialing window's "Hang up".
    std::function<void()> onHangUp;
    // Runs each settings dialog; modally unless a test answers it.
    std::function<void(QDialog &)> runDialog;

private:
    QString m_file;
    QString m_modemName;
    std::unique_ptr<TformDialing> m_dialing;
};

} // namespace zt
