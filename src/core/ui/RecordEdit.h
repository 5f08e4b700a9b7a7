#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace zt {

// One record of a collection under edit, found by its ID: the form edits a copy, and only
// store() writes the copy back, into the record that still has the ID wherever it moved. A
// record removed meanwhile is not written into another's place. C is a collection with
// IndexOfID(), IDOf() and Items().
template<class C> class TRecordEdit {
public:
    using Record = std::remove_cvref_t<decltype(std::declval<C &>().Items(0))>;

    explicit TRecordEdit(C &collection)
        : m_collection(collection)
    {
    }

    // Takes a copy of the record with that ID; false (and nothing to edit) when none has it.
    bool load(int id)
    {
        const int position = m_collection.IndexOfID(id);
        m_id = id;
        if (position < 0)
            m_copy.reset();
        else
            m_copy = m_collection.Items(position);
        return m_copy.has_value();
    }
    bool loadAt(int position) { return load(m_collection.IDOf(position)); }

    bool loaded() const { return m_copy.has_value(); }
    int id() const { return m_id; }
    Record &value() { return *m_copy; }
    const Record &value() const { return *m_copy; }

    // Writes the copy back; false when the record is gone or nothing was loaded.
    bool store()
    {
        const int position = m_copy ? m_collection.IndexOfID(m_id) : -1;
        if (position < 0)
            return false;
        m_collection.Items(position) = *m_copy;
        return true;
    }

private:
    C &m_collection;
    int m_id = -1;
    std::optional<Record> m_copy;
};

} // namespace zt
