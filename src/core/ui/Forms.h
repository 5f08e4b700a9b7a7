#pragma once

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QHBoxLayout;
class QListWidget;
class QMenu;
class QIcon;
class QPushButton;
class QToolButton;
class QStackedWidget;

namespace zt {

// A control named as the design names it (cmdSave, txtEventName ...), so that code, tests and
// translations find it by that name.
template<class W, class... Args> W *NamedControl(QWidget *parent, const char *name, Args &&...args)
{
    W *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A command of a tool bar: icon and caption, flat until the mouse is over it.
QToolButton *CommandButton(QWidget *parent, const char *name, const QString &caption, const QIcon &icon);

// The small button beside a date or time field that drops down its quick menu.
QToolButton *MenuButton(QWidget *parent, const char *name, QMenu *menu);
// A named item of such a menu, running act when chosen.
QAction *MenuItem(QMenu *menu, const QString &name, const QString &caption, std::function<void()> act);

// The row of a form's buttons at its bottom right, in the order given.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);

// What a form edits: load() fills the controls from the settings or a record, store() puts
// the controls' values back. Neither writes a file.
class TFormPart {
public:
    virtual ~TFormPart() = default;
    virtual void load() = 0;
    virtual void store() = 0;
};

// A page of a paged window.
class TPage : public QWidget, public TFormPart {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A dialog that edits settings or a record. Apply stores the controls and commits (writes
// the record back and saves its file); Save is Apply and close; Close and Escape close without
// storing anything. The design's pixel size is the initial size, so fonts and HiDPI scale.
class TEditorDialog : public QDialog, public TFormPart {
    Q_OBJECT
public:
    TEditorDialog(const char *name, QSize designSize, QWidget *parent = nullptr);

    // store(), then commit(); false when commit() refused, and the dialog stays as it is.
    bool apply();
    // apply() and close with Accepted when it worked.
    void applyAndClose();

protected:
    // Writes what store() left in the record or settings; false keeps the dialog open.
    virtual bool commit() { return true; }
    // Enter in that control applies and closes, Escape closes: a multi-line field would take
    // Enter as a line break and keep it from the dialog.
    void applyOnEnter(QWidget *control);
};

// The dialog of many pages (options, events manager): the list of page captions, the pages,
// and Save, Close and Apply. Its load() and store() go through every page.
class TPagedWindow : public TEditorDialog {
    Q_OBJECT
public:
    TPagedWindow(const char *name, QSize designSize, QWidget *parent = nullptr);

    // The window takes the page; the caption goes in the list. Returns the page's index.
    int addPage(const QString &caption, TPage *page);
    int pageCount() const { return int(m_pages.size()); }
    TPage *page(int index) const { return m_pages.value(index); }
    TPage *currentPage() const;
    void setCurrentPage(int index);

    void load() override;
    void store() override;

    QListWidget *lstPages;
    QStackedWidget *pgPages;
    QPushButton *cmdSave, *cmdClose, *cmdApply;

private:
    QList<TPage *> m_pages;
};

} // namespace zt
