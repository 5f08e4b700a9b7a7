#include "core/ui/WindowHub.h"

#include <QDialog>

namespace zt {

TWindowHub::TWindowHub(QObject *parent)
    : QObject(parent)
{
}

TWindowHub::~TWindowHub()
{
    for (auto &[name, entry] : m_entries)
        delete entry.window.data();
}

void TWindowHub::add(const QString &name, Factory factory)
{
    m_entries[name].factory = std::move(factory);
}

bool TWindowHub::has(const QString &name) const
{
    return m_entries.count(name) != 0;
}

QStringList TWindowHub::names() const
{
    QStringList list;
    for (const auto &[name, entry] : m_entries)
        list << name;
    return list;
}

QWidget *TWindowHub::liveWindow(const Entry &entry)
{
    QWidget *window = entry.window;
    // Closing a window that deletes itself on close takes that attribute off and deletes it
    // later: until then it is there, hidden, but it is no longer the open window.
    if (window && !window->testAttribute(Qt::WA_DeleteOnClose))
        return nullptr;
    return window;
}

QWidget *TWindowHub::window(const QString &name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : liveWindow(it->second);
}

void TWindowHub::raiseWindow(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

bool TWindowHub::open(const QString &name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return false;
    if (QWidget *open = liveWindow(it->second)) {
        raiseWindow(open);
        return true;
    }
    if (m_making.contains(name))
        return true;
    // The entry may be replaced while its factory runs, so it is looked up again afterwards.
    const Factory factory = it->second.factory;
    m_making.insert(name);
    QWidget *made = factory ? factory() : nullptr;
    m_making.remove(name);
    if (made)
        showAs(name, made);
    return true;
}

void TWindowHub::showAs(const QString &name, QWidget *window)
{
    const auto it = m_entries.find(name);
    if (it != m_entries.end())
        it->second.window = window;
    // A dialog run modally elsewhere would block the clock and the tray; here it is one window
    // among the others.
    window->setWindowModality(Qt::NonModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    raiseWindow(window);
}

void TWindowHub::closeAll()
{
    for (auto &[name, entry] : m_entries) {
        const QPointer<QWidget> window = entry.window;
        if (window && window->testAttribute(Qt::WA_DeleteOnClose))
            window->close();
        delete window.data();
    }
}

} // namespace zt
