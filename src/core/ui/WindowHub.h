#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

namespace zt {

// The names of the program's single-instance windows, as the menu, the clock's double click
// and the command line ask for them.
namespace WindowName {
inline constexpr const char *About = "about";
inline constexpr const char *Birthdays = "birthdays";
inline constexpr const char *Options = "options";
inline constexpr const char *Calendar = "calendar";
inline constexpr const char *Stopwatch = "stopwatch";
inline constexpr const char *DatesDifference = "datediff";
inline constexpr const char *Events = "events";
} // namespace WindowName

// Opens every single-instance window on demand from one table of names and factories. A
// second request while the window is open brings that window to the front instead of making
// another. Every window is shown without a modal loop of its own: open() returns at once, the
// clock, its menu and the reminders stay usable, and however many requests come, at most one
// window per name exists.
class TWindowHub : public QObject {
    Q_OBJECT
public:
    // Makes the window, without a parent; the hub shows it and deletes it when it is closed.
    // nullptr when the factory showed its window itself through showAs(), or when there is
    // nothing to show.
    using Factory = std::function<QWidget *()>;

    explicit TWindowHub(QObject *parent = nullptr);
    // Deletes what is still open, without closing it: call closeAll() first while what the
    // windows save into still exists.
    ~TWindowHub() override;

    // Adds or replaces the named entry.
    void add(const QString &name, Factory factory);
    bool has(const QString &name) const;
    QStringList names() const;

    // Opens the named window or raises the open one; false for a name without an entry.
    bool open(const QString &name);
    // The named window while it is open, else nullptr.
    QWidget *window(const QString &name) const;

    // Shows a window made elsewhere, without a modal loop, as the named window until it is
    // closed, so that a second request raises it. The hub deletes it when it is closed. A name
    // without an entry shows the window untracked.
    void showAs(const QString &name, QWidget *window);

    // Closes every open window as its user would (a window saves what it saves on closing),
    // and deletes it.
    void closeAll();

    // Brings a window to the front, restoring it when minimised.
    static void raiseWindow(QWidget *window);

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> window;
    };
    // The entry's window unless it is closed already and only waits to be deleted.
    static QWidget *liveWindow(const Entry &entry);

    std::map<QString, Entry> m_entries;
    // The names whose factory runs: a request that comes meanwhile (a factory may let the
    // message loop run) finds the window that is being made.
    QSet<QString> m_making;
};

} // namespace zt
