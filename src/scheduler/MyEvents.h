#pragma once

#include "core/Collection.h"
#include "scheduler/MyEvent.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zt {

// The ordered collection of all events and its file "events.ini". Events are shared, so a
// tick or an action that holds one keeps a valid object even when the collection is
// reloaded under it; lists that must survive reordering keep IDs and look them up.
//
// IDs last as long as the program's own view of the file: loading the file exactly as this
// collection last saved it gives each event back its ID, so a save and reload of the
// scheduler retires nothing. Only a file changed by someone else gives new IDs.
class TMyEvents : public TCollection<TMyEvent> {
public:
    // Appends a new event: armed, not done, everything else empty, zero or false.
    using TCollection::Add;

    // Replaces the collection with the file's events (a missing file gives none). On an error
    // (zt::Error) the collection is left as it was.
    void LoadFromFile(const QString &fileName);
    // Writes every event, atomically; throws zt::Error when the file cannot be written.
    // Sections of an earlier, longer collection are removed.
    void SaveToFile(const QString &fileName) const;

    // The one-line description of the events list, in lower case.
    QString DescribeEvent(int position) const;

private:
    // What the last save wrote, and the IDs of its events in file order.
    mutable QByteArray m_savedDigest;
    mutable std::vector<int> m_savedIds;
};

// The description of one event (see TMyEvents::DescribeEvent).
QString DescribeEvent(const TMyEvent &event);

// The events of the program.
TMyEvents &MyEvents();

} // namespace zt
