/*
 * Loads the contacts afresh, builds the list of coming birthdays and shows it in a list window, or
 * reports that there is none. The modal steps are passed in as functions, so the same path can run
 * without blocking on a real window or box.
 */
#include "organiser/ui/Birthdays.h"

#include "controls/ui/CalendarWidget.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "organiser/Contacts.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "scheduler/ui/ListWindow.h"

#include <QMessageBox>
#include <QTreeWidget>
#include <algorithm>

namespace zt {

namespace {

void execWindow(TfrmDisplayList &window)
{
    window.exec();
}

void informBox(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    // Asked for from the tray with no window of the program in front: it must not hide.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

int calendarPanelHeight(const TfrmDisplayList &window)
{
    // The taller of the two calendars; BuildBirthdayList takes it into account for the list's
    // measures.
    return std::max(window.ztCal1->calendar().size().height(), window.ztCal2->calendar().size().height());
}

} // namespace

void FillBirthdayWindow(TfrmDisplayList &window, const TBirthdayList &list)
{
    window.lvcList->setHeaderLabels({list.contactColumn, list.daysColumn});
    for (const TBirthdayRow &row : list.rows) {
        window.addRow(row.caption, QString::number(row.days));
        // Both calendars get each birthday, given by day and month without a year.
        window.ztCal1->calendar().Holidays().AddHoliday(row.day, row.month);
        window.ztCal2->calendar().Holidays().AddHoliday(row.day, row.month);
    }
    window.setHeaderCaption(list.header);
    window.setFooterCaption(list.footer);
    // resize() sets the size without the window frame, which is what clientHeight means; the width
    // stays as it was.
    window.resize(window.width(), list.clientHeight);
}

void ShowBirthdays(QWidget *parent, const std::function<void(TfrmDisplayList &)> &run,
    const std::function<void(const QString &text, const QString &caption)> &inform)
{
    // Made before the list is known, because its calendars supply the height that
    // BuildBirthdayList needs. On the early returns below it is destroyed without having been run.
    TfrmDisplayList window(parent);
    TMyContact contacts;
    try {
        contacts.LoadFromFile(Options().ContactsFile);
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), 4);
        return;
    }
    const TBirthdayList list = BuildBirthdayList(contacts, clock().now(), calendarPanelHeight(window));
    if (list.rows.empty()) {
        inform(Lang("strings", "No dates in nearest future") + QLatin1Char('!'),
            Lang("interface", "Information"));
        return;
    }
    FillBirthdayWindow(window, list);
    run(window);
}

void ShowBirthdays(QWidget *parent)
{
    ShowBirthdays(parent, execWindow, informBox);
}

} // namespace zt
