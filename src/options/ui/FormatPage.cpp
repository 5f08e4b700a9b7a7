/*
 * Edits the clock's format string as a list of rows, each with a colour swatch, beside a live
 * sample. load() splits the stored string into rows and collect() joins them again; in between the
 * list widget itself holds the working copy. Adding, editing, deleting and moving rows end in
 * changed(), which updates the buttons, the total and the sample. The reorder list carries out
 * drags itself and reports them with rowsMoved. The template dialog works on the preset file and
 * hands a chosen preset back through Options(), from which the page then reloads.
 */
#include "options/ui/FormatPage.h"

#include "clock/ClockPro.h"
#include "clock/FormatString.h"
#include "clock/editor/FormatLineEditor.h"
#include "controls/ui/PanelWidget.h"
#include "core/DateTimeFormat.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/Lists.h"
#include "core/ui/WindowHelpers.h"
#include "options/FormatRows.h"
#include "options/ui/OptionsPages.h"
#include "platform/Clock.h"

#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// A grey frame keeps a swatch visible when its colour equals the background.
QIcon Swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    // With a one-pixel pen the outline reaches one pixel past the given width and height, so 15
    // covers pixels 0 to 15 of the 16.
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// A tree view has no grid of its own, so borders on the items stand in for one. The page's list
// and the template dialog share this style.
const char *const kGridStyle = "QTreeView::item { border-right: 1px solid palette(mid); "
                               "border-bottom: 1px solid palette(mid); }";

} // namespace

TReorderList::TReorderList(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void TReorderList::setGridLines(bool on)
{
    setStyleSheet(on ? QString::fromLatin1(kGridStyle) : QString());
}

// Puts the selected rows in front of `row`, keeping their order; a `row` equal to the number of
// rows means the end. With A, B, C, D, A selected and `row` 2, the result is B, A, C, D.
void TReorderList::moveSelectedBefore(int row)
{
    QList<QTreeWidgetItem *> moving;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            moving << topLevelItem(i);
    if (moving.isEmpty())
        return;
    // The target is remembered as an item, not as a number, because taking rows out shifts the
    // numbers. Null stands for the end of the list.
    QTreeWidgetItem *before = row < topLevelItemCount() ? topLevelItem(row) : nullptr;
    // A row that is itself being moved cannot mark the place, as it is about to leave the list.
    // The next row that stays is used instead.
    while (before && before->isSelected()) {
        const int next = indexOfTopLevelItem(before) + 1;
        before = next < topLevelItemCount() ? topLevelItem(next) : nullptr;
    }
    // The index is looked up anew for each item, since every removal shifts the rows after it.
    for (QTreeWidgetItem *item : moving)
        takeTopLevelItem(indexOfTopLevelItem(item));
    // Read after the removal: in the example above C has gone from 2 to 1, and A is inserted at 1.
    int at = before ? indexOfTopLevelItem(before) : topLevelItemCount();
    for (QTreeWidgetItem *item : moving)
        insertTopLevelItem(at++, item);
    // Items lose their selection when taken out of the tree, so it is set again.
    for (QTreeWidgetItem *item : moving)
        item->setSelected(true);
    setCurrentItem(moving.first());
    // Sent last, so that a listener reading the rows or the selection finds the final state.
    Q_EMIT rowsMoved();
}

void TReorderList::dropEvent(QDropEvent *event)
{
    // Rows are moved as existing items of this list, so a drag from anywhere else has nothing to
    // offer here.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    // A drop on the empty area below the rows has no valid index and moves the selection to the
    // end.
    moveSelectedBefore(target.isValid() ? target.row() : topLevelItemCount());
    event->accept();
}

void TReorderList::startDrag(Qt::DropActions)
{
    // The drop moves the rows itself; the view's own drag would then remove them as well.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    auto *drag = new QDrag(this);
    // dropEvent() reads nothing from this data and goes by the selection; a QDrag must have some
    // data to start at all.
    drag->setMimeData(model()->mimeData(rows));
    drag->exec(Qt::MoveAction);
}

TfraOptions8::TfraOptions8(QWidget *parent)
    : QWidget(parent)
    , lvcFormat(new TReorderList(this))
    , pFoot(NamedControl<QLabel>(this, "pFoot"))
    , cmdEdit(ToolButton(
          this, "cmdEdit", "document-edit", QStyle::SP_FileDialogDetailedView, Lang("actions", "Edit")))
    , cmdDelete(ToolButton(this, "cmdDelete", "edit-delete", QStyle::SP_TrashIcon, Lang("actions", "Delete")))
    , cmdUp(ToolButton(this, "cmdUp", "go-up", QStyle::SP_ArrowUp, QString()))
    , cmdDown(ToolButton(this, "cmdDown", "go-down", QStyle::SP_ArrowDown, QString()))
    , cmdAdd(NamedControl<QPushButton>(this, "cmdAdd", Lang("actions", "Add")))
    , cmdTemplate(NamedControl<QPushButton>(this, "cmdTemplate", Lang("interface", "Template")))
    , m_addMenu(new QMenu(this))
    , m_templateMenu(new QMenu(this))
    , m_sample(new TTavrelClockPro)
{
    setObjectName(QStringLiteral("TfraOptions8"));
    lvcFormat->setObjectName(QStringLiteral("lvcFormat"));
    lvcFormat->setColumnCount(2);
    lvcFormat->header()->setStretchLastSection(false);
    lvcFormat->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvcFormat->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    lvcFormat->header()->resizeSection(1, 24);
    pFoot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pFoot->setFrameShape(QFrame::StyledPanel);

    m_sample->setPanelType(ptTimer);
    // The formats' light colours are made for a clock over the desktop: a dark sample shows them.
    m_sample->setColor(RGBColor(48, 48, 48));
    // The PanelWidget takes ownership of the sample here. m_sample stays as a plain pointer to it,
    // must not be deleted by the page and is valid only as long as pnlSample lives.
    pnlSample = new PanelWidget(this, std::unique_ptr<TTavrelPanel>(m_sample));
    pnlSample->setObjectName(QStringLiteral("pnlSample"));
    pnlSample->setMinimumHeight(40);
    pnlSample->setCursor(Qt::PointingHandCursor);
    // Sends the sample's mouse events through eventFilter(), which offers the colour choice.
    pnlSample->installEventFilter(this);

    m_addMenu->setObjectName(QStringLiteral("pmAdd"));
    m_addMenu->addAction(Lang("interface", "Text Line"), this, [this] { addRow(QStringLiteral("'text'")); });
    m_addMenu->addMenu(patternMenu("Day", {"d", "dd", "ddd", "dddd"}));
    m_addMenu->addMenu(patternMenu("Month", {"m", "mm", "mmm", "mmmm"}));
    m_addMenu->addMenu(patternMenu("Year", {"yy", "yyyy"}));
    m_addMenu->addMenu(patternMenu("Time", {"t", "tt", "hh:nn", "hh:nn:ss"}));
    m_templateMenu->setObjectName(QStringLiteral("pmTemplate"));
    m_templateMenu->addAction(Lang("interface", "Preset"), this, &TfraOptions8::openTemplates)
        ->setObjectName(QStringLiteral("mnuPreset"));
    m_templateMenu->addAction(Lang("actions", "Save"), this, &TfraOptions8::saveTemplate)
        ->setObjectName(QStringLiteral("mnuTemplateSave"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(cmdAdd);
    for (QToolButton *b : {cmdEdit, cmdDelete, cmdUp, cmdDown})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(cmdTemplate);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(lvcFormat, 1);
    layout->addWidget(pFoot);
    layout->addWidget(new QLabel(Lang("interface", "Sample"), this));
    layout->addWidget(pnlSample);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { showMenu(cmdAdd, m_addMenu); });
    connect(cmdTemplate, &QPushButton::clicked, this, [this] { showMenu(cmdTemplate, m_templateMenu); });
    connect(cmdEdit, &QToolButton::clicked, this, &TfraOptions8::editRow);
    connect(cmdDelete, &QToolButton::clicked, this, &TfraOptions8::deleteRow);
    connect(cmdUp, &QToolButton::clicked, this, [this] { moveRow(-1); });
    connect(cmdDown, &QToolButton::clicked, this, [this] { moveRow(1); });
    connect(lvcFormat, &QTreeWidget::itemDoubleClicked, this, &TfraOptions8::editRow);
    connect(lvcFormat, &QTreeWidget::itemSelectionChanged, this, &TfraOptions8::changed);
    connect(lvcFormat, &TReorderList::rowsMoved, this, &TfraOptions8::changed);
    // Sets the buttons and the total for the list while it is still empty.
    changed();
}

// Builds a submenu whose items add their pattern as a new row. The pattern is kept both in the
// action's data and in the lambda, because the visible text is replaced each time the menu opens:
// an item may read as the current year while it adds "yyyy".
QMenu *TfraOptions8::patternMenu(const char *caption, std::initializer_list<const char *> patterns)
{
    auto *menu = new QMenu(Lang("datetime", caption), m_addMenu);
    menu->setObjectName(QStringLiteral("mnu") + QLatin1String(caption));
    for (const char *pattern : patterns) {
        const QString p = QLatin1String(pattern);
        QAction *a = menu->addAction(p, this, [this, p] { addRow(p); });
        a->setData(p);
    }
    // Each item shows the current date or time in its pattern.
    connect(menu, &QMenu::aboutToShow, menu, [menu] {
        // Taken once, so that all items of the menu show the same moment.
        const QDateTime now = clock().now();
        for (QAction *a : menu->actions())
            a->setText(FormatDateTime(a->data().toString(), now));
    });
    return menu;
}

void TfraOptions8::showMenu(QPushButton *button, QMenu *menu)
{
    // Opens at the button's lower left corner; popup() returns at once and does not wait for a
    // choice.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfraOptions8::load(const TOptions &o)
{
    // Empty entries are dropped by the split and do not become rows.
    setRows(SplitFormatRows(o.FormatString));
}

void TfraOptions8::collect(TOptions &o)
{
    o.FormatString = JoinFormatRows(rows());
}

void TfraOptions8::setGridLines(bool on)
{
    // Remembered for the template dialog, which is created anew each time and has to be told.
    m_gridLines = on;
    lvcFormat->setGridLines(on);
}

QStringList TfraOptions8::rows() const
{
    QStringList list;
    for (int i = 0; i < lvcFormat->topLevelItemCount(); ++i)
        list << lvcFormat->topLevelItem(i)->text(0);
    return list;
}

void TfraOptions8::setRows(const QStringList &rows)
{
    lvcFormat->clear();
    for (const QString &row : rows) {
        auto *item = new QTreeWidgetItem(lvcFormat);
        // Without the drop flag a row cannot take another as its child, which keeps the list flat.
        // Without the editable flag the text changes only through the line editor.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        setRowText(item, row);
    }
    changed();
}

// Sets text and swatch together. Changing a row's text directly would leave the swatch showing the
// colour of the old text.
void TfraOptions8::setRowText(QTreeWidgetItem *item, const QString &text)
{
    item->setText(0, text);
    item->setIcon(1, Swatch(ToQColor(ColorAfterHash(text))));
}

void TfraOptions8::addRow(const QString &text)
{
    auto *item = new QTreeWidgetItem(lvcFormat);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    setRowText(item, text);
    // The new row at the end becomes the selected one, so the edit and move buttons act on it
    // right away.
    lvcFormat->setCurrentItem(item);
    changed();
}

// Brings everything that depends on the rows up to date. It must follow any change to them, as the
// sample would otherwise go on showing the previous format.
void TfraOptions8::changed()
{
    const bool selected = lvcFormat->currentItem() && lvcFormat->currentItem()->isSelected();
    for (QToolButton *b : {cmdEdit, cmdDelete, cmdUp, cmdDown})
        b->setEnabled(selected);
    pFoot->setText(TotalText(lvcFormat->topLevelItemCount()));
    // The rows are joined here with nothing between them, unlike in collect(): 'text' and hh:nn
    // reach the sample as 'text'hh:nn.
    m_sample->setPanelTypeTimerFormat(rows().join(QString()));
    m_sample->tick();
}

void TfraOptions8::editRow()
{
    QTreeWidgetItem *item = lvcFormat->currentItem();
    if (!item)
        return;
    QString text = item->text(0);
    // The editor works on a copy, so a cancelled or unchanged edit leaves the row alone and skips
    // the update.
    if (EditFormatLine(this, text) && text != item->text(0)) {
        setRowText(item, text);
        changed();
    }
}

void TfraOptions8::deleteRow()
{
    if (QTreeWidgetItem *item = lvcFormat->currentItem()) {
        // Deleting a tree item also removes it from its tree.
        delete item;
        changed();
    }
}

// Moves the item itself, so the swatch goes with it. The target needs no correction after the
// removal: with A, B, C, moving A by 1 takes it out, leaving B, C, and inserting at 1 gives B, A,
// C.
void TfraOptions8::moveRow(int step)
{
    QTreeWidgetItem *item = lvcFormat->currentItem();
    if (!item)
        return;
    const int row = lvcFormat->indexOfTopLevelItem(item);
    const int target = row + step;
    if (target < 0 || target >= lvcFormat->topLevelItemCount())
        return;
    lvcFormat->takeTopLevelItem(row);
    lvcFormat->insertTopLevelItem(target, item);
    // The item lost its selection when taken out; selecting it again lets repeated clicks move the
    // same row on.
    lvcFormat->setCurrentItem(item);
    changed();
}

void TfraOptions8::saveTemplate()
{
    QString error;
    // Stores the rows as they are listed now, including changes that collect() has not yet copied
    // to the options.
    if (!AppendFormatPreset(Options().FormatFile, JoinFormatRows(rows()), &error))
        ReportError(error);
}

void TfraOptions8::openTemplates()
{
    TfraOptions8ex dialog(this);
    dialog.setGridLines(m_gridLines);
    // The callback, when set, receives the prepared dialog and takes the place of running it
    // modally.
    if (runTemplates)
        runTemplates(dialog);
    else
        dialog.exec();
    // An applied preset arrives in Options(), not as a return value, so the rows are read from
    // there.
    load(Options());
}

bool TfraOptions8::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the sample tries another background; nothing of it is kept.
    if (watched == pnlSample && event->type() == QEvent::MouseButtonRelease) {
        // clNone means that no colour was chosen and leaves the sample as it is.
        const TColor colour = ChooseColour(m_sample->Color(), this);
        if (colour != clNone)
            m_sample->setColor(colour);
        // The release is used up here and does not reach the sample widget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- The template dialog ---

TfraOptions8ex::TfraOptions8ex(QWidget *parent)
    : QDialog(parent)
    , lvcTemplates(NamedControl<QTreeWidget>(this, "lvcTemplates"))
    , cmdLoad(NamedControl<QPushButton>(this, "cmdLoad", Lang("actions", "Apply")))
    , cmdDelete(NamedControl<QPushButton>(this, "cmdDelete", Lang("actions", "Delete")))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
{
    setObjectName(QStringLiteral("TfraOptions8ex"));
    setWindowTitle(Lang("interface", "Preset"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(460, 300);
    lvcTemplates->setRootIsDecorated(false);
    lvcTemplates->setHeaderHidden(true);
    lvcTemplates->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvcTemplates, 1);
    layout->addLayout(ButtonRow({cmdLoad, cmdDelete, cmdSave, cmdClose}));
    // Push buttons in a dialog react to Enter by default; switched off, Enter does not apply or
    // delete a preset by accident.
    for (QPushButton *b : {cmdLoad, cmdDelete, cmdSave, cmdClose})
        b->setAutoDefault(false);
    // There is nothing to save until a preset has been deleted.
    cmdSave->setEnabled(false);
    connect(lvcTemplates, &QTreeWidget::itemSelectionChanged, this, &TfraOptions8ex::updateButtons);
    connect(cmdLoad, &QPushButton::clicked, this, &TfraOptions8ex::applySelected);
    connect(cmdDelete, &QPushButton::clicked, this, &TfraOptions8ex::deleteSelected);
    connect(cmdSave, &QPushButton::clicked, this, &TfraOptions8ex::save);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void TfraOptions8ex::setGridLines(bool on)
{
    lvcTemplates->setStyleSheet(on ? QString::fromLatin1(kGridStyle) : QString());
}

// Lists the presets of the format file. An error is reported, and whatever lines were returned are
// still shown.
void TfraOptions8ex::fill()
{
    lvcTemplates->clear();
    QString error;
    const QStringList lines = LoadFormatPresets(Options().FormatFile, &error);
    if (!error.isEmpty())
        ReportError(error);
    const QDateTime now = clock().now();
    for (const QString &line : lines) {
        auto *item = new QTreeWidgetItem(lvcTemplates, {PresetDisplayText(line, now)});
        // The column shows the preset as it looks at this moment; the format line itself is kept
        // here. Applying and saving read this data, never the visible text.
        item->setData(0, Qt::UserRole, line);
    }
    updateButtons();
}

void TfraOptions8ex::updateButtons()
{
    const bool selected = !lvcTemplates->selectedItems().isEmpty();
    cmdLoad->setEnabled(selected);
    cmdDelete->setEnabled(selected);
}

void TfraOptions8ex::applySelected()
{
    const QList<QTreeWidgetItem *> selected = lvcTemplates->selectedItems();
    if (selected.isEmpty())
        return;
    // Written straight into the shared options, before accept() ends the dialog, so that the page
    // finds it when it reloads.
    Options().FormatString = selected.first()->data(0, Qt::UserRole).toString();
    accept();
}

void TfraOptions8ex::deleteSelected()
{
    // selectedItems() returns a separate list, so deleting the items while going through it does
    // no harm. Only the view changes; the file keeps its presets until save().
    qDeleteAll(lvcTemplates->selectedItems());
    cmdSave->setEnabled(true);
    updateButtons();
}

void TfraOptions8ex::save()
{
    QStringList lines;
    for (int i = 0; i < lvcTemplates->topLevelItemCount(); ++i)
        lines << lvcTemplates->topLevelItem(i)->data(0, Qt::UserRole).toString();
    QString error;
    // The file receives all remaining presets as one list. On failure the method returns with the
    // Save button still enabled, so the user can try again.
    if (!SaveFormatPresets(Options().FormatFile, lines, &error)) {
        ReportError(error);
        return;
    }
    cmdSave->setEnabled(false);
}

} // namespace zt
