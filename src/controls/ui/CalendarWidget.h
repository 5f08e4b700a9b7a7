#pragma once

#include "controls/Calendar.h"

#include <QWidget>

class QToolButton;

namespace zt {

// A window for TTavrelCalendar: shows its picture, passes keys and clicks on, and supplies
// the month menu and the year arrows it asks for.
class CalendarWidget : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWidget(QWidget *parent = nullptr);

    TTavrelCalendar &calendar() { return m_calendar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fitSize();
    void showMonthMenu(const QPoint &pos);

    TTavrelCalendar m_calendar;
    QWidget *m_yearArrows = nullptr;
};

} // namespace zt
