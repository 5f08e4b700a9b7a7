#pragma once

#include <QString>
#include <functional>

namespace zt {

// Shows a short notice to the user: a tray balloon where the tray offers them, else the
// desktop's notification server.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notify(const QString &title, const QString &text, int seconds) = 0;
    // The same with something to do when the user clicks the notice. Where clicks do not come
    // back, the notice is shown alone.
    virtual void notifyClickable(
        const QString &title, const QString &text, int seconds, std::function<void()> onClick)
    {
        (void)onClick;
        notify(title, text, seconds);
    }
};

// org.freedesktop.Notifications over the session bus; silently nothing without one.
class DBusNotifier final : public Notifier {
public:
    void notify(const QString &title, const QString &text, int seconds) override;
};

// The notifier the program uses; the tray installs itself here (not owned; nullptr restores
// the D-Bus notifier).
Notifier &notifier();
void setNotifier(Notifier *notifier);

} // namespace zt
