#pragma once

#include "core/Collection.h"

#include <QString>

namespace zt {

// A named group of contacts. Contacts refer to a category by its ID, which is its load
// position when the collection is loaded into a fresh TMyCategory.
struct TMyCategoryItem {
    QString Name;
    int RootID = 0; // the number of categories after adding it; stored only
    QString Text; // "//" for categories made by the program
    bool Deleted = false;
};

// The categories of contacts.ini (sections "CategoryConfig" and "Category<p>"). The contact
// sections of the same file are left as they are.
class TMyCategory : public TCollection<TMyCategoryItem> {
public:
    // Replaces the collection with the file's categories (a missing file gives none). An
    // unreadable file throws zt::Error and leaves the collection as it was.
    void LoadFromFile(const QString &path);
    // Writes every category, atomically; throws zt::Error "Unable to write to <path>".
    void SaveToFile(const QString &path) const;

    // Appends a category as the "Add category" command makes it.
    TMyCategoryItem &AddCategory(const QString &name);
};

} // namespace zt
