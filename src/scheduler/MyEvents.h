#pragma once

#include "scheduler/MyEvent.h"

#include <QString>
#include <memory>
#include <vector>

namespace zt {

// The ordered collection of all events and its file "events.ini". Events are shared, so a
// tick or an action that holds one keeps a valid object even when the collection is
// reloaded under it; lists that must survive reordering keep IDs and look them up.
class TMyEvents {
public:
    // Appends a new event: armed, not done, everything else empty, zero or false.
    TMyEvent &Add();
    void Remove(int position);
    // Positions out of range throw zt::Error.
    TMyEvent &Items(int position) const;
    std::shared_ptr<TMyEvent> Item(int position) const;
    int Count() const { return int(m_items.size()); }
    // -1 when no event has the ID.
    int IndexOfID(int id) const;
    void Clear() { m_items.clear(); }

    // Destroys the event's message window, if it has one, and forgets it; failures are ignored.
    void ReleaseEventWindow(int position);

    // Replaces the collection with the file's events (a missing file gives none). On an error
    // (zt::Error) the collection is left as it was. Message windows of the old events stay
    // open and belong to no event.
    void LoadFromFile(const QString &fileName);
    // Writes every event, atomically; throws zt::Error when the file cannot be written.
    // Sections of an earlier, longer collection stay in the file unread.
    void SaveToFile(const QString &fileName) const;

    // The one-line description of the events list, in lower case.
    QString DescribeEvent(int position) const;

private:
    std::shared_ptr<TMyEvent> make();

    std::vector<std::shared_ptr<TMyEvent>> m_items;
    int m_nextId = 0; // never reset, so an ID is never reused during the run
};

// The description of one event (see TMyEvents::DescribeEvent).
QString DescribeEvent(const TMyEvent &event);

// The events of the program.
TMyEvents &MyEvents();

} // namespace zt
