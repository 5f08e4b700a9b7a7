#pragma once

#include "core/Options.h"

#include <QDialog>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace zt {

class PanelWidget;
class TTavrelClockPro;

// A flat list whose rows are reordered by dragging: the dragged rows go before the row under
// the drop point, or to the end below the last row.
class TReorderList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TReorderList(QWidget *parent = nullptr);
    void setGridLines(bool on);
    // Moves the selected rows before `row` (the row count appends).
    void moveSelectedBefore(int row);

Q_SIGNALS:
    void rowsMoved();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent *event) override;
};

// Format: the clock's format string, one row per line, with a live sample.
class TfraOptions8 : public QWidget {
    Q_OBJECT
public:
    explicit TfraOptions8(QWidget *parent = nullptr);
    void load(const TOptions &o);
    void collect(TOptions &o);
    void setGridLines(bool on);

    QStringList rows() const;
    void setRows(const QStringList &rows);

    // Opens the template dialog; a test may run it itself.
    std::function<void(QDialog &)> runTemplates;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(const QString &text);
    void setRowText(QTreeWidgetItem *item, const QString &text);
    void changed();
    void editRow();
    void deleteRow();
    void moveRow(int step);
    void showMenu(QPushButton *button, QMenu *menu);
    void saveTemplate();
    void openTemplates();
    QMenu *patternMenu(const char *caption, std::initializer_list<const char *> patterns);

    TReorderList *lvcFormat;
    QLabel *pFoot;
    QToolButton *cmdEdit, *cmdDelete, *cmdUp, *cmdDown;
    QPushButton *cmdAdd, *cmdTemplate;
    QMenu *m_addMenu, *m_templateMenu;
    PanelWidget *pnlSample;
    TTavrelClockPro *m_sample;
    bool m_gridLines = false;
};

// The saved format strings of "ztformat.dat": apply one, delete, save the file.
class TfraOptions8ex : public QDialog {
    Q_OBJECT
public:
    explicit TfraOptions8ex(QWidget *parent = nullptr);
    void setGridLines(bool on);
    QTreeWidget *list() const { return lvcTemplates; }

private:
    void fill();
    void updateButtons();
    void applySelected();
    void deleteSelected();
    void save();

    QTreeWidget *lvcTemplates;
    QPushButton *cmdLoad, *cmdDelete, *cmdSave, *cmdClose;
};

} // namespace zt
