#pragma once

#include "core/Encodings.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zt {

class PanelWidget;
class TMyEvent;

// The parameter frame of one event action in the event editor. load() fills the controls
// from the event's parameters; store() writes the frame's parameters back. A parameter the
// user left as it was loaded keeps its exact text, so a value the controls cannot show (a
// device that is not there, a number out of range, another line break) survives an edit of
// something else.
class TActionFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    void load(const TMyEvent &event);
    void store(TMyEvent &event) const;

protected:
    // Fills the controls from the parameters.
    virtual void fill(const TMyEvent &event) = 0;
    // The parameters the controls give, by number 1..8.
    virtual QMap<int, QString> params() const = 0;

private:
    bool m_loaded = false;
    QMap<int, QString> m_original; // the event's texts
    QMap<int, QString> m_shown; // what the controls gave right after loading
};

// Action 0: run an application or open a document.
class TfraTavrelFE1 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE1(QWidget *parent = nullptr);
    QLineEdit *x0p1, *x0p2, *x0p3;
    QComboBox *x0p4;
    QCheckBox *x0p5;
    QPushButton *cmdBrowseFile, *cmdBrowseFolder;

    // The program path changed: the start folder becomes the path's folder.
    void programChanged(const QString &path);

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 1: end a program by its window title.
class TfraTavrelFE2 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE2(QWidget *parent = nullptr);
    QLineEdit *x1p1;

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 2: show a message, with its closing time, font and panel look.
class TfraTavrelFE3 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE3(QWidget *parent = nullptr);
    QTabWidget *pcMessage;
    QPlainTextEdit *x2p1;
    QPushButton *cmdClearMessage;
    QCheckBox *x2p2;
    QSpinBox *x2p3;
    // Interface
    QPushButton *cmdFontColor, *cmdSelectFont, *cmdFontUp, *cmdFontDown;
    QLabel *lbFontSample;
    // Background
    QComboBox *cFillType;
    QPushButton *cmdLightColor, *cmdShadowColor, *cmdSwapColors;
    PanelWidget *pnBackgroundSample;
    // Border
    QCheckBox *chkBorder;
    QSpinBox *cBorderWidth;
    QPushButton *cmdBorderColor;

    const TFontSpec &font() const { return m_font; }
    const TPanelStyle &panelStyle() const { return m_style; }
    void setFont(const TFontSpec &font);
    void setPanelStyle(const TPanelStyle &style);
    void setMessage(const QString &text);
    void updateStates();

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;

private:
    QWidget *messagePage();
    QWidget *interfacePage();
    QWidget *backgroundPage();
    QWidget *borderPage();
    void chooseColor(TColor TPanelStyle::*field);
    void chooseFont();

    TFontSpec m_font;
    TPanelStyle m_style;
};

// Action 3: play a sound file.
class TfraTavrelFE4 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE4(QWidget *parent = nullptr);
    QLineEdit *x3p1;
    QCheckBox *x3p2;
    QPushButton *cmdBrowseSound, *cmdTestSound;

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 4: dial a number on a telephone line device.
class TfraTavrelFE5 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE5(QWidget *parent = nullptr);
    QComboBox *x4p1;
    QLineEdit *x4p2;
    QCheckBox *x4p3;
    QPushButton *cmdConnectionsConfig, *cmdModemSettings;
    QSpinBox *cDisconnect; // seconds, not kept with the event

    // Lists the telephone line devices, the first one chosen.
    void listDevices();

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 5: lock, log off, reboot or shut down.
class TfraTavrelFE6 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE6(QWidget *parent = nullptr);
    QGroupBox *x5p1;
    QButtonGroup *kinds;
    QRadioButton *rbLock, *rbLogOff, *rbReboot, *rbShutdown;
    QCheckBox *x5p2;

    // "Turn off power" only for "Shutdown".
    void updateStates();

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 6: purge a folder.
class TfraTavrelFE7 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE7(QWidget *parent = nullptr);
    QLineEdit *x6p1;

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 7: send an e-mail.
class TfraTavrelFE8 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE8(QWidget *parent = nullptr);
    QLineEdit *x7p1, *x7p2, *x7p4;
    QPlainTextEdit *x7p3;
    QPushButton *cmdClearBody, *cmdEditBody, *cmdBrowseAttachment;

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// Action 8: open an internet link.
class TfraTavrelFE9 final : public TActionFrame {
    Q_OBJECT
public:
    explicit TfraTavrelFE9(QWidget *parent = nullptr);
    QLineEdit *x8p1;

protected:
    void fill(const TMyEvent &event) override;
    QMap<int, QString> params() const override;
};

// A memo's text as the events file keeps it (lines broken by CR LF), and back.
QString MemoToParam(const QString &memoText);
QString ParamToMemo(const QString &param);

// The event sound file dialog: "Sound files" of either kind, starting at `path`'s folder or
// the sounds folder. Empty when cancelled.
QString ChooseSoundFile(QWidget *parent, const QString &path);

// Plays a sound file as the events do; a missing file is logged, not shown.
void TestSoundFile(const QString &path, bool wait);

} // namespace zt
