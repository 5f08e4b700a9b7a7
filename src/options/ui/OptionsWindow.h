#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zt {

class TfraOptions1;
class TfraOptions2;
class TfraOptions3;
class TfraOptions4;
class TfraOptions5;
class TfraOptions6;
class TfraOptions7;
class TfraOptions8;
class TfraOptions9;
class TfraOptions10;
class TfraOptions11;

// What the options window asks of the running program.
struct TOptionsHooks {
    // Applies the settings record to the running clock (theme, format, interface, language
    // in the menu).
    std::function<void()> applySettings;
    // Pulls the clock window back inside the desktop.
    std::function<void()> keepClockOnDesktop;
    // Reloads the language texts.
    std::function<void()> reloadLanguage;
    // Gives the program's theme values to the running clock, as the themes page and the theme
    // editor change them.
    std::function<void()> applyTheme;
};

// One row of the options pages' table: the tree shows the caption, the page id is the node's
// data, a page with a parent hangs below it.
struct TOptionsPageRow {
    int id;
    int parent; // 0 for a top-level page
    const char *caption; // language key, section "options"
};
extern const TOptionsPageRow kOptionsPages[11];

// The settings window: a tree of eleven pages beside the shown page, "&Save" and "&Close".
// Save collects every page into the settings, writes and re-reads "config.ini" and applies the
// settings to the running program; Close (and Escape) throws the edits away; Enter saves.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(TOptionsHooks hooks, QWidget *parent = nullptr);
    ~TfrmOptions() override;

    // Loads every setting into its control.
    void TrackInterface();
    // Collects, writes, re-reads and applies; then closes.
    void save();
    // The page with this id becomes the shown one.
    void showPage(int id);
    int currentPageId() const;

    TfraOptions8 &formatPage() const { return *m_fra8; }
    TfraOptions10 &exactTimePage() const { return *m_fra10; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createPages();
    void buildTree();
    void collect();
    QWidget *pageFor(int id) const;

    TOptionsHooks m_hooks;
    QTreeWidget *ctvOptions;
    QStackedWidget *pszFrame;
    QPushButton *cmdSave, *cmdClose;
    TfraOptions1 *m_fra1 = nullptr;
    TfraOptions2 *m_fra2 = nullptr;
    TfraOptions3 *m_fra3 = nullptr;
    TfraOptions4 *m_fra4 = nullptr;
    TfraOptions5 *m_fra5 = nullptr;
    TfraOptions6 *m_fra6 = nullptr;
    TfraOptions7 *m_fra7 = nullptr;
    TfraOptions8 *m_fra8 = nullptr;
    TfraOptions9 *m_fra9 = nullptr;
    TfraOptions10 *m_fra10 = nullptr;
    TfraOptions11 *m_fra11 = nullptr;
    bool m_tracked = false;
};

} // namespace zt
