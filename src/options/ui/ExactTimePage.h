#pragma once

#include "core/Options.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zt {

// Edits one time server's name.
class TfrmTavrelNTPEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelNTPEdit(const QString &host, QWidget *parent = nullptr);
    // The name applied, or an empty text when cancelled.
    QString result() const { return m_result; }

private:
    QLineEdit *cHost;
    QPushButton *cmdSave, *cmdClose;
    QString m_result;
};

// Exact Time: the server list of "servers.dat", the connection settings, and the time query
// and synchronisation against the chosen server.
class TfraOptions10 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions10(QWidget *parent = nullptr);
    // Reads "servers.dat" (a missing file gives an empty list) and the settings.
    void load(const TOptions &o);
    // Writes "servers.dat"; false when it could not be written (reported).
    bool saveServers();
    // TimeHost, TimePort and TimeTOut.
    void collect(TOptions &o);

    QStringList servers() const;

    // Asks for a server name, starting from `host`; the empty text when cancelled. Runs the
    // edit dialog unless a test answers itself.
    std::function<QString(const QString &host)> editServer;

    void getTime();
    void syncTime();

private:
    void refresh();
    void addServer();
    void editSelected();
    void deleteSelected();
    void moveSelected(int step);
    void query(bool setClock);
    void showLocalTime();
    QString askServer(const QString &host);

    QToolButton *cmdAdd, *cmdEdit, *cmdDelete, *cmdDown, *cmdUp;
    QListWidget *lvcServers;
    QLabel *pFoot;
    QSpinBox *cPort, *cTimeOut;
    QLineEdit *cTimeLocal, *cTimeInternet, *cTimeDiff;
    QPushButton *cmdGetTime, *cmdSyncTime;
    QTimer m_ticker;
    bool m_busy = false;
};

} // namespace zt
