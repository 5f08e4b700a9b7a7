#include "core/ui/WindowHub.h"

#include <QDialog>

namespace zt {

TWindowHub::TWindowHub(QObject *parent)
    : QObject(parent)
{
}

TWindowHub::~TWindowHub()
{
    // A modeless window outlives nothing that made it: close what is still open.
    for (auto &[name, entry] : m_entries) {
        if (entry.window && entry.mode == Modeless)
            delete entry.window.data();
    }
}

void TWindowHub::add(const QString &name, Factory factory, Mode mode)
{
    Entry &entry = m_entries[name];
    entry.factory = std::move(factory);
    entry.mode = mode;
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

QWidget *TWindowHub::window(const QString &name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.window.data();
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
    if (QWidget *open = it->second.window) {
        raiseWindow(open);
        return true;
    }
    // The entry may be replaced while its window runs, so it is looked up again afterwards.
    const Factory factory = it->second.factory;
    const Mode mode = it->second.mode;
    QWidget *made = factory ? factory() : nullptr;
    if (!made)
        return true;
    m_entries[name].window = made;
    auto *dialog = qobject_cast<QDialog *>(made);
    if (mode == Modal && dialog) {
        dialog->exec();
        delete dialog;
        return true;
    }
    made->setAttribute(Qt::WA_DeleteOnClose);
    raiseWindow(made);
    return true;
}

int TWindowHub::execAs(const QString &name, QDialog &dialog)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return dialog.exec();
    it->second.window = &dialog;
    const int result = dialog.exec();
    m_entries[name].window = nullptr;
    return result;
}

} // namespace zt
