/*
 * Builds the dialog that edits one event, fills it from the event and writes it back. The
 * constructor creates the pages, connects the inputs and ends in new mode; setEditMode() then
 * switches to an existing event. Loading keeps two snapshots, m_loaded with the event's raw values
 * and m_shown with what the controls made of them, and StoreEditorIntoEvent() uses both to leave
 * untouched values unchanged. The same function feeds the "Next run" line, on a scratch copy, and
 * store(), on the real event. store() has to run before commit(), which reads m_lost and saves the
 * file; m_filling mutes the recalculation while controls are being set.
 */
#include "scheduler/ui/EventDetails.h"

#include "core/DateTimeValue.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/PlaceholderField.h"
#include "core/ui/WindowHelpers.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/SoundPlayer.h"
#include "scheduler/ActionParams.h"
#include "scheduler/MyEvents.h"
#include "scheduler/ui/ActionFrames.h"
#include "scheduler/ui/TextEditDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace zt {

namespace {

// Indexes 0 to 9 are valid actions; LoadEventIntoEditor() shows any other number as no selection.
constexpr int kActionCount = 10;
constexpr int kFramedActions = 9; // action 9 has no parameters
constexpr int kScheduleCount = 7;
// A new event's name and message until the person types their own.
const QString kNewPlaceholder = QStringLiteral("{new}");

// Each step divides 60, and each hour step below divides 24. scheduleInputs() turns the chosen
// text into a number, so the entries must stay plain digits.
const char *const kMinuteSteps[] = {"1", "2", "3", "4", "5", "6", "10", "12", "15", "20", "30"};
const char *const kHourSteps[] = {"1", "2", "3", "4", "6", "8", "12"};
// Monday comes first: index d stands for weekday d + 1 in the check boxes, the weekday list and
// the "Next" menus. The names also serve as keys for Lang().
const char *const kWeekdays[]
    = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// The position in this list is what is stored as WindowsBeepType and passed to systemSound(), so
// the order must not change.
const char *const kSystemSounds[]
    = {"System Default", "System Asterisk", "System Exclamation", "System Hand", "System Question"};

QDate today()
{
    return clock().now().date();
}

// Drops the milliseconds, 14:30:05.750 becoming 14:30:05, because the time fields show whole
// seconds and a hidden remainder would upset comparisons. An invalid time stays invalid.
QTime wholeSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// A date field with its calendar, showing the year in full as the events file does.
QDateEdit *dateField(QWidget *parent, const char *name)
{
    auto *edit = NamedControl<QDateEdit>(parent, name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(TDateTimeText().dateFormat());
    return edit;
}

// Clearing and refilling emits index changes, so setDefaults() calls this with m_filling set. With
// no items the selection stays at -1.
void fillList(QComboBox *list, const QStringList &items)
{
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(0);
}

// The array length is deduced, so a list can grow without a count to keep in step.
template<size_t N> QStringList latin1List(const char *const (&items)[N])
{
    QStringList list;
    for (const char *s : items)
        list << QString::fromLatin1(s);
    return list;
}

// Qt orders focus by pairs, so each widget is linked to the one before it; the first and last are
// not linked to anything here.
void chainTabs(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// The value to write back: the event's own while the control still shows what it showed.
template<class T, class U> T kept(const U &shown, const U &now, const T &original, const T &fromControl)
{
    // An event with a run limit of 0 shows 1, the lowest value of edTimes. Left at 1 it is stored
    // as 0 again; changed to 5 it is stored as 5. Typing 1 anew counts as untouched.
    return shown == now ? original : fromControl;
}

} // namespace

// A negative eventId opens the editor on a new event, the mode its constructor leaves it in. An ID
// that no longer exists is reported and the dialog is not opened. The result is true only when the
// dialog was accepted.
bool RunEventEditor(QWidget *parent, int eventId)
{
    TfrmTavrelEventDetails editor(MyEvents(), Options().EventsFile, parent);
    if (eventId >= 0) {
        try {
            editor.setEditMode(eventId);
        } catch (const Error &e) {
            ReportError(e.message());
            return false;
        }
    }
    return editor.exec() == QDialog::Accepted;
}

// Keeps a reference to events, which must outlive the dialog. The order matters: the pages come
// first, since the menus, connections and tab chains use their controls, and setNewMode() comes
// last, since it writes to all of that.
TfrmTavrelEventDetails::TfrmTavrelEventDetails(TMyEvents &events, const QString &eventsFile, QWidget *parent)
    : TEditorDialog("frmTavrelEventDetails", QSize(500, 520), parent)
    , m_events(events)
    , m_file(eventsFile)
{
    setWindowTitle(Lang("events", "Events"));
    setModal(true);

    txtEventName = NamedControl<QLineEdit>(this, "txtEventName");
    chkActive = NamedControl<QCheckBox>(this, "chkActive", Lang("state", "Active"));
    chkDelAfter = NamedControl<QCheckBox>(this, "chkDelAfter", QStringLiteral("Inactive when done"));
    pcEvent = NamedControl<QTabWidget>(this, "pcEvent");
    pcEvent->addTab(schedulePage(), Lang("events", "Schedule"));
    pcEvent->addTab(intervalPage(), QStringLiteral("Interval"));
    pcEvent->addTab(actionPage(), Lang("events", "Action"));
    pcEvent->addTab(soundPage(), Lang("interface", "Sound"));
    mInfo = NamedControl<QPlainTextEdit>(this, "mInfo");
    mInfo->setReadOnly(true);
    mInfo->setEnabled(false);
    mInfo->setFixedHeight(mInfo->fontMetrics().lineSpacing() * 3 + 12);
    lbNextRun = NamedControl<QLabel>(this, "lbNextRun");
    lbNextRun->setWordWrap(true);
    cmdSave = NamedControl<QPushButton>(this, "cmdSave", QStringLiteral("&") + Lang("actions", "Apply"));
    cmdClose = NamedControl<QPushButton>(this, "cmdClose", QStringLiteral("&Cancel"));
    buildMenus();

    auto *nameLabel = new QLabel(Lang("events", "Event Name"), this);
    nameLabel->setBuddy(txtEventName);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkActive);
    flags->addWidget(chkDelAfter);
    flags->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(txtEventName);
    layout->addLayout(flags);
    layout->addWidget(pcEvent, 1);
    layout->addWidget(lbNextRun);
    layout->addWidget(mInfo);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));

    // Enter applies wherever the focus is, also on another button (Space presses that one).
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // Set after the loop, which takes the automatic default from every button, including those
    // inside the pages and action frames.
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Finds the memos inside the action frames too, so it has to come after the pages are built.
    // eventFilter() then sees their keys first.
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        memo->installEventFilter(this);

    // rbStartSched is enough for the start choice: it shares an exclusive group with rbStartProg,
    // so one cannot change without the other.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> {chkActive, rbStartSched, chkDeadline,
             rbAfterTime, rbAfterDate, cSpeakerBeep, cWindowsBeep, cWindowsFile})
        connect(b, &QAbstractButton::toggled, this, &TfrmTavrelEventDetails::updateStates);
    connect(EventActIndex, &QComboBox::currentIndexChanged, this, &TfrmTavrelEventDetails::updateStates);
    // Connected before onceMoved, and Qt calls slots in the order of connection: the rows for the
    // new type are shown first, then the begin is adjusted and the next run worked out again.
    connect(EventSchIndex, &QComboBox::currentIndexChanged, this, &TfrmTavrelEventDetails::updateStates);
    // Every input of the schedule counts for the next run; the toggles above reach it through
    // updateStates.
    const auto next = [this] { updateNextRun(); };
    for (QCheckBox *box : chkD)
        connect(box, &QAbstractButton::toggled, this, next);
    for (QDateEdit *date : {edDate, edDates})
        connect(date, &QDateEdit::dateChanged, this, next);
    connect(edTime, &QTimeEdit::timeChanged, this, next);
    for (QSpinBox *spin : {edTimes, cMinuteSpin, cMonthSpin})
        connect(spin, &QSpinBox::valueChanged, this, next);
    for (QComboBox *list : {cMinute, cHours, cDays})
        connect(list, &QComboBox::currentIndexChanged, this, next);
    // The begin is moved first, so that the next run is worked out from the corrected value.
    const auto onceMoved = [this] {
        beginNoLaterThanOnce();
        updateNextRun();
    };
    connect(cDate, &QDateEdit::dateChanged, this, onceMoved);
    connect(cTime, &QTimeEdit::timeChanged, this, onceMoved);
    // Choosing the "once" type can by itself put the begin after the chosen moment, without the
    // date or time being touched.
    connect(EventSchIndex, &QComboBox::currentIndexChanged, this, onceMoved);

    setTabOrders();
    // The name is what a person fills first; a new event's "{new}" is typed over.
    SelectPlaceholderOnFocus(txtEventName, kNewPlaceholder);
    SelectPlaceholderOnFocus(fraFE3->x2p1, kNewPlaceholder);
    txtEventName->setFocus();
    // Leaves a complete, usable state even when no setEditMode() follows.
    setNewMode();
}

TfrmTavrelEventDetails::~TfrmTavrelEventDetails() = default;

// Creates the controls for begin, end and lateness. Their enabled state is left to updateStates(),
// their values to setDefaults() and LoadEventIntoEditor().
QWidget *TfrmTavrelEventDetails::schedulePage()
{
    auto *page = new QWidget(this);
    rbStartProg = NamedControl<QRadioButton>(page, "rbStartProg", QStringLiteral("When programm start"));
    rbStartSched = NamedControl<QRadioButton>(page, "rbStartSched", Lang("actions", "Use schedule"));
    auto *start = new QButtonGroup(page);
    start->addButton(rbStartProg);
    start->addButton(rbStartSched);

    pnBegin = NamedControl<QGroupBox>(page, "pnBegin", QStringLiteral("Begin"));
    // The menus are created empty because MenuButton() needs them; buildMenus() fills them once
    // the date and time fields exist.
    pmDate = NamedControl<QMenu>(this, "pmDate");
    pmTime = NamedControl<QMenu>(this, "pmTime");
    pmDates = NamedControl<QMenu>(this, "pmDates");
    edDate = dateField(pnBegin, "edDate");
    cmdDateMenu = MenuButton(pnBegin, "cmdDateMenu", pmDate);
    edTime = NamedControl<QTimeEdit>(pnBegin, "edTime");
    edTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cmdTimeMenu = MenuButton(pnBegin, "cmdTimeMenu", pmTime);
    auto *begin = new QHBoxLayout(pnBegin);
    begin->addWidget(edDate, 1);
    begin->addWidget(cmdDateMenu);
    begin->addSpacing(12);
    begin->addWidget(edTime, 1);
    begin->addWidget(cmdTimeMenu);

    chkDeadline = NamedControl<QCheckBox>(page, "chkDeadline", Lang("state", "Deadline"));
    pnEnd = NamedControl<QGroupBox>(page, "pnEnd");
    // rbAfterTime and rbAfterDate exclude each other through their common parent pnEnd, Qt's
    // default for radio buttons, and so stay independent of the start pair on the page.
    rbAfterTime = NamedControl<QRadioButton>(pnEnd, "rbAfterTime", Lang("datetime", "After"));
    edTimes = NamedControl<QSpinBox>(pnEnd, "edTimes");
    // Values outside the range are clamped when shown, so StoreEditorIntoEvent() compares with the
    // clamped value and not with the event's own.
    edTimes->setRange(1, 100000);
    edTimes->setValue(10);
    rbAfterDate = NamedControl<QRadioButton>(pnEnd, "rbAfterDate", QStringLiteral("End date"));
    edDates = dateField(pnEnd, "edDates");
    cmdDatesMenu = MenuButton(pnEnd, "cmdDatesMenu", pmDates);
    auto *end = new QGridLayout(pnEnd);
    end->addWidget(rbAfterTime, 0, 0);
    end->addWidget(edTimes, 0, 1);
    end->addWidget(new QLabel(Lang("datetime", "Times").toLower(), pnEnd), 0, 2, 1, 2);
    end->addWidget(rbAfterDate, 1, 0);
    end->addWidget(edDates, 1, 1, 1, 2);
    end->addWidget(cmdDatesMenu, 1, 3);
    end->setColumnStretch(4, 1);

    edLateMinutes = NamedControl<QSpinBox>(page, "edLateMinutes");
    edLateMinutes->setRange(0, kMaxLateMinutes);
    edLateMinutes->setToolTip(
        QStringLiteral("When the reminder fell due while the computer slept or the program was not running"));
    auto *late = new QHBoxLayout;
    auto *lateLabel = new QLabel(QStringLiteral("If missed, run up to"), page);
    lateLabel->setBuddy(edLateMinutes);
    late->addWidget(lateLabel);
    late->addWidget(edLateMinutes);
    late->addWidget(new QLabel(QStringLiteral("minutes late"), page));
    late->addStretch();

    auto *l = new QVBoxLayout(page);
    l->addWidget(rbStartProg);
    l->addWidget(rbStartSched);
    l->addWidget(pnBegin);
    l->addWidget(chkDeadline);
    l->addWidget(pnEnd);
    l->addLayout(late);
    l->addStretch();
    return page;
}

// Holds the inputs of all schedule types in one grid, and updateStates() shows the rows that
// belong to the chosen type. The hidden ones keep their values, so switching the type back and
// forth loses nothing.
QWidget *TfrmTavrelEventDetails::intervalPage()
{
    auto *page = new QWidget(this);
    EventSchIndex = NamedControl<QComboBox>(page, "EventSchIndex");
    pnDetails = NamedControl<QWidget>(page, "pnDetails");
    auto *p = pnDetails;
    cTime = NamedControl<QTimeEdit>(p, "cTime");
    cTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cDate = dateField(p, "cDate");
    cMinute = NamedControl<QComboBox>(p, "cMinute");
    cMinute->addItems(latin1List(kMinuteSteps));
    cMinuteSpin = NamedControl<QSpinBox>(p, "cMinuteSpin");
    cMinuteSpin->setRange(0, 59);
    cHours = NamedControl<QComboBox>(p, "cHours");
    cHours->addItems(latin1List(kHourSteps));
    // chkD[0] is Monday and is named chkD1. The temporary byte array lives until the whole
    // statement ends, so the name pointer is valid during the call.
    for (int d = 0; d < 7; ++d)
        chkD[size_t(d)] = NamedControl<QCheckBox>(
            p, QStringLiteral("chkD%1").arg(d + 1).toLatin1().constData(), Lang("datetime", kWeekdays[d]));
    cDays = NamedControl<QComboBox>(p, "cDays");
    for (const char *day : kWeekdays)
        cDays->addItem(Lang("datetime", day));
    cMonthSpin = NamedControl<QSpinBox>(p, "cMonthSpin");
    cMonthSpin->setRange(0, 31);
    cMonthSpin->setValue(1);

    // Labels in front of a field get it as buddy; unit labels behind one, such as lbMinutes, pass
    // nullptr.
    auto named = [p](const char *name, const QString &text, QWidget *buddy) {
        auto *l = NamedControl<QLabel>(p, name, text);
        l->setBuddy(buddy);
        return l;
    };
    lbAt = named("lbAt", Lang("datetime", "At"), cTime);
    lbOn = named("lbOn", Lang("datetime", "On"), cDate);
    lbEvery = named("lbEvery", Lang("datetime", "Every"), cMinute);
    lbMinutes = named("lbMinutes", Lang("datetime", "Minutes"), nullptr);
    lbMinuteOfHour = named("lbMinuteOfHour", Lang("datetime", "Minutes"), cMinuteSpin);
    lbEveryHours = named("lbEveryHours", Lang("datetime", "Every"), cHours);
    lbHours = named("lbHours", Lang("datetime", "Hours"), nullptr);
    lbDaysOfWeek = named("lbDaysOfWeek", QStringLiteral("Days of Week"), chkD[0]);
    lbWeekday = named("lbWeekday", Lang("datetime", "On"), cDays);
    lbDayOfMonth = named("lbDayOfMonth", Lang("datetime", "Day Of Month"), cMonthSpin);

    auto *days = new QGridLayout;
    // Fills by columns of three: Friday, d = 4, lands in row 1 of column 1, and Sunday stands
    // alone in column 2.
    for (int d = 0; d < 7; ++d)
        days->addWidget(chkD[size_t(d)], d % 3, d / 3);
    auto *g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(lbAt, 0, 0);
    g->addWidget(cTime, 0, 1);
    g->addWidget(lbOn, 1, 0);
    g->addWidget(cDate, 1, 1);
    g->addWidget(lbEvery, 2, 0);
    g->addWidget(cMinute, 2, 1);
    g->addWidget(lbMinutes, 2, 2);
    g->addWidget(lbMinuteOfHour, 3, 0);
    g->addWidget(cMinuteSpin, 3, 1);
    g->addWidget(lbEveryHours, 4, 0);
    g->addWidget(cHours, 4, 1);
    g->addWidget(lbHours, 4, 2);
    g->addWidget(lbDaysOfWeek, 5, 0, Qt::AlignTop);
    g->addLayout(days, 5, 1, 1, 3);
    g->addWidget(lbWeekday, 6, 0);
    g->addWidget(cDays, 6, 1);
    g->addWidget(lbDayOfMonth, 7, 0);
    g->addWidget(cMonthSpin, 7, 1);
    g->setColumnStretch(3, 1);

    auto *l = new QVBoxLayout(page);
    l->addWidget(EventSchIndex);
    l->addWidget(pnDetails);
    l->addStretch();
    return page;
}

// Stacks one frame per action and lets the action's index choose the page, without a table in
// between.
QWidget *TfrmTavrelEventDetails::actionPage()
{
    auto *page = new QWidget(this);
    EventActIndex = NamedControl<QComboBox>(page, "EventActIndex");
    EventActIndex->setMaxVisibleItems(16);
    pnAction = NamedControl<QStackedWidget>(page, "pnAction");
    fraFE1 = new TfraTavrelFE1(pnAction);
    fraFE2 = new TfraTavrelFE2(pnAction);
    fraFE3 = new TfraTavrelFE3(pnAction);
    fraFE4 = new TfraTavrelFE4(pnAction);
    fraFE5 = new TfraTavrelFE5(pnAction);
    fraFE6 = new TfraTavrelFE6(pnAction);
    fraFE7 = new TfraTavrelFE7(pnAction);
    fraFE8 = new TfraTavrelFE8(pnAction);
    fraFE9 = new TfraTavrelFE9(pnAction);
    // The order is the mapping: fraFE1 must be page 0 and fraFE9 page 8, because frame() and
    // updateStates() use the action index as page number. The empty page added afterwards gets
    // index 9, which is kFramedActions.
    for (TActionFrame *f : std::initializer_list<TActionFrame *> {
             fraFE1, fraFE2, fraFE3, fraFE4, fraFE5, fraFE6, fraFE7, fraFE8, fraFE9})
        pnAction->addWidget(f);
    pnAction->addWidget(new QWidget(pnAction)); // no parameters: action 9, or none chosen

    auto *l = new QVBoxLayout(page);
    l->addWidget(EventActIndex);
    l->addWidget(pnAction, 1);
    return page;
}

// Offers three sounds that can be combined, each with its own check box, settings and test button.
// The tests play what the controls hold at that moment, so nothing has to be applied first.
QWidget *TfrmTavrelEventDetails::soundPage()
{
    auto *page = new QWidget(this);
    cSpeakerBeep = NamedControl<QCheckBox>(page, "cSpeakerBeep", Lang("interface", "Speaker Beep"));
    cSpeakerBeepFreq = NamedControl<QSpinBox>(page, "cSpeakerBeepFreq");
    cSpeakerBeepFreq->setRange(0, 44100);
    cSpeakerBeepFreq->setValue(1000);
    cSpeakerBeepDur = NamedControl<QSpinBox>(page, "cSpeakerBeepDur");
    cSpeakerBeepDur->setRange(0, 10000);
    cSpeakerBeepDur->setValue(100);
    const QIcon play = QIcon::fromTheme(
        QStringLiteral("media-playback-start"), style()->standardIcon(QStyle::SP_MediaPlay));
    // Captures by reference, which is fine because it is called only while this function runs.
    auto playButton = [&](const char *name) {
        auto *b = NamedControl<QPushButton>(page, name);
        b->setIcon(play);
        b->setToolTip(Lang("actions", "Play"));
        b->setAccessibleName(Lang("actions", "Play"));
        return b;
    };
    cmdSpeakerTest = playButton("cmdSpeakerTest");
    cWindowsBeep = NamedControl<QCheckBox>(page, "cWindowsBeep", QStringLiteral("Windows Message Beep"));
    cWindowsBeepType = NamedControl<QComboBox>(page, "cWindowsBeepType");
    cWindowsBeepType->addItems(latin1List(kSystemSounds));
    cmdWindowsBeepTest = playButton("cmdWindowsBeepTest");
    cWindowsFile = NamedControl<QCheckBox>(page, "cWindowsFile", QStringLiteral("Play Sound File"));
    cWindowsFilePath = NamedControl<QLineEdit>(page, "cWindowsFilePath");
    cmdWindowsFileBrowse = NamedControl<QPushButton>(page, "cmdWindowsFileBrowse");
    cmdWindowsFileBrowse->setIcon(
        QIcon::fromTheme(QStringLiteral("document-open"), style()->standardIcon(QStyle::SP_DirOpenIcon)));
    cmdWindowsFileBrowse->setToolTip(QStringLiteral("Browse"));
    cmdWindowsFileBrowse->setAccessibleName(QStringLiteral("Browse"));
    cmdWindowsFileTest = playButton("cmdWindowsFileTest");

    connect(cmdSpeakerTest, &QPushButton::clicked, this,
        [this] { soundPlayer().beep(cSpeakerBeepFreq->value(), cSpeakerBeepDur->value()); });
    // The index is -1 when the event holds a type that is not in the list; the test then plays the
    // first sound.
    connect(cmdWindowsBeepTest, &QPushButton::clicked, this,
        [this] { soundPlayer().systemSound(qMax(0, cWindowsBeepType->currentIndex())); });
    connect(cmdWindowsFileTest, &QPushButton::clicked, this,
        [this] { TestSoundFile(cWindowsFilePath->text(), true); });
    // An empty result means no file was chosen, and the present path stays.
    connect(cmdWindowsFileBrowse, &QPushButton::clicked, this, [this] {
        const QString file = ChooseSoundFile(this, cWindowsFilePath->text());
        if (!file.isEmpty())
            cWindowsFilePath->setText(file);
    });

    auto *g = new QGridLayout(page);
    g->addWidget(cSpeakerBeep, 0, 0, 1, 4);
    g->addWidget(new QLabel(Lang("interface", "Frequency"), page), 1, 1);
    g->addWidget(cSpeakerBeepFreq, 1, 2);
    g->addWidget(cmdSpeakerTest, 1, 3);
    g->addWidget(new QLabel(Lang("interface", "Duration"), page), 2, 1);
    g->addWidget(cSpeakerBeepDur, 2, 2);
    g->addWidget(cWindowsBeep, 3, 0, 1, 4);
    g->addWidget(cWindowsBeepType, 4, 1, 1, 2);
    g->addWidget(cmdWindowsBeepTest, 4, 3);
    g->addWidget(cWindowsFile, 5, 0, 1, 4);
    auto *file = new QHBoxLayout;
    file->addWidget(cWindowsFilePath, 1);
    file->addWidget(cmdWindowsFileBrowse);
    g->addLayout(file, 6, 1, 1, 2);
    g->addWidget(cmdWindowsFileTest, 6, 3);
    g->setColumnMinimumWidth(0, 16);
    g->setColumnStretch(2, 1);
    g->setRowStretch(7, 1);
    return page;
}

// Fills the menus created in schedulePage(). Each item sets its field, and the field's change
// signal brings the "Next run" line up to date.
void TfrmTavrelEventDetails::buildMenus()
{
    // Returns a closure with its own copies of edit and when, as this helper is gone when the item
    // is clicked. today() is asked at the click, so a dialog left open past midnight still gets
    // the right day.
    auto setDate = [](QDateEdit *edit, std::function<QDate(QDate)> when) {
        return [edit, when] { edit->setDate(when(today())); };
    };
    // The prefix keeps object names apart between the menus: Wednesday is mnuNext3 for the begin
    // and mnuEndNext3 for the end date.
    auto addNext = [&](QMenu *menu, QDateEdit *edit, const char *prefix) {
        QMenu *next = menu->addMenu(Lang("datetime", "Next"));
        next->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Next"));
        for (int d = 1; d <= 7; ++d)
            MenuItem(next, QString::fromLatin1(prefix) + QStringLiteral("Next%1").arg(d),
                Lang("datetime", kWeekdays[d - 1]),
                setDate(edit, [d](QDate t) { return NextWeekday(t, d); }));
    };

    MenuItem(pmDate, QStringLiteral("mnuToday"), Lang("datetime", "Today"),
        setDate(edDate, [](QDate t) { return t; }));
    MenuItem(pmDate, QStringLiteral("mnuTomorrow"), Lang("datetime", "Tomorrow"),
        setDate(edDate, [](QDate t) { return t.addDays(1); }));
    QMenu *in = pmDate->addMenu(Lang("datetime", "In"));
    in->setObjectName(QStringLiteral("mnuIn"));
    for (int n = 2; n <= 7; ++n)
        MenuItem(in, QStringLiteral("mnuIn%1").arg(n), QStringLiteral("%1 days").arg(n),
            setDate(edDate, [n](QDate t) { return t.addDays(n); }));
    // Qt falls back to the last day of a shorter month, so 31 January gives 28 or 29 February; the
    // year item likewise turns 29 February into 28 February.
    MenuItem(pmDate, QStringLiteral("mnuMonth"), Lang("datetime", "Month"),
        setDate(edDate, [](QDate t) { return t.addMonths(1); }));
    MenuItem(pmDate, QStringLiteral("mnuYear"), Lang("datetime", "Year"),
        setDate(edDate, [](QDate t) { return t.addYears(1); }));
    addNext(pmDate, edDate, "mnu");

    MenuItem(pmDates, QStringLiteral("mnuEndToday"), Lang("datetime", "Today"),
        setDate(edDates, [](QDate t) { return t; }));
    MenuItem(pmDates, QStringLiteral("mnuEndTomorrow"), Lang("datetime", "Tomorrow"),
        setDate(edDates, [](QDate t) { return t.addDays(1); }));
    addNext(pmDates, edDates, "mnuEnd");

    MenuItem(pmTime, QStringLiteral("mnuCurrentTime"), QStringLiteral("CurrentTime"),
        [this] { edTime->setTime(wholeSeconds(clock().now().time())); });
    QMenu *at = pmTime->addMenu(Lang("datetime", "At"));
    at->setObjectName(QStringLiteral("mnuAt"));
    for (int h = 0; h < 24; ++h)
        MenuItem(at, QStringLiteral("mnuAt%1").arg(h), QStringLiteral("%1:00").arg(h),
            [this, h] { edTime->setTime(QTime(h, 0)); });
}

// Each page has a chain of its own, following the way its controls are read. All the controls must
// exist by now, which is why the constructor calls this after building the pages.
void TfrmTavrelEventDetails::setTabOrders()
{
    chainTabs({txtEventName, chkActive, chkDelAfter, pcEvent});
    chainTabs({rbStartProg, rbStartSched, edDate, cmdDateMenu, edTime, cmdTimeMenu, chkDeadline, rbAfterTime,
        edTimes, rbAfterDate, edDates, cmdDatesMenu, edLateMinutes});
    chainTabs({EventSchIndex, cTime, cDate, cMinute, cMinuteSpin, cHours, chkD[0], chkD[1], chkD[2], chkD[3],
        chkD[4], chkD[5], chkD[6], cDays, cMonthSpin});
    chainTabs(
        {cSpeakerBeep, cSpeakerBeepFreq, cSpeakerBeepDur, cmdSpeakerTest, cWindowsBeep, cWindowsBeepType,
            cmdWindowsBeepTest, cWindowsFile, cWindowsFilePath, cmdWindowsFileBrowse, cmdWindowsFileTest});
    chainTabs({fraFE1->x0p1, fraFE1->cmdBrowseFile, fraFE1->x0p2, fraFE1->x0p3, fraFE1->cmdBrowseFolder,
        fraFE1->x0p4, fraFE1->x0p5});
    chainTabs({fraFE8->x7p1, fraFE8->x7p2, fraFE8->x7p3, fraFE8->cmdClearBody, fraFE8->cmdEditBody,
        fraFE8->x7p4, fraFE8->cmdBrowseAttachment});
    chainTabs({cmdSave, cmdClose});
}

// Brings both modes to the same starting point. The guard ends on return, so the callers finish
// with updateStates() to get the "Next run" line.
void TfrmTavrelEventDetails::setDefaults()
{
    // Each change below emits a signal that would otherwise work out the next run from half-filled
    // controls. The previous value comes back on every way out of the function.
    const QScopedValueRollback filling(m_filling, true);
    const QDateTime now = clock().now();
    fillList(EventActIndex, MyStrings().ActionNames);
    fillList(EventSchIndex, MyStrings().RepeatNames);
    cDays->setCurrentIndex(0);
    edDate->setDate(now.date());
    // Cut down to the full hour: at 14:37 the begin is 14:00.
    edTime->setTime(QTime(now.time().hour(), 0));
    edDates->setDate(now.date());
    cDate->setDate(now.date());
    cTime->setTime(QTime(now.time().hour(), 0));
    rbStartProg->setChecked(true);
    chkDeadline->setChecked(false);
    rbAfterDate->setChecked(true);
    // Makes m_shown invalid, so that StoreEditorIntoEvent() takes the controls' values for a new
    // event instead of comparing with one loaded earlier.
    m_shown = m_loaded = Shown();
}

// m_id stays -1 until store() has added the event.
void TfrmTavrelEventDetails::setNewMode()
{
    m_new = true;
    m_id = -1;
    setDefaults();
    txtEventName->setText(kNewPlaceholder);
    chkActive->setChecked(true);
    EventActIndex->setCurrentIndex(kShowMessageAction);
    fraFE3->setMessage(kNewPlaceholder);
    mInfo->clear();
    // Needed although most changes above trigger it through signals: setting a control to the
    // value it already has emits none.
    updateStates();
}

// Looks the event up before changing anything, so when it throws, the dialog keeps its earlier
// mode and contents.
void TfrmTavrelEventDetails::setEditMode(int id)
{
    const int position = m_events.IndexOfID(id);
    if (position < 0)
        throw Error(QStringLiteral("No event with ID %1").arg(id));
    m_new = false;
    m_id = id;
    // Comes before the loading because it refills the lists and discards the old snapshots.
    setDefaults();
    LoadEventIntoEditor(m_events.Items(position));
    mInfo->setPlainText(m_events.DescribeEvent(position));
    // The call inside LoadEventIntoEditor() runs with m_filling set and skips the "Next run" line;
    // this one fills it in.
    updateStates();
}

// Fills the dialog again in its present mode. After store() has added a new event m_new is false,
// so that event is then loaded. In edit mode the Error of setEditMode() passes through when the
// event is gone.
void TfrmTavrelEventDetails::load()
{
    if (m_new)
        setNewMode();
    else
        setEditMode(m_id);
}

// Returns null for -1 and for action 9, so callers test the result and skip the parameters.
TActionFrame *TfrmTavrelEventDetails::frame(int action) const
{
    if (action < 0 || action >= kFramedActions)
        return nullptr;
    // The cast holds because actionPage() adds nothing but action frames at positions 0 to 8.
    return static_cast<TActionFrame *>(pnAction->widget(action));
}

// Fills every page and then takes both snapshots. They must come last, when each control has
// settled on what it can show.
void TfrmTavrelEventDetails::LoadEventIntoEditor(const TMyEvent &e)
{
    const QScopedValueRollback filling(m_filling, true);
    txtEventName->setText(e.Name);
    chkActive->setChecked(e.Active);
    // An unknown number is shown as no selection; the real one is kept in m_loaded and survives an
    // unrelated edit.
    EventActIndex->setCurrentIndex(
        e.EventActIndex >= 0 && e.EventActIndex < kActionCount ? e.EventActIndex : -1);
    // Must be set before showScheduleInputs(), which looks at the type to decide between the hour
    // and the minute list.
    EventSchIndex->setCurrentIndex(
        e.EventSchIndex >= 0 && e.EventSchIndex < kScheduleCount ? e.EventSchIndex : -1);
    chkDelAfter->setChecked(e.DeleteAfter);
    (e.FinishType ? rbAfterTime : rbAfterDate)->setChecked(true);
    (e.StartType ? rbStartProg : rbStartSched)->setChecked(true);
    chkDeadline->setChecked(e.Deadline);
    edDates->setDate(DateOfValue(e.DateFinish));
    edTimes->setValue(e.EffortAll);
    edLateMinutes->setValue(e.LateMinutes);
    edDate->setDate(DateOfValue(e.DateStart));
    edTime->setTime(wholeSeconds(TimeOfValue(e.DateStart)));
    if (TActionFrame *f = frame(e.EventActIndex))
        f->load(e);
    showScheduleInputs(ScheduleInputsOf(e));
    cSpeakerBeep->setChecked(e.SpeakerBeep);
    cSpeakerBeepFreq->setValue(e.SpeakerBeepFreq);
    cSpeakerBeepDur->setValue(e.SpeakerBeepDur);
    cWindowsBeep->setChecked(e.WindowsBeep);
    cWindowsBeepType->setCurrentIndex(
        e.WindowsBeepType >= 0 && e.WindowsBeepType < cWindowsBeepType->count() ? e.WindowsBeepType : -1);
    cWindowsFile->setChecked(e.WindowsFile);
    cWindowsFilePath->setText(e.WindowsFilePath);

    // The event's raw values. The two empty entries are the end date and the schedule inputs,
    // which are compared through m_shown alone.
    m_loaded = {true, e.EventActIndex, e.EventSchIndex, e.EffortAll, e.SpeakerBeepFreq, e.SpeakerBeepDur,
        e.WindowsBeepType, e.DateFinish, {}, {}};
    // Read back from the controls, not from the event, so clamping is included: a beep of 20000
    // shows as 10000, the top of its range, and 20000 is stored again if nobody touches it. The 0
    // fills the place of dateFinish, which is not read from here.
    m_shown = {true, EventActIndex->currentIndex(), EventSchIndex->currentIndex(), edTimes->value(),
        cSpeakerBeepFreq->value(), cSpeakerBeepDur->value(), cWindowsBeepType->currentIndex(), 0,
        edDates->date(), scheduleInputs()};
    updateStates();
}

// Writes the controls into e, which is either the real event or the scratch copy of
// updateNextRun(), so it must not have effects beyond e. Fields without a control keep what e
// already holds, apart from those derived here.
void TfrmTavrelEventDetails::StoreEditorIntoEvent(TMyEvent &e)
{
    const bool loaded = m_shown.valid;
    const int action = EventActIndex->currentIndex();
    const int schedule = EventSchIndex->currentIndex();
    // Returns the event's own value if the control still shows what it showed after loading.
    // Without a loaded event the control's value counts.
    auto keep
        = [&](auto shown, auto now, auto original) { return loaded ? kept(shown, now, original, now) : now; };

    e.DateStart = EncodeDateTime(edDate->date(), wholeSeconds(edTime->time()));
    e.DeleteAfter = chkDelAfter->isChecked();
    e.FinishType = rbAfterTime->isChecked();
    e.StartType = rbStartProg->isChecked();
    e.Deadline = chkDeadline->isChecked();
    const TDateTime endDate = EncodeDateTime(edDates->date());
    // The field shows just the day, so an untouched end date keeps the event's exact value,
    // including a part the field cannot show.
    e.DateFinish = loaded && m_shown.endDate == edDates->date() ? m_loaded.dateFinish : endDate;
    e.EffortAll = keep(m_shown.effortAll, edTimes->value(), m_loaded.effortAll);
    e.LateMinutes = edLateMinutes->value();
    e.DateLastM = e.DateStart;
    // Without a frame, for action 9 or no selection, the parameters in e stay as they are.
    if (TActionFrame *f = frame(action))
        f->store(e);
    // A schedule left as it was keeps its patterns, also those no schedule type writes.
    const TScheduleInputs inputs = scheduleInputs();
    // Compares the inputs of all types, hidden ones included. A change of type alone is enough to
    // count.
    const bool scheduleChanged = !loaded || schedule != m_shown.schedule || !(inputs == m_shown.inputs);
    // With no type selected there is nothing to encode, and both the patterns and EventSchIndex
    // keep their old values.
    if (schedule >= 0 && scheduleChanged)
        EncodeSchedule(e, schedule, inputs);
    e.Name = txtEventName->text();
    // Switched on again: the run count and the done mark start afresh.
    if (chkActive->isChecked() && !e.Active) {
        e.EffortWas = 0;
        e.MarkAsDeleted = false;
    }
    // Written after the check above, which needs the event's previous state to recognise the
    // switch from off to on.
    e.Active = chkActive->isChecked();
    // With no selection the loaded number goes back: an event with action 14 shows nothing chosen
    // and is still stored with 14.
    e.EventActIndex = action >= 0 ? action : m_loaded.action;
    if (schedule >= 0)
        e.EventSchIndex = schedule;
    e.SpeakerBeep = cSpeakerBeep->isChecked();
    e.SpeakerBeepFreq = keep(m_shown.beepFreq, cSpeakerBeepFreq->value(), m_loaded.beepFreq);
    e.SpeakerBeepDur = keep(m_shown.beepDur, cSpeakerBeepDur->value(), m_loaded.beepDur);
    e.WindowsBeep = cWindowsBeep->isChecked();
    // A type outside the list was shown as -1 and is kept here as long as the list still stands at
    // -1.
    e.WindowsBeepType = keep(m_shown.beepType, cWindowsBeepType->currentIndex(), m_loaded.beepType);
    e.WindowsFile = cWindowsFile->isChecked();
    e.WindowsFilePath = cWindowsFilePath->text();
}

// Reads all inputs whatever the type, so that two results can be compared as a whole. Used for the
// snapshot, for the comparison and for encoding.
TScheduleInputs TfrmTavrelEventDetails::scheduleInputs() const
{
    TScheduleInputs in;
    in.date = cDate->date();
    in.time = wholeSeconds(cTime->time());
    // The step comes from the hour list for an hourly schedule and from the minute list for the
    // other types; "15" becomes 15, and an empty text becomes 0.
    in.every = (EventSchIndex->currentIndex() == stHourly ? cHours : cMinute)->currentText().toInt();
    in.minute = cMinuteSpin->value();
    for (int d = 0; d < 7; ++d)
        in.dailyDays[size_t(d)] = chkD[size_t(d)]->isChecked();
    // Monday, index 0, becomes 1 and Sunday 7; no selection, -1, becomes 0. showScheduleInputs()
    // takes the 1 off again.
    in.weekday = cDays->currentIndex() + 1;
    in.monthDay = cMonthSpin->value();
    return in;
}

// The reverse of scheduleInputs(), except where a control cannot show the value. EventSchIndex has
// to be set already.
void TfrmTavrelEventDetails::showScheduleInputs(const TScheduleInputs &in)
{
    cDate->setDate(in.date);
    cTime->setTime(in.time);
    // A step the list does not offer leaves the list as it was.
    QComboBox *steps = EventSchIndex->currentIndex() == stHourly ? cHours : cMinute;
    // An event running every 7 minutes finds no entry, and the list stays at, say, 1. The snapshot
    // then holds 1 too, so the schedule counts as unchanged and the 7 survives until an input is
    // altered.
    if (const int i = steps->findText(QString::number(in.every)); i >= 0)
        steps->setCurrentIndex(i);
    cMinuteSpin->setValue(in.minute);
    for (int d = 0; d < 7; ++d)
        chkD[size_t(d)]->setChecked(in.dailyDays[size_t(d)]);
    cDays->setCurrentIndex(in.weekday - 1);
    cMonthSpin->setValue(in.monthDay);
}

// Works out every enabled and visible state from the controls' present values and keeps no state
// of its own, so it can be called at any time and as often as needed.
void TfrmTavrelEventDetails::updateStates()
{
    const int action = EventActIndex->currentIndex();
    // Action 9 and no selection, -1, both lead to the empty page at index 9.
    pnAction->setCurrentIndex(action >= 0 && action < kFramedActions ? action : kFramedActions);
    const bool active = chkActive->isChecked();
    EventActIndex->setEnabled(active);
    pnAction->setEnabled(active);

    const bool scheduled = rbStartSched->isChecked();
    pnBegin->setEnabled(scheduled);
    for (QWidget *w : std::initializer_list<QWidget *> {edDate, edTime})
        SetControlEnabled(w, scheduled);
    const bool deadline = chkDeadline->isChecked();
    // Disabling the group also disables its children in Qt, but with the deadline on, each field
    // must still follow its own radio button, hence the separate calls.
    pnEnd->setEnabled(deadline);
    SetControlEnabled(edTimes, deadline && rbAfterTime->isChecked());
    SetControlEnabled(edDates, deadline && rbAfterDate->isChecked());
    SetControlEnabled(edLateMinutes, scheduled); // an event of the program's start is never late
    cmdDatesMenu->setEnabled(deadline && rbAfterDate->isChecked());

    for (QWidget *w : std::initializer_list<QWidget *> {cSpeakerBeepFreq, cSpeakerBeepDur, cmdSpeakerTest})
        SetControlEnabled(w, cSpeakerBeep->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *> {cWindowsBeepType, cmdWindowsBeepTest})
        SetControlEnabled(w, cWindowsBeep->isChecked());
    for (QWidget *w :
        std::initializer_list<QWidget *> {cWindowsFilePath, cmdWindowsFileBrowse, cmdWindowsFileTest})
        SetControlEnabled(w, cWindowsFile->isChecked());

    const int type = EventSchIndex->currentIndex();
    // The minutely and hourly types have step inputs of their own and no time of day.
    const bool withTime
        = type == stOnce || type == stAnnually || type == stDaily || type == stWeekly || type == stMonthly;
    const bool withDate = type == stOnce || type == stAnnually;
    // Labels are switched together with their fields, so a row disappears as a whole. With no type
    // selected none of the rows is visible.
    auto show = [](std::initializer_list<QWidget *> widgets, bool on) {
        for (QWidget *w : widgets)
            w->setVisible(on);
    };
    show({lbAt, cTime}, withTime);
    show({lbOn, cDate}, withDate);
    show({lbEvery, cMinute, lbMinutes}, type == stMinutely);
    show({lbMinuteOfHour, cMinuteSpin, lbEveryHours, cHours, lbHours}, type == stHourly);
    show({lbDaysOfWeek}, type == stDaily);
    for (QCheckBox *box : chkD)
        box->setVisible(type == stDaily);
    show({lbWeekday, cDays}, type == stWeekly);
    show({lbDayOfMonth, cMonthSpin}, type == stMonthly);
    // Last, so that each toggle connected to this function also refreshes the "Next run" line.
    updateNextRun();
}

// Keeps a one-time event from lying before its own begin. With the begin on 10 May 14:00, choosing
// 9 May 08:00 moves the begin there; choosing 11 May leaves it alone. It reacts to the chosen
// moment only, not to changes of the begin.
void TfrmTavrelEventDetails::beginNoLaterThanOnce()
{
    // While an event is being loaded its stored begin must not be altered, even if it lies after
    // the chosen moment.
    if (m_filling || EventSchIndex->currentIndex() != stOnce)
        return;
    const QDateTime chosen(cDate->date(), wholeSeconds(cTime->time()));
    if (QDateTime(edDate->date(), wholeSeconds(edTime->time())) <= chosen)
        return;
    // Both setters emit change signals, so the "Next run" line may briefly be worked out from the
    // new date and the old time; the update after this call settles it.
    edDate->setDate(chosen.date());
    edTime->setTime(chosen.time());
}

// Works on a local copy, so the preview never reaches the stored event. When the edited event has
// been removed meanwhile, the copy starts out empty.
void TfrmTavrelEventDetails::updateNextRun()
{
    if (m_filling)
        return;
    // Built as Apply would store it, on the event as it is now (its run count and done mark).
    TMyEvent e;
    if (!m_new) {
        const int position = m_events.IndexOfID(m_id);
        if (position >= 0)
            e = m_events.Items(position);
    }
    // Using the same function as store() keeps the preview in line with what Apply writes,
    // including values kept because they were not touched.
    StoreEditorIntoEvent(e);
    TNeverRuns why = TNeverRuns::No;
    // When there is no next run, why receives the reason, which both the second branch and the
    // text of the last one use.
    const std::optional<QDateTime> next = NextRun(e, clock().now(), &why);
    const QString label = Lang("events", "Next run") + QStringLiteral(": ");
    if (next) {
        const QString moment = QLocale().dayName(next->date().dayOfWeek()) + QStringLiteral(", ")
            + TDateTimeText().format(DateTimeFromQ(*next));
        // An event that also runs at program start can have a scheduled time as well; both are
        // then named.
        lbNextRun->setText(
            label + moment + (e.StartType ? QStringLiteral(", and at each program start") : QString()));
    } else if (e.StartType && e.Active && !e.MarkAsDeleted && why != TNeverRuns::RunsUsedUp) {
        // No scheduled time is left, but the event is active, not marked as done and has runs to
        // spare, so the start of the program still triggers it.
        lbNextRun->setText(label + QStringLiteral("at the next program start"));
    } else {
        lbNextRun->setText(QStringLiteral("Never runs: ") + NeverRunsText(why));
    }
}

// Puts the changes into m_events without touching the file; that is commit()'s part.
void TfrmTavrelEventDetails::store()
{
    m_lost = false;
    if (m_new) {
        TMyEvent &added = m_events.Add();
        // The ID is remembered and new mode left at once, so applying a second time changes this
        // event instead of adding another.
        m_id = added.ID();
        m_new = false;
        StoreEditorIntoEvent(added);
        return;
    }
    // Written into the event as it is now: the scheduler may have counted a run meanwhile.
    const int position = m_events.IndexOfID(m_id);
    // The event was removed while the dialog was open. It is not added again; commit() tells the
    // user.
    if (position < 0) {
        m_lost = true;
        return;
    }
    StoreEditorIntoEvent(m_events.Items(position));
}

// Relies on m_lost as the preceding store() set it. With the event lost, the file is not written.
bool TfrmTavrelEventDetails::commit()
{
    if (m_lost) {
        ReportError(QStringLiteral("The event \"%1\" no longer exists; the changes were not saved.")
                        .arg(txtEventName->text()));
        return true;
    }
    try {
        // Writes the whole collection. If that fails the error is shown, while the changes stay in
        // m_events.
        m_events.SaveToFile(m_file);
    } catch (const Error &e) {
        ReportError(e.message());
    }
    return true;
}

// Gives the dialog's keys priority in the multi-line fields, which would otherwise take them as
// text. Returning true keeps the key from the memo; everything not handled goes on to the base
// class.
bool TfrmTavrelEventDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QPlainTextEdit *>(watched) && MemoKeyActsOnDialog(event, this, [](QDialog *d) {
            static_cast<TfrmTavrelEventDetails *>(d)->applyAndClose();
        }))
        return true;
    return TEditorDialog::eventFilter(watched, event);
}

} // namespace zt
