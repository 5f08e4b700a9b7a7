/*
 * Hosts a calendar object in a Qt widget. Paint, key, mouse and focus events are passed to the
 * calendar, and its signals come back as repaints, size changes, a month menu and the placing of
 * the year arrows. The constructor connects these signals before it first takes over the
 * calendar's size.
 */
#include "controls/ui/CalendarWidget.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

CalendarWidget::CalendarWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendar"));
    setFocusPolicy(Qt::StrongFocus);

    m_yearArrows = new QWidget(this);
    m_yearArrows->setObjectName(QStringLiteral("yearArrows"));
    auto *layout = new QVBoxLayout(m_yearArrows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int step : {1, -1}) {
        auto *b = new QToolButton(m_yearArrows);
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        // Without this a click on an arrow could take the focus from the calendar widget, and
        // focusOutEvent() would then report focusLost().
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(24, 10);
        connect(b, &QToolButton::clicked, this, [this, step] { m_calendar.stepYear(step); });
        layout->addWidget(b);
    }
    m_yearArrows->hide();

    connect(&m_calendar, &TTavrelCalendar::changed, this, qOverload<>(&QWidget::update));
    connect(&m_calendar, &TTavrelCalendar::resized, this, &CalendarWidget::fitSize);
    connect(&m_calendar, &TTavrelCalendar::monthMenuRequested, this, &CalendarWidget::showMonthMenu);
    connect(&m_calendar, &TTavrelCalendar::yearArrowsShown, this, [this](const QRect &area) {
        m_yearArrows->setGeometry(area);
        m_yearArrows->show();
        // Raised so that no sibling widget inside the calendar covers the arrows.
        m_yearArrows->raise();
    });
    connect(&m_calendar, &TTavrelCalendar::yearArrowsHidden, m_yearArrows, &QWidget::hide);
    fitSize();
}

void CalendarWidget::fitSize()
{
    setFixedSize(m_calendar.size());
    // Setting an unchanged size causes no repaint, so one is requested explicitly.
    update();
}

void CalendarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_calendar.paint(p);
}

void CalendarWidget::keyPressEvent(QKeyEvent *event)
{
    m_calendar.keyPress(event->key(), event->modifiers());
}

void CalendarWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_calendar.InfoOnly())
        return;
    setFocus(Qt::MouseFocusReason);
    m_calendar.mousePress(event->position().toPoint());
}

void CalendarWidget::focusOutEvent(QFocusEvent *event)
{
    m_calendar.focusLost();
    QWidget::focusOutEvent(event);
}

void CalendarWidget::showMonthMenu(const QPoint &pos)
{
    QMenu menu(this);
    const QLocale locale;
    // The month number travels as the action's data, so the choice does not depend on the
    // localised name.
    for (int m = 1; m <= 12; ++m)
        menu.addAction(locale.standaloneMonthName(m, QLocale::LongFormat))->setData(m);
    // exec() blocks until the menu closes and returns null when it is dismissed, which leaves the
    // month as it was.
    if (QAction *chosen = menu.exec(mapToGlobal(pos)))
        m_calendar.chooseMonth(chosen->data().toInt());
}

} // namespace zt
