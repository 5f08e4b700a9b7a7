#pragma once

#include <QDateTime>
#include <QDialog>
#include <optional>

class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QTreeWidget;

namespace zt {

class CalendarWidget;

// The dates difference: two dates, each from a calendar and a time picker, and their
// distance in every unit and as years, months and days; the second page sets Date 2 to
// Date 1 plus an amount of time. Everything is recomputed on every change.
class TfrmTavrelDatesDiff : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelDatesDiff(QWidget *parent = nullptr);
    ~TfrmTavrelDatesDiff() override;

    CalendarWidget *cCalendar1, *cCalendar2;
    QTimeEdit *cCalendarTime1, *cCalendarTime2;
    QTabWidget *pcDates;
    QTreeWidget *lvcStat;
    QSpinBox *edYears, *edMonths, *edDays, *edHours, *edMinutes, *edSeconds, *edWeeks;
    QPushButton *cmdCalculation1, *cmdCalculation2;

    QDateTime date1() const { return m_date1; }
    QDateTime date2() const { return m_date2; }
    // Sets both calendars and time pickers, then recomputes.
    void setDates(const QDateTime &date1, const QDateTime &date2);

    // Rebuilds both dates from the controls and refreshes the spin boxes, list and title.
    void recompute();

private:
    QWidget *buildDateBox(int number, CalendarWidget **calendar, QTimeEdit **time);
    QWidget *buildInformationPage();
    QWidget *buildCalculationPage();
    // The width the Information page needs to show its texts whole.
    int listWidthNeeded() const;
    void colourSpinBoxes();
    void fillList();
    void calculateOffset();
    void calculateWeeks();
    void showDate2(const std::optional<QDateTime> &date2);

    QDateTime m_date1, m_date2;
    bool m_settingDates = false;
};

} // namespace zt
