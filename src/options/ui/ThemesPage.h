#pragma once

#include "clock/ThemeList.h"
#include "core/DataFolder.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QTableWidget;
class QToolButton;

namespace zt {

class PanelWidget;
struct TOptions;

// The options page "Themes": the theme files, one click makes a theme current and gives it to
// the clock at once, and "Add", "Edit" and "Delete" create, change and remove themes. It works
// on the program's theme values and its setting Theme directly, so neither the window's Save
// nor its Close undoes what it did.
class TfraOptions7 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions7(QWidget *parent = nullptr);
    ~TfraOptions7() override;

    // Lists the themes, the current one selected, with the grid lines of the settings.
    void load(const TOptions &o);
    // The theme the page made current.
    void collect(TOptions &o);
    void setGridLines(bool on);

    // Gives the program's theme values to the running clock; the options window sets it.
    std::function<void()> applyTheme;
    // Where the shipped themes are looked for.
    ShippedPlaces shippedPlaces = DefaultShippedPlaces();
    // Asks for a new theme's name; Cancel gives the initial text back. Tests answer it.
    std::function<QString(const QString &initial)> askName;
    // Opens the theme editor for the current theme; tests replace it.
    std::function<void()> editTheme;

    void RefreshThemeList();
    void UpdateThemeButtons();
    // Makes the selected row the current theme and applies it.
    void SelectTheme();

    void addTheme();
    void deleteTheme();

    // The listed themes, in row order.
    const QList<TThemeFileEntry> &themes() const { return m_themes; }
    // The selected row, -1 when none.
    int selectedRow() const;

    // The window frames the page with its caption; the foot bar is the page's own.
    PanelWidget *pnThemesFoot;
    QToolButton *cmdRefresh, *cmdAdd, *cmdEdit, *cmdDelete;
    QTableWidget *lvcThemes;

private:
    void openEditor();

    QList<TThemeFileEntry> m_themes;
    bool m_refreshing = false;
};

} // namespace zt
