#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zt {

class TfrmDisplayList;
struct TBirthdayList;

// Puts the list's rows, captions, marked days and client height into the list window.
void FillBirthdayWindow(TfrmDisplayList &window, const TBirthdayList &list);

// The Birthdays list of the tray menu for the contacts file of the settings and the current
// day: the list window shown modally, or the information box "No dates in nearest future!"
// when nobody has a birthday soon. An unreadable contacts file is reported as a notice.
void ShowBirthdays(QWidget *parent = nullptr);

// The same with the modal parts replaced: run gets the filled window instead of its exec(),
// inform gets the box's text and caption.
void ShowBirthdays(QWidget *parent, const std::function<void(TfrmDisplayList &)> &run,
    const std::function<void(const QString &text, const QString &caption)> &inform);

} // namespace zt
