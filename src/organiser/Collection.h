#pragma once

#include "platform/Error.h"

#include <QString>
#include <memory>
#include <vector>

namespace zt {

// An ordered list of organiser records. A record's position is its place in the list; its ID
// comes from a counter of the collection that is never reset, so windows and lists that must
// survive removals keep IDs and find positions with IndexOfID.
template<class T> class TCollection {
public:
    T &Add()
    {
        m_items.push_back({m_nextId++, std::make_unique<T>()});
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
    // collection as it was.
    void Replace(std::vector<std::unique_ptr<T>> items)
    {
        std::vector<Slot> slots;
        slots.reserve(items.size());
        for (auto &item : items)
            slots.push_back({m_nextId++, std::move(item)});
        m_items.swap(slots);
    }

private:
    void check(int position) const
    {
        if (position < 0 || position >= Count())
            throw Error(QStringLiteral("List index out of bounds (%1)").arg(position));
    }

    struct Slot {
        int id;
        std::unique_ptr<T> item;
    };
    std::vector<Slot> m_items;
    int m_nextId = 0;
};

} // namespace zt
