#pragma once

#include "platform/Error.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <vector>

namespace zt {

// An ordered list of records. A record's position is its place in the list; its ID comes
// from a counter of the collection that is never reset, so windows and lists that must
// survive removals keep IDs and find positions with IndexOfID. Records are shared: whoever
// holds one through Item() keeps a valid record while the collection is reloaded under it.
template<class T> class TCollection {
public:
    T &Add()
    {
        const int id = m_nextId++;
        m_items.push_back({id, std::make_shared<T>()});
        tell(*m_items.back().item, id);
        return *m_items.back().item;
    }
    void Remove(int position)
    {
        check(position);
        m_items.erase(m_items.begin() + position);
    }
    T &Items(int position) const
    {
        check(position);
        return *m_items[size_t(position)].item;
    }
    std::shared_ptr<T> Item(int position) const
    {
        check(position);
        return m_items[size_t(position)].item;
    }
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    int IDOf(int position) const
    {
        check(position);
        return m_items[size_t(position)].id;
    }
    // -1 when no record has the ID.
    int IndexOfID(int id) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].id == id)
                return int(i);
        return -1;
    }
    void Clear() { m_items.clear(); }

protected:
    // Puts records read aside in place of the current ones, so a failed load leaves the
    // collection as it was. Each gets a new ID.
    template<class P> void Replace(std::vector<P> items)
    {
        std::vector<int> ids;
        ids.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            ids.push_back(m_nextId++);
        Replace(std::move(items), ids);
    }
    // The same with the IDs given, one per record: for records known to be the ones that
    // had these IDs.
    template<class P> void Replace(std::vector<P> items, const std::vector<int> &ids)
    {
        std::vector<Slot> slots;
        slots.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            slots.push_back({ids[i], std::shared_ptr<T>(std::move(items[i]))});
            tell(*slots.back().item, ids[i]);
        }
        m_items.swap(slots);
    }
    std::vector<int> IDs() const
    {
        std::vector<int> ids;
        ids.reserve(m_items.size());
        for (const Slot &s : m_items)
            ids.push_back(s.id);
        return ids;
    }

private:
    void check(int position) const
    {
        if (position < 0 || position >= Count())
            throw Error(QStringLiteral("List index out of bounds (%1)").arg(position));
    }
    // A record that carries its own ID (for code that only has the record) is told it.
    static void tell(T &item, int id)
    {
        if constexpr (requires { item.setID(id); })
            item.setID(id);
    }

    struct Slot {
        int id;
        std::shared_ptr<T> item;
    };
    std::vector<Slot> m_items;
    int m_nextId = 0;
};

} // namespace zt
