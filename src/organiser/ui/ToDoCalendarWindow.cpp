/*
 * Builds the calendar dialog: a month calendar with a mark count per day and four lines of day
 * statistics on the left, a filtered and sortable to-do list on the right. A date change in the
 * calendar runs calendarChanged(), which stores the day in CalendarDate() and hands it to the list
 * and the statistics. The rows carry record IDs, which are looked up again in the shared
 * TMyToDoItems before a record is used. Adding, editing and deleting emit listChanged(), which
 * repaints the calendar, while a tick changes its record in memory and reaches the file when
 * done() saves. m_filling tells the code's own changes of rows and check boxes from the user's.
 */
#include "organiser/ui/ToDoCalendarWindow.h"

#include "controls/ui/PanelWidget.h"
#include "core/DateTimeValue.h"
#include "core/Encodings.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/ToDo.h"
#include "organiser/ToDoCalendar.h"
#include "organiser/ui/QtCalendar.h"
#include "organiser/ui/ToDoDetails.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zt {

namespace {

// The order must match the header labels, the cells passed to AppendRow() and the column count of
// 3 given to lvcTodo. paintRow() also loops from ColName to ColDays, so a new column has to lie
// between them or move that bound.
enum Column { ColName, ColDate, ColDays };

constexpr int kHeaderHeight = 22;
const QColor kDoneText(0x80, 0x80, 0x80); // grey
const QColor kLaterText(0x00, 0x80, 0x00); // green
const QColor kEarlierText(0x80, 0x00, 0x00); // maroon

// Read from the clock at each call, so in a window left open past midnight "Today" goes to the new
// day.
QDate today()
{
    return clock().now().date();
}

PanelWidget *headerPanel(QWidget *parent, const char *name, const QString &caption)
{
    auto *h = NamedControl<PanelWidget>(parent, name);
    h->setFixedHeight(kHeaderHeight);
    h->panel().setPanelType(ptHeader);
    h->panel().setCaption(caption);
    return h;
}

QIcon alarmIcon()
{
    return ThemeIcon("appointment-soon", QLatin1Char('!'), QColor(0xc62828));
}

// The calendar's look in this window.
TQtCalendarColors windowColours()
{
    // These numbers hold blue in the high byte and red in the low one, the reverse of the QColor
    // arguments above: 0x800000 is navy here, and maroon is 0x000080.
    TQtCalendarColors c;
    c.BackColor = clBtnFace;
    c.TextColor = 0x800000; // navy
    c.TitleBackColor = clSystemBase | 0x0E; // highlight text
    c.TitleTextColor = clWindowText;
    c.MonthBackColor = clBtnFace;
    c.TrailingTextColor = clSystemBase | 0x10; // button shadow
    c.TodaysColor = clBtnFace;
    c.TodaysBorderColor = 0x000080; // maroon
    c.TodaysTextColor = 0x000080;
    c.SelectedBorderColor = clSystemBase | 0x0D; // highlight
    c.SelectedColor = clInfoBk;
    c.FlyByColor = 16744448;
    return c;
}

} // namespace

// ---- the to-do list ----

TfrmFrame5::TfrmFrame5(TMyToDoItems &items, const QString &fileName, QWidget *parent)
    : QWidget(parent)
    , pHeader(headerPanel(this, "pHeader", QString()))
    , pDate(NamedControl<PanelWidget>(this, "pDate"))
    , pSettings(NamedControl<QFrame>(this, "pSettings"))
    , chkShowAll(NamedControl<QCheckBox>(pSettings, "chkShowAll", Lang("calendar", "Show all to-do items")))
    , chkHideExpired(
          NamedControl<QCheckBox>(pSettings, "chkHideExpired", Lang("calendar", "Hide expired items")))
    , chkHideDone(NamedControl<QCheckBox>(pSettings, "chkHideDone", Lang("calendar", "Hide done items")))
    , chkHideIncoming(
          NamedControl<QCheckBox>(pSettings, "chkHideIncoming", Lang("calendar", "Hide incoming items")))
    , lvcTodo(NamedControl<QTableWidget>(this, "lvcTodo", 0, 3))
    , pFoot(NamedControl<QLabel>(this, "pFoot"))
    , m_items(items)
    , m_file(fileName)
    , m_day(today())
{
    setObjectName(QStringLiteral("frmFrame5"));
    // Adding and editing reach the details dialog through this function, so it can be replaced. An
    // ID of -1 asks for a new entry, and the result is true when the dialog was accepted.
    editToDo = [this](QWidget *parent, int id) { return runDialog(parent, id); };
    pHeader->panel().setCaption(
        Lang("calendar", "My Calendar") + QStringLiteral(" (") + TDateTimeText().formatDate(today()) + u')');
    pDate->setFixedHeight(kHeaderHeight);
    TFontSpec dateFont = pDate->panel().Font();
    dateFont.bold = true;
    pDate->panel().setFont(dateFont);

    cmdFresh = toolButton(
        "cmdFresh", Lang("actions", "Refresh"), ThemeIcon("view-refresh", QStyle::SP_BrowserReload));
    cmdAdd = toolButton(
        "cmdAdd", Lang("actions", "Add"), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen));
    cmdEdit = toolButton(
        "cmdEdit", Lang("actions", "Edit"), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView));
    cmdDelete
        = toolButton("cmdDelete", Lang("actions", "Delete"), ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    cmdAdvanced = toolButton("cmdAdvanced", Lang("actions", "Advanced"),
        ThemeIcon("configure", QStyle::SP_FileDialogContentsView));
    cmdAdvanced->setCheckable(true);

    pSettings->setFrameShape(QFrame::StyledPanel);
    auto *filters = new QVBoxLayout(pSettings);
    filters->setContentsMargins(6, 4, 6, 4);
    for (QCheckBox *c : {chkShowAll, chkHideExpired, chkHideDone, chkHideIncoming}) {
        filters->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &TfrmFrame5::filterToggled);
    }
    pSettings->hide();

    lvcTodo->setHorizontalHeaderLabels(
        {Lang("interface", "Name"), Lang("datetime", "Date"), Lang("datetime", "Days")});
    SetUpRecordList(lvcTodo);
    lvcTodo->setShowGrid(Options().GridLines);
    QHeaderView *header = lvcTodo->horizontalHeader();
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // The user's longest date and time, whatever the font.
    const TDateTimeText formats;
    const QString longest
        = formats.formatDate(QDate(2000, 12, 28)) + u' ' + formats.formatTime(QTime(23, 58, 58));
    lvcTodo->setColumnWidth(ColDate, fontMetrics().horizontalAdvance(longest) + 24);
    lvcTodo->setColumnWidth(
        ColDays, qMax(50, fontMetrics().horizontalAdvance(Lang("datetime", "Days")) + 24));
    pFoot->setFrameShape(QFrame::StyledPanel);
    pFoot->setMargin(2);

    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {cmdFresh, cmdAdd, cmdEdit, cmdDelete, cmdAdvanced})
        bar->addWidget(b);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pHeader);
    layout->addWidget(pDate);
    layout->addLayout(bar);
    layout->addWidget(pSettings);
    layout->addWidget(lvcTodo, 1);
    layout->addWidget(pFoot);

    connect(cmdFresh, &QToolButton::clicked, this, &TfrmFrame5::RefreshToDoList);
    connect(cmdAdd, &QToolButton::clicked, this, &TfrmFrame5::AddToDo);
    connect(cmdEdit, &QToolButton::clicked, this, &TfrmFrame5::EditToDo);
    connect(cmdDelete, &QToolButton::clicked, this, &TfrmFrame5::DeleteToDo);
    connect(cmdAdvanced, &QToolButton::clicked, this, &TfrmFrame5::ToggleSettings);
    connect(lvcTodo, &QTableWidget::cellDoubleClicked, this, [this] { EditToDo(); });
    // itemChanged comes for any change of a cell, its font, icon and colour included, not just for
    // a tick. rowTicked() therefore has to sort out the rest.
    connect(lvcTodo, &QTableWidget::itemChanged, this, &TfrmFrame5::rowTicked);
    connect(lvcTodo, &QTableWidget::itemSelectionChanged, this, &TfrmFrame5::updateButtons);
    connect(lvcTodo, &QTableWidget::cellClicked, this,
        [this] { pFoot->setText(QStringLiteral("Items %1 ").arg(lvcTodo->rowCount())); });
    connect(header, &QHeaderView::sectionClicked, this, &TfrmFrame5::sortByColumn);

    // The check boxes show the settings; their toggles while loading are no choice.
    const TToDoFilters f = TToDoFilters::fromOptions();
    // The boxes are connected already. Without the flag, the first one to change would run
    // filterToggled() and overwrite the options from boxes that are not loaded yet.
    m_filling = true;
    chkShowAll->setChecked(f.showAll);
    chkHideExpired->setChecked(f.hideExpired);
    chkHideDone->setChecked(f.hideDone);
    chkHideIncoming->setChecked(f.hideIncoming);
    m_filling = false;
    // Only the date bar is filled here. The rows come with the first setCalendarDate() or refresh;
    // in the dialog, calendarChanged() brings it about at the end of the constructor.
    updateDateBar();
}

TfrmFrame5::~TfrmFrame5() = default;

QToolButton *TfrmFrame5::toolButton(const char *name, const QString &caption, const QIcon &icon)
{
    return CommandButton(this, name, caption, icon);
}

// A negative ID opens the dialog for a new entry, given the day shown when SHOWALL is set and
// today otherwise. With the calendar on 5 March and SHOWALL off, the new entry gets today's date,
// not 5 March. When setEditMode() refuses the ID, the result is false and no dialog appears.
bool TfrmFrame5::runDialog(QWidget *parent, int id)
{
    TfrmTavrelToDoDetails dialog(m_items, m_file, parent);
    if (id < 0)
        dialog.setNewMode(Options().SHOWALL ? m_day : today());
    else if (!dialog.setEditMode(id))
        return false;
    return dialog.exec() == QDialog::Accepted;
}

// The day is stored first because both calls after it read m_day: the caption, and the filter with
// its day differences.
void TfrmFrame5::setCalendarDate(const QDate &day)
{
    m_day = day;
    updateDateBar();
    RefreshToDoList();
}

void TfrmFrame5::updateDateBar()
{
    pDate->panel().setCaption(QLocale().toString(m_day, QStringLiteral("dd MMMM yyyy")));
}

int TfrmFrame5::SelectedToDoID() const
{
    return SelectedRecordID(lvcTodo);
}

// Collects the IDs of the entries to list, in the collection's order, and lets fillRows() make the
// rows; an order chosen by a column click lasts until this runs. The filters come from the
// options, not from the check boxes, so a changed box must be stored there first. Entries marked
// Deleted are left out whatever the filters say.
void TfrmFrame5::RefreshToDoList()
{
    const TToDoFilters filters = TToDoFilters::fromOptions();
    std::vector<int> ids;
    for (int p = 0; p < m_items.Count(); ++p) {
        const TMyToDoItem &item = m_items.Items(p);
        if (!item.Deleted && ToDoListed(item, m_day, filters))
            ids.push_back(m_items.IDOf(p));
    }
    fillRows(ids, SelectedToDoID());
}

// Rebuilds the table from scratch in the order of the IDs given, which is how both a refresh and a
// sort reach the screen. IDs whose record is gone are skipped. The row of selectId is selected
// again if it is still listed; otherwise nothing is selected, and updateButtons() turns "Edit" and
// "Delete" off.
void TfrmFrame5::fillRows(const std::vector<int> &ids, int selectId)
{
    const TDateTimeText formats;
    m_filling = true;
    lvcTodo->clearSelection();
    lvcTodo->setRowCount(0);
    int selectRow = -1;
    for (const int id : ids) {
        const int position = m_items.IndexOfID(id);
        if (position < 0)
            continue;
        const TMyToDoItem &item = m_items.Items(position);
        QTableWidgetItem *date
            = TextCell(formats.formatDate(item.day()) + u' ' + formats.formatTime(item.alarmTime()));
        // sortByColumn() compares this number, not the text shown. As text, "02.01.2025" would
        // come before "15.12.2024".
        date->setData(Qt::UserRole, EncodeDateTime(item.day(), item.alarmTime()));
        const qint64 days = ToDoDayDifference(item, m_day);
        QTableWidgetItem *difference = TextCell(QString::number(days));
        // Kept as a number for sorting as well: as text, "10" would come before "9".
        difference->setData(Qt::UserRole, days);
        difference->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The name cell carries the record's ID in its user role, where rowTicked() and
        // sortByColumn() read it back. In the other two columns the same role holds the sort
        // value.
        const int row = AppendRow(lvcTodo, {RecordCell(ListedText(item.Text), id), date, difference});
        paintRow(row, item);
        if (id == selectId)
            selectRow = row;
    }
    if (selectRow >= 0)
        lvcTodo->selectRow(selectRow);
    m_filling = false;
    pFoot->setText(TotalText(lvcTodo->rowCount()));
    updateButtons();
}

void TfrmFrame5::paintRow(int row, const TMyToDoItem &item)
{
    // The old value is put back at the end rather than false, because fillRows() calls this for
    // each row with the flag already set. Clearing it here would make the cells of the next row
    // look like ticks.
    const bool filling = m_filling;
    m_filling = true; // the looks of a row are no tick
    QTableWidgetItem *name = lvcTodo->item(row, ColName);
    name->setCheckState(item.Done ? Qt::Checked : Qt::Unchecked);
    // The alarm icon marks entries that still have a reminder to come, so ticking an entry as done
    // removes it.
    name->setIcon(item.RemindMe && !item.Done ? alarmIcon() : QIcon());
    QBrush brush;
    if (item.Done)
        brush = QBrush(kDoneText);
    // The day's tone replaces the grey of a done entry. A done entry that is Later is green and
    // one that is Earlier is maroon, both struck out; grey remains for done entries of the same
    // day.
    switch (ToDoToneOf(item, m_day)) {
    case TToDoTone::Later:
        brush = QBrush(kLaterText);
        break;
    case TToDoTone::Earlier:
        brush = QBrush(kEarlierText);
        break;
    case TToDoTone::SameDay:
        break;
    }
    for (int column = ColName; column <= ColDays; ++column) {
        QTableWidgetItem *cell = lvcTodo->item(row, column);
        QFont f = lvcTodo->font();
        // Set for both states, so that removing a tick takes the strike-out away again.
        f.setStrikeOut(item.Done);
        cell->setFont(f);
        cell->setForeground(brush);
    }
    m_filling = filling;
}

// Takes over a tick the user made. The record is found by the ID in the cell, since row numbers
// change with sorting and filtering. Only this row is repainted: with "Hide done items" on, an
// entry just ticked stays in view until the next refresh.
void TfrmFrame5::rowTicked(QTableWidgetItem *cell)
{
    if (m_filling || cell->column() != ColName)
        return;
    const int position = m_items.IndexOfID(cell->data(Qt::UserRole).toInt());
    if (position < 0)
        return;
    // In memory at once; the file follows when the window closes.
    TMyToDoItem &item = m_items.Items(position);
    item.Done = cell->checkState() == Qt::Checked;
    paintRow(cell->row(), item);
}

void TfrmFrame5::filterToggled()
{
    if (m_filling)
        return;
    TToDoFilters f;
    f.showAll = chkShowAll->isChecked();
    f.hideExpired = chkHideExpired->isChecked();
    f.hideDone = chkHideDone->isChecked();
    f.hideIncoming = chkHideIncoming->isChecked();
    // Must come before the refresh, which reads the filters back from the options. The settings
    // themselves are saved later, when ToggleSettings() hides the panel.
    f.toOptions();
    RefreshToDoList();
}

void TfrmFrame5::ToggleSettings()
{
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // the window around it is not shown.
    const bool show = pSettings->isHidden();
    pSettings->setVisible(show);
    // The button is checkable and has already flipped itself on the click. Setting it from the
    // panel keeps the two in step when this is called in another way.
    cmdAdvanced->setChecked(show);
    if (show)
        return;
    // Runs on hiding only, so several filter changes cost one save. If it fails, the error is
    // reported and the new filters still hold in memory.
    try {
        SaveSettings();
    } catch (const Error &e) {
        ReportError(e.message());
    }
}

void TfrmFrame5::updateButtons()
{
    const bool selected = SelectedToDoID() >= 0;
    cmdEdit->setEnabled(selected);
    cmdDelete->setEnabled(selected);
}

// The list is refreshed after a cancelled dialog too, but listChanged() goes out only for an
// accepted one.
void TfrmFrame5::AddToDo()
{
    if (editToDo && editToDo(this, -1))
        Q_EMIT listChanged();
    RefreshToDoList();
}

void TfrmFrame5::EditToDo()
{
    const int id = SelectedToDoID();
    // A row can outlast its record until the next refresh, so the ID is checked against the
    // collection before the dialog opens.
    if (m_items.IndexOfID(id) < 0 || !editToDo)
        return;
    if (editToDo(this, id))
        Q_EMIT listChanged();
    RefreshToDoList();
}

void TfrmFrame5::DeleteToDo()
{
    const int id = SelectedToDoID();
    if (id < 0)
        return;
    if (!DeleteConfirmed(this))
        return;
    // The position is looked up only after the question is answered. One taken earlier could point
    // to another entry if the list changed in the meantime.
    const int position = m_items.IndexOfID(id);
    if (position < 0)
        return;
    m_items.Remove(position);
    try {
        // A deletion is written at once, unlike a tick. If the save fails, the entry stays removed
        // in memory and the save at closing tries again.
        m_items.SaveToFile(m_file);
    } catch (const Error &e) {
        ReportError(e.message());
    }
    Q_EMIT listChanged();
    RefreshToDoList();
}

// Sorts the rows now listed, not the records. Each row gives its ID, the cell's text and, outside
// the name column, the number in its user role; the sorted IDs then go back through fillRows(),
// which keeps the selection.
void TfrmFrame5::sortByColumn(int column)
{
    // Comes first because the click updates the flag that sets the direction below.
    m_sort.click(column);
    std::vector<TListRow> rows;
    for (int row = 0; row < lvcTodo->rowCount(); ++row) {
        const QTableWidgetItem *cell = lvcTodo->item(row, column);
        rows.push_back({lvcTodo->item(row, ColName)->data(Qt::UserRole).toInt(), cell->text(),
            column == ColName ? 0.0 : cell->data(Qt::UserRole).toDouble()});
    }
    // The flag is the descending order.
    const bool ascending = !m_sort.flag;
    const std::vector<int> ids = SortedIDs(std::move(rows), column != ColName, ascending);
    ShowSortIndicator(lvcTodo, column, ascending);
    fillRows(ids, SelectedToDoID());
}

// ---- the window ----

TfrmTavrelCalendar::TfrmTavrelCalendar(QWidget *parent)
    : TfrmTavrelCalendar(MyToDoItems(), Options().ToDoFile, parent)
{
}

// The window and its list work on the same collection and file. The collection is held by
// reference, so it must outlive the window.
TfrmTavrelCalendar::TfrmTavrelCalendar(TMyToDoItems &items, const QString &fileName, QWidget *parent)
    : QDialog(parent)
    , pHeader(headerPanel(this, "pHeader", Lang("calendar", "My Calendar")))
    , cmdFresh(CommandButton(
          this, "cmdFresh", Lang("actions", "Refresh"), ThemeIcon("view-refresh", QStyle::SP_BrowserReload)))
    , cmdToday(CommandButton(this, "cmdToday", Lang("datetime", "Today"),
          ThemeIcon("go-jump-today", QLatin1Char('T'), QColor(0x1565c0))))
    , cmdClose(CommandButton(this, "cmdClose", Lang("actions", "Close"),
          ThemeIcon("window-close", QStyle::SP_DialogCloseButton)))
    , calendar(NamedControl<TQtCalendar>(this, "QtCalendar"))
    , lvcStat(NamedControl<QTreeWidget>(this, "lvcStat"))
    , frame5(new TfrmFrame5(items, fileName, this))
    , m_items(items)
    , m_file(fileName)
{
    setObjectName(QStringLiteral("frmTavrelCalendar"));
    setWindowTitle(Lang("calendar", "My Calendar"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(720, 460);

    calendar->setStartOfWeek(Qt::Sunday);
    calendar->setColors(windowColours());
    calendar->setOptions(coViewChange | coJumpOnTrailing | coTrailingDays | coHeading | coFocusRect
        | coCellFrames | coNavButtons | coTitle);
    // The count is taken from the collection whenever the calendar asks for it. That is why a
    // plain repaint on listChanged() is enough to bring the marks up to date.
    calendar->dayMarks = [this](const QDate &d) { return m_items.CountOnDate(d.year(), d.month(), d.day()); };

    lvcStat->setColumnCount(2);
    lvcStat->setHeaderHidden(true);
    lvcStat->setRootIsDecorated(false);
    lvcStat->setUniformRowHeights(true);
    lvcStat->setSelectionMode(QAbstractItemView::NoSelection);
    lvcStat->setFocusPolicy(Qt::NoFocus);
    lvcStat->header()->setStretchLastSection(false);
    lvcStat->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvcStat->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // One row per icon. RefreshStatistics() fills these rows by index, so DayStatistics() must not
    // return more lines than there are icons here.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView};
    for (const QStyle::StandardPixmap icon : icons) {
        auto *row = new QTreeWidgetItem(lvcStat);
        row->setIcon(0, style()->standardIcon(icon));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Needs the rows to exist, since the size hint of a missing row is -1. With rows of 20 pixels
    // and a frame of 1, the height is 80 + 2 + 4 = 86.
    lvcStat->setFixedHeight(lvcStat->sizeHintForRow(0) * 4 + 2 * lvcStat->frameWidth() + 4);

    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {cmdFresh, cmdToday, cmdClose})
        bar->addWidget(b);
    bar->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(bar);
    left->addWidget(calendar, 1);
    left->addWidget(lvcStat);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 0);
    body->addWidget(frame5, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pHeader);
    layout->addLayout(body, 1);

    connect(calendar, &TQtCalendar::OnChange, this, &TfrmTavrelCalendar::calendarChanged);
    connect(frame5, &TfrmFrame5::listChanged, calendar, qOverload<>(&QWidget::update));
    connect(cmdToday, &QToolButton::clicked, this, &TfrmTavrelCalendar::GoToday);
    connect(cmdClose, &QToolButton::clicked, this, &QDialog::accept);

    // Opening shows today.
    calendar->setDate(today());
    // Called directly as well, so the list and the statistics are filled even if setDate() found
    // the date unchanged and sent no signal. A second run only fills them again.
    calendarChanged();
    calendar->setFocus();
}

TfrmTavrelCalendar::~TfrmTavrelCalendar() = default;

void TfrmTavrelCalendar::calendarChanged()
{
    // Stored before the rest because the statistics read the day from CalendarDate(), not from the
    // calendar control.
    CalendarDate() = calendar->date();
    frame5->setCalendarDate(CalendarDate());
    RefreshStatistics();
}

void TfrmTavrelCalendar::RefreshStatistics()
{
    const auto rows = DayStatistics(CalendarDate());
    for (int i = 0; i < int(rows.size()); ++i) {
        QTreeWidgetItem *row = lvcStat->topLevelItem(i);
        row->setText(0, Lang("datetime", rows[size_t(i)].caption));
        row->setText(1, QString::number(rows[size_t(i)].value));
    }
}

void TfrmTavrelCalendar::GoToday()
{
    // The list and the statistics follow through the calendar's OnChange signal.
    calendar->setDate(today());
}

// Return, Enter and Escape all close the window as accepted. Escape therefore discards nothing:
// changes are already in the collection, and done() saves them.
void TfrmTavrelCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Accepting, rejecting and closing a visible dialog all end here, which makes it the one place for
// the closing save. save() reports an Error instead of passing it on, so the window closes even
// when the file could not be written.
void TfrmTavrelCalendar::done(int result)
{
    save();
    QDialog::done(result);
}

void TfrmTavrelCalendar::save()
{
    try {
        m_items.SaveToFile(m_file);
    } catch (const Error &e) {
        ReportError(e.message());
    }
}

} // namespace zt
