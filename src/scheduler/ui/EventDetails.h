#pragma once

#include "core/DateTimeValue.h"
#include "core/ui/Forms.h"
#include "scheduler/EventSchedule.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace zt {

class TActionFrame;
class TMyEvent;
class TMyEvents;
class TfraTavrelFE1;
class TfraTavrelFE2;
class TfraTavrelFE3;
class TfraTavrelFE4;
class TfraTavrelFE5;
class TfraTavrelFE6;
class TfraTavrelFE7;
class TfraTavrelFE8;
class TfraTavrelFE9;

// Runs the event editor modally on the event with that ID, or on a new event when eventId is
// -1; true when the user applied.
bool RunEventEditor(QWidget *parent, int eventId);

// The event editor, modal: the event's name and activity, four pages (schedule, interval,
// action, sound) and a description. It works on an event by its ID, or on a new one that
// joins the collection only on Apply. Apply writes every field back into the event as it is
// then (the scheduler's run count and arming stay, unless the event is switched on again),
// encodes the patterns and saves the events file; Cancel changes nothing. Enter applies,
// Escape cancels; Shift+Enter breaks a line in the message fields.
//
// Values the controls cannot show (a run count of 0, an action or schedule type out of range,
// an end date with a time of day) are kept as they were unless the user changes them, and
// the patterns are written again only when the schedule was changed, so that opening an
// event and applying leaves it as it was.
class TfrmTavrelEventDetails final : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTavrelEventDetails(TMyEvents &events, const QString &eventsFile, QWidget *parent = nullptr);
    ~TfrmTavrelEventDetails() override;

    QLineEdit *txtEventName;
    QCheckBox *chkActive, *chkDelAfter;
    QTabWidget *pcEvent;
    // Schedule
    QRadioButton *rbStartProg, *rbStartSched;
    QGroupBox *pnBegin;
    QDateEdit *edDate;
    QToolButton *cmdDateMenu;
    QTimeEdit *edTime;
    QToolButton *cmdTimeMenu;
    QCheckBox *chkDeadline;
    QGroupBox *pnEnd;
    QRadioButton *rbAfterTime;
    QSpinBox *edTimes;
    QRadioButton *rbAfterDate;
    QDateEdit *edDates;
    QToolButton *cmdDatesMenu;
    QSpinBox *edLateMinutes; // minutes a missed run may still come late
    QMenu *pmDate, *pmTime, *pmDates;
    // Interval
    QComboBox *EventSchIndex;
    QWidget *pnDetails;
    QLabel *lbAt, *lbOn, *lbEvery, *lbMinutes, *lbMinuteOfHour, *lbEveryHours, *lbHours, *lbDaysOfWeek,
        *lbWeekday, *lbDayOfMonth;
    QTimeEdit *cTime;
    QDateEdit *cDate;
    QComboBox *cMinute;
    QSpinBox *cMinuteSpin;
    QComboBox *cHours;
    std::array<QCheckBox *, 7> chkD; // chkD1 .. chkD7, Monday .. Sunday
    QComboBox *cDays;
    QSpinBox *cMonthSpin;
    // Action
    QComboBox *EventActIndex;
    QStackedWidget *pnAction;
    TfraTavrelFE1 *fraFE1;
    TfraTavrelFE2 *fraFE2;
    TfraTavrelFE3 *fraFE3;
    TfraTavrelFE4 *fraFE4;
    TfraTavrelFE5 *fraFE5;
    TfraTavrelFE6 *fraFE6;
    TfraTavrelFE7 *fraFE7;
    TfraTavrelFE8 *fraFE8;
    TfraTavrelFE9 *fraFE9;
    // Sound
    QCheckBox *cSpeakerBeep;
    QSpinBox *cSpeakerBeepFreq, *cSpeakerBeepDur;
    QPushButton *cmdSpeakerTest;
    QCheckBox *cWindowsBeep;
    QComboBox *cWindowsBeepType;
    QPushButton *cmdWindowsBeepTest;
    QCheckBox *cWindowsFile;
    QLineEdit *cWindowsFilePath;
    QPushButton *cmdWindowsFileBrowse, *cmdWindowsFileTest;
    // Bottom
    QPlainTextEdit *mInfo;
    // "Next run: <weekday, date, time>" or "Never runs: <why>", from the inputs as they are.
    QLabel *lbNextRun;
    QPushButton *cmdSave, *cmdClose;

    // A new event: named "{new}", active, showing the message "{new}".
    void setNewMode();
    // The event with that ID; throws zt::Error when no event has it.
    void setEditMode(int id);
    bool newMode() const { return m_new; }
    // The edited event's ID; after a new event was applied, the ID it got.
    int eventId() const { return m_id; }

    // The frame of an action 0..8; nullptr for action 9 and others.
    TActionFrame *frame(int action) const;

    void LoadEventIntoEditor(const TMyEvent &event);
    void StoreEditorIntoEvent(TMyEvent &event);
    // The enabled and visible states of every control, from the choices made.
    void updateStates();
    // The next-run line again, from an event built of the inputs as Apply would store them.
    void updateNextRun();

    void load() override;
    void store() override;

protected:
    // Saves the events file; a failure is reported and the dialog closes all the same (the
    // event stays in the collection for the next save).
    bool commit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *schedulePage();
    QWidget *intervalPage();
    QWidget *actionPage();
    QWidget *soundPage();
    void buildMenus();
    void setDefaults();
    void setTabOrders();
    TScheduleInputs scheduleInputs() const;
    void showScheduleInputs(const TScheduleInputs &inputs);
    // A one-off moved to before its begin: the begin follows it, so the event is not held back.
    void beginNoLaterThanOnce();

    TMyEvents &m_events;
    QString m_file;
    bool m_new = true;
    int m_id = -1;
    bool m_lost = false; // the edited event was gone when Apply came
    bool m_filling = false; // the controls are being set from the event or the defaults

    // What the controls showed right after loading, and the values they came from.
    struct Shown {
        bool valid = false;
        int action = -1, schedule = -1, effortAll = 0, beepFreq = 0, beepDur = 0, beepType = 0;
        TDateTime dateFinish = 0;
        QDate endDate;
        TScheduleInputs inputs;
    };
    Shown m_loaded, m_shown;
};

} // namespace zt
