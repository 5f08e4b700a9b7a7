#pragma once

#include "core/Options.h"

#include <QIcon>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace zt {

// An icon button of a page's tool bar: the theme's icon or the style's, and a tip that says
// what it does.
QToolButton *ToolButton(QWidget *parent, const char *name, const char *theme, QStyle::StandardPixmap fallback,
    const QString &tip);

// One check box bound to one setting.
struct TCheckBinding {
    const char *name; // the control's objectName
    const char *section; // language section of the caption
    const char *caption;
    bool TSettings::*field;
};

// Check boxes made from a table, loaded from and collected into their settings.
class TCheckBoxes {
public:
    void add(QWidget *parent, QVBoxLayout *layout, std::initializer_list<TCheckBinding> bindings);
    void load(const TOptions &o) const;
    void collect(TOptions &o) const;
    QCheckBox *box(const char *name) const;

private:
    std::vector<std::pair<QCheckBox *, bool TSettings::*>> m_boxes;
};

// General: the clock window's behaviour and the confirmations.
class TfraOptions1 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions1(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

private:
    TCheckBoxes m_checks;
};

// Miscellaneous: the shell switches (kept, but without meaning here) and the double click.
class TfraOptions2 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions2(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

private:
    TCheckBoxes m_checks;
    QComboBox *cDblClickAction;
};

// A small picture that shows an icon file and asks for another one when clicked.
class TIconPicker : public QToolButton {
    Q_OBJECT
public:
    TIconPicker(const char *name, const QIcon &fallback, QWidget *parent);
    const QString &fileName() const { return m_file; }
    void setFileName(const QString &file);

private:
    void choose();

    QIcon m_fallback;
    QString m_file; // the hidden text of the picker
};

// System Tray: the tray icon's switches and its three icon files.
class TfraOptions3 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions3(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

private:
    TCheckBoxes m_checks;
    TIconPicker *m_program, *m_event, *m_sync;
};

// Mail Connections: servers, ports and the account.
class TfraOptions4 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions4(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

private:
    struct TextField {
        QLineEdit *edit;
        QString TSettings::*field;
    };
    struct NumberField {
        QSpinBox *box;
        int TSettings::*field;
    };
    std::vector<TextField> m_texts;
    std::vector<NumberField> m_numbers;
};

// Log File: the log switch and the log's text, with reload and clear.
class TfraOptions5 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions5(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

private:
    void updateState();
    void reload();
    void clear();

    QCheckBox *chkLogFile;
    QPlainTextEdit *mmLog;
    QToolButton *cmdReload, *cmdClear;
};

// Directories: the three folders and the language file.
class TfraOptions6 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions6(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

    // Runs when "Set" has written the new language: reloads the texts and applies the settings.
    std::function<void()> languageSet;
    // Runs on "Apply": reloads the texts.
    std::function<void()> languageApply;

private:
    QLineEdit *folderBox(const char *name, const char *caption, QVBoxLayout *layout);
    void refreshFiles();
    void setLanguage();

    QLineEdit *cFolderThemes = nullptr, *cFolderSounds = nullptr, *cFolderLanguages = nullptr;
    QLabel *lblLanguage;
    QListWidget *lstLanguages;
    QPushButton *cmdSetLanguage, *cmdApplyLanguage;
};

// Interface: the screen anchor, the four transparencies and the grid lines.
class TfraOptions9 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions9(QWidget *parent = nullptr);
    // The transparencies and the grid lines; the anchor loads on its own, later.
    void load(const TOptions &o);
    void loadAnchor(const TOptions &o);
    void collectTransparency(TOptions &o);
    void collectAnchor(TOptions &o);
    void collectGridLines(TOptions &o);

private:
    QButtonGroup *m_anchor;
    std::vector<std::pair<QSpinBox *, int TSettings::*>> m_transparency;
    QCheckBox *chkGridLines;
};

// Tool Tip: what the information tooltip shows.
class TfraOptions11 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions11(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);

private:
    TCheckBoxes m_checks;
};

} // namespace zt
