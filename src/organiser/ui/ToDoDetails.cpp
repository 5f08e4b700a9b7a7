/*
 * Moves the values of one to-do entry between the form's widgets, a working copy and the shared
 * list. setNewMode() and setEditMode() fill m_values and call load(), which shows them; store()
 * reads the widgets back into m_values, and commit() copies those into the list and saves the
 * file. So store() has to run before commit(), or what was typed is missed. The list is changed
 * nowhere but in commit(), which finds the entry by m_id and not by a remembered position. The
 * drop-down menus just set the date and time fields.
 */
#include "organiser/ui/ToDoDetails.h"

#include "controls/ui/PlainTextField.h"
#include "core/DateTimeValue.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/ui/PlaceholderField.h"
#include "core/ui/WindowHelpers.h"
#include "organiser/ToDo.h"
#include "organiser/ToDoCalendar.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <functional>

namespace zt {

namespace {

const QString kNewText = QStringLiteral("...");
// An entry's RemindId is a position in this list, not a number of minutes: 2 stands for 15
// minutes. Reordering the values would change what existing entries show.
const char *const kMinutes[] = {"5", "10", "15", "20", "30", "45", "60"};
const char *const kWeekdays[]
    = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QDate today()
{
    return clock().now().date();
}

// Drops the milliseconds: 14:05:09.730 becomes 14:05:09.
QTime wholeSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

TfrmTavrelToDoDetails::TfrmTavrelToDoDetails(TMyToDoItems &items, const QString &fileName, QWidget *parent)
    : TEditorDialog("frmTavrelToDoDetails", QSize(360, 300), parent)
    , txtTodoDate(NamedControl<QDateEdit>(this, "txtTodoDate"))
    , txtTodoText(NamedControl<TPlainTextField>(this, "txtTodoText"))
    , chkComplete(NamedControl<QCheckBox>(this, "chkComplete", Lang("state", "Completed")))
    , chkRemindme(NamedControl<QCheckBox>(this, "chkRemindme", Lang("actions", "Remind")))
    , pRemind(NamedControl<QWidget>(this, "pRemind"))
    , cmbRemindID(NamedControl<QComboBox>(pRemind, "cmbRemindID"))
    , txtTodoTime(NamedControl<QTimeEdit>(pRemind, "txtTodoTime"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , pmDate(NamedControl<QMenu>(this, "pmDate"))
    , pmTime(NamedControl<QMenu>(this, "pmTime"))
    , m_items(items)
    , m_file(fileName)
{
    setWindowTitle(Lang("state", "Parameters"));
    setModal(true);
    const TDateTimeText formats;
    txtTodoDate->setCalendarPopup(true);
    txtTodoDate->setDisplayFormat(formats.dateFormat());
    txtTodoTime->setDisplayFormat(formats.timeFormat());
    // Made here and not in the initialiser list: members are initialised in the order of their
    // declaration, and the menus are declared after these buttons.
    cmdDateNow = MenuButton(this, "cmdDateNow", pmDate);
    cmdTimeNow = MenuButton(pRemind, "cmdTimeNow", pmTime);
    // The choices have to be in place before setNewMode() below, because load() checks the index
    // against their count.
    for (const char *m : kMinutes)
        cmbRemindID->addItem(QString::fromLatin1(m));
    buildMenus();

    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkComplete, &QCheckBox::toggled, this, &TfrmTavrelToDoDetails::updateStates);
    connect(chkRemindme, &QCheckBox::toggled, this, &TfrmTavrelToDoDetails::updateStates);
    applyOnEnter(txtTodoText);

    auto *dateLabel = new QLabel(Lang("datetime", "Date"), this);
    dateLabel->setBuddy(txtTodoDate);
    auto *textLabel = new QLabel(Lang("interface", "Content"), this);
    textLabel->setBuddy(txtTodoText);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(txtTodoDate, 1);
    dateRow->addWidget(cmdDateNow);

    auto *remind = new QHBoxLayout(pRemind);
    remind->setContentsMargins(0, 0, 0, 0);
    remind->addWidget(new QLabel(Lang("datetime", "Every"), pRemind));
    remind->addWidget(cmbRemindID);
    remind->addWidget(new QLabel(Lang("datetime", "Minutes"), pRemind));
    remind->addSpacing(8);
    remind->addWidget(new QLabel(Lang("datetime", "After"), pRemind));
    remind->addWidget(txtTodoTime, 1);
    remind->addWidget(cmdTimeNow);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(textLabel);
    layout->addWidget(txtTodoText, 1);
    layout->addWidget(chkComplete);
    layout->addWidget(chkRemindme);
    layout->addWidget(pRemind);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));

    // The text is what a person fills first; a new entry's "..." is typed over.
    SelectPlaceholderOnFocus(txtTodoText, kNewText);
    txtTodoText->setFocus();
    setNewMode(today());
}

TfrmTavrelToDoDetails::~TfrmTavrelToDoDetails() = default;

void TfrmTavrelToDoDetails::buildMenus()
{
    // Turns a date rule into a menu handler. today() is read at the click, so a dialog left open
    // past midnight still counts from the current day.
    auto setDate = [this](std::function<QDate(QDate)> when) {
        return [this, when] { txtTodoDate->setDate(when(today())); };
    };
    MenuItem(
        pmDate, QStringLiteral("mnuToday"), Lang("datetime", "Today"), setDate([](QDate t) { return t; }));
    MenuItem(pmDate, QStringLiteral("mnuTomorrow"), Lang("datetime", "Tomorrow"),
        setDate([](QDate t) { return t.addDays(1); }));
    QMenu *in = pmDate->addMenu(Lang("datetime", "In"));
    in->setObjectName(QStringLiteral("mnuIn"));
    // Starts at 2 because one day ahead is "Tomorrow" above. The handlers take n by value, as the
    // loop is long over when one runs.
    for (int n = 2; n <= 7; ++n)
        MenuItem(in, QStringLiteral("mnuIn%1").arg(n),
            QStringLiteral("%1 ").arg(n) + Lang("datetime", "Days"),
            setDate([n](QDate t) { return t.addDays(n); }));
    // Qt falls back to the last day of a shorter month: 31 January gives 28 or 29 February.
    MenuItem(in, QStringLiteral("mnuInMonth"), Lang("datetime", "Month"),
        setDate([](QDate t) { return t.addMonths(1); }));
    MenuItem(in, QStringLiteral("mnuInYear"), Lang("datetime", "Year"),
        setDate([](QDate t) { return t.addYears(1); }));
    QMenu *next = pmDate->addMenu(Lang("datetime", "Next"));
    next->setObjectName(QStringLiteral("mnuNext"));
    // Days count from 1 for Monday to 7 for Sunday, as in QDate, while kWeekdays starts at 0.
    for (int d = 1; d <= 7; ++d)
        MenuItem(next, QStringLiteral("mnuNext%1").arg(d), Lang("datetime", kWeekdays[d - 1]),
            setDate([d](QDate t) { return NextWeekday(t, d); }));

    MenuItem(pmTime, QStringLiteral("mnuCurrentTime"), Lang("datetime", "Current Time"),
        [this] { txtTodoTime->setTime(wholeSeconds(clock().now().time())); });
    // The 24 hours in two columns of twelve, 0 to 11 and 12 to 23.
    QMenu *at = pmTime->addMenu(Lang("datetime", "At"));
    at->setObjectName(QStringLiteral("mnuAt"));
    auto *grid = new QWidget; // the action below owns it
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(2, 2, 2, 2);
    cells->setSpacing(0);
    for (int h = 0; h < 24; ++h) {
        auto *hour = new QAction(QStringLiteral("%1:00").arg(h), at);
        hour->setObjectName(QStringLiteral("mnuAt%1").arg(h));
        // The buttons sit in a widget inside the menu, so a click on one does not close the menu
        // by itself; hiding pmTime does.
        connect(hour, &QAction::triggered, this, [this, h] {
            txtTodoTime->setTime(QTime(h, 0));
            pmTime->hide();
        });
        auto *button = new QToolButton(grid);
        button->setDefaultAction(hour);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Hour 15 lands in row 3 of the second column.
        cells->addWidget(button, h % 12, h / 12);
    }
    auto *hours = new QWidgetAction(at);
    hours->setDefaultWidget(grid);
    at->addAction(hours);
}

void TfrmTavrelToDoDetails::setNewMode(const QDate &day)
{
    m_new = true;
    m_id = -1;
    m_values = Values();
    m_values.date = day;
    m_values.time = wholeSeconds(clock().now().time());
    m_values.text = kNewText;
    load();
}

// Copies the entry into m_values, so edits stay in the dialog until commit(). With an unknown ID
// it returns before touching anything, and the dialog keeps its former mode and values.
bool TfrmTavrelToDoDetails::setEditMode(int id)
{
    const int position = m_items.IndexOfID(id);
    if (position < 0)
        return false;
    const TMyToDoItem &item = m_items.Items(position);
    m_new = false;
    m_id = id;
    m_values.date = item.day();
    m_values.time = item.alarmTime();
    m_values.done = item.Done;
    m_values.remind = item.RemindMe;
    m_values.remindId = item.RemindId;
    m_values.text = item.Text;
    load();
    return true;
}

void TfrmTavrelToDoDetails::load()
{
    txtTodoDate->setDate(m_values.date);
    txtTodoTime->setTime(m_values.time);
    txtTodoText->setText(m_values.text);
    chkComplete->setChecked(m_values.done);
    chkRemindme->setChecked(m_values.remind);
    // An index outside the choices, such as 9 when there are 7, shows the first one; store() then
    // takes over 0 in its place.
    const bool known = m_values.remindId >= 0 && m_values.remindId < cmbRemindID->count();
    cmbRemindID->setCurrentIndex(known ? m_values.remindId : 0);
    // Needed although the check boxes are connected to it: toggled() is not emitted when
    // setChecked() changes nothing.
    updateStates();
}

void TfrmTavrelToDoDetails::store()
{
    m_values.date = txtTodoDate->date();
    m_values.time = txtTodoTime->time();
    m_values.text = txtTodoText->text();
    m_values.done = chkComplete->isChecked();
    m_values.remind = chkRemindme->isChecked();
    m_values.remindId = cmbRemindID->currentIndex();
}

bool TfrmTavrelToDoDetails::commit()
{
    int position = m_items.IndexOfID(m_id);
    if (m_new && position < 0) {
        // The position below relies on Add() putting the new entry at the end of the list.
        TMyToDoItem &item = m_items.Add();
        position = m_items.Count() - 1;
        item.RootID = m_items.Count();
        item.Deleted = false;
        // A second Save after a failed file write changes this entry, not another new one.
        m_id = m_items.IDOf(position);
    }
    if (position >= 0) { // an entry removed meanwhile stays removed
        TMyToDoItem &item = m_items.Items(position);
        item.Date = EncodeDateTime(m_values.date);
        // The time goes with a fixed day and not the entry's own, so the day is kept in Date
        // alone.
        item.Time = EncodeDateTime(QDate(1899, 12, 30), m_values.time);
        item.Done = m_values.done;
        item.RemindMe = m_values.remind;
        item.RemindId = m_values.remindId;
        item.Text = m_values.text;
    }
    // A failed write is reported here, and the list in memory keeps the change.
    try {
        m_items.SaveToFile(m_file);
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), 4);
    }
    return true;
}

// Completing an entry locks its date and text, but the check box itself stays enabled so that it
// can be reopened. The hidden reminder controls keep their values, and store() still reads them.
void TfrmTavrelToDoDetails::updateStates()
{
    const bool done = chkComplete->isChecked();
    SetControlEnabled(txtTodoDate, !done);
    SetControlEnabled(txtTodoText, !done);
    cmdDateNow->setEnabled(!done);
    pRemind->setVisible(chkRemindme->isChecked() && !done);
}

} // namespace zt
