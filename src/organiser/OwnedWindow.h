#pragma once

#include <QObject>
#include <QPointer>

namespace zt {

// The window a record owns, held as a QObject so that the records need no widgets. Replacing
// or destroying it disposes of the window once the current event handler has returned, so a
// window may drop itself from one of its own commands.
class OwnedWindow {
public:
    OwnedWindow() = default;
    ~OwnedWindow() { reset(); }
    OwnedWindow(const OwnedWindow &) = delete;
    OwnedWindow &operator=(const OwnedWindow &) = delete;

    QObject *get() const { return m_window.data(); }
    template<class W> W *as() const { return qobject_cast<W *>(m_window.data()); }
    explicit operator bool() const { return !m_window.isNull(); }

    void reset(QObject *window = nullptr)
    {
        if (m_window && m_window != window)
            m_window->deleteLater();
        m_window = window;
    }

private:
    QPointer<QObject> m_window;
};

} // namespace zt
