#pragma once

#include "core/DateTimeValue.h"
#include "scheduler/Patterns.h"

#include <QString>

namespace zt {

// The longest "run up to N minutes late" an event may have: one day.
constexpr int kMaxLateMinutes = 1440;

// One scheduled job: when it is due (eight patterns), how often or how long it may run, one
// action with its parameters, and its sounds. Fields are named as in "events.ini".
class TMyEvent {
public:
    QString Name;
    bool Active = false;
    bool DeleteAfter = false; // "Inactive when done"
    bool StartType = false; // true: run once when the program starts, not by the schedule
    bool FinishType = false; // true: "After" a number of runs; false: "End date"
    bool Deadline = false;
    TDateTime DateFinish = 0; // a calendar date
    int EffortAll = 0;
    int EffortWas = 0;
    TDateTime DateStart = 0;
    TDateTime DateLastM = 0;
    QString Year, Month, Day, Hour, Minute, Second, Week, Days;
    int EventActIndex = 0;
    int EventSchIndex = 0;
    QString Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8;
    QString ItemHint;
    bool SpeakerBeep = false;
    int SpeakerBeepFreq = 0;
    int SpeakerBeepDur = 0;
    bool WindowsBeep = false;
    int WindowsBeepType = 0;
    bool WindowsFile = false;
    QString WindowsFilePath;
    // Minutes the event may still run late when it fell due while the computer slept or the
    // program was not running (0..1440; 0: a missed run is dropped, as it always was).
    int LateMinutes = 0;
    bool RunPointer = true; // armed: may run at its next due tick
    bool MarkAsDeleted = false; // done: never runs again until re-activated

    int ID() const { return m_id; }

    // Param1..Param8 by number 1..8.
    static constexpr QString TMyEvent::*kParams[8] = {&TMyEvent::Param1, &TMyEvent::Param2, &TMyEvent::Param3,
        &TMyEvent::Param4, &TMyEvent::Param5, &TMyEvent::Param6, &TMyEvent::Param7, &TMyEvent::Param8};
    QString &Param(int n) { return this->*kParams[n - 1]; }
    const QString &Param(int n) const { return this->*kParams[n - 1]; }

    // The patterns in compiled form, recompiled when any pattern field has been changed.
    const TCompiledSchedule &compiledSchedule() const;

private:
    // The collection gives the ID, so that an action that has only the event can name it.
    template<class> friend class TCollection;
    void setID(int id) { m_id = id; }
    int m_id = -1;

    // The texts the compiled form was made from. Holding them shares their buffers, so any
    // change to a field gives it a new buffer and a pointer comparison finds it.
    struct Compiled {
        QString sources[8];
        TCompiledSchedule schedule;
        bool valid = false;
    };
    mutable Compiled m_compiled;
};

} // namespace zt
