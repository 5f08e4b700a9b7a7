#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

class QDialog;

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
// another.
class TWindowHub : public QObject {
    Q_OBJECT
public:
    // Makes the window, without a parent; nullptr when there is nothing to show (the factory
    // told the user why, or ran its window itself through execAs()).
    using Factory = std::function<QWidget *()>;
    // Modal windows are dialogs run to their end by open(); modeless ones are shown and go
    // when they are closed.
    enum Mode { Modeless, Modal };

    explicit TWindowHub(QObject *parent = nullptr);
    ~TWindowHub() override;

    // Adds or replaces the named entry.
    void add(const QString &name, Factory factory, Mode mode = Modeless);
    bool has(const QString &name) const;
    QStringList names() const;

    // Opens the named window or raises the open one; false for a name without an entry.
    bool open(const QString &name);
    // The named window while it is open, else nullptr.
    QWidget *window(const QString &name) const;

    // Runs a dialog made elsewhere modally, as the named window while it runs, so that a
    // second request raises it.
    int execAs(const QString &name, QDialog &dialog);

    // Brings a window to the front, restoring it when minimised.
    static void raiseWindow(QWidget *window);

private:
    struct Entry {
        Factory factory;
        Mode mode = Modeless;
        QPointer<QWidget> window;
    };
    std::map<QString, Entry> m_entries;
};

} // namespace zt
