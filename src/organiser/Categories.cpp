/*
 * Loads and stores categories through the shared collection-file functions, which get the section
 * and key names from kCategoryFile and hand each lambda a reader or writer for a record.
 */
#include "organiser/Categories.h"

#include "organiser/OrganiserFile.h"

namespace zt {

namespace {
const CollectionFile kCategoryFile {"CategoryConfig", "Category", "Deleted", "Name"};
} // namespace

void TMyCategory::LoadFromFile(const QString &path)
{
    const IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    std::vector<std::unique_ptr<TMyCategoryItem>> items;
    ReadCollection(ini, kCategoryFile, dates, [&](const SectionReader &r) {
        auto category = std::make_unique<TMyCategoryItem>();
        category->Name = r.escaped("Name", QStringLiteral("<new>"));
        category->RootID = r.integer("Root", 0);
        category->Text = r.escaped("Text", QString());
        category->Deleted = r.boolean("Deleted", false);
        items.push_back(std::move(category));
    });
    // Reached only after the whole read succeeded, so an Error above leaves the old records in
    // place.
    Replace(std::move(items));
}

void TMyCategory::SaveToFile(const QString &path) const
{
    // Starts from the file's present content, which keeps its other sections.
    IniFile ini = OpenCollectionFile(path);
    const TDateTimeText dates;
    WriteCollection(
        ini, kCategoryFile, Count(), dates, [&](int p) { return Items(p).Deleted; },
        [&](int p, SectionWriter &w) {
            const TMyCategoryItem &category = Items(p);
            w.escaped("Name", category.Name);
            w.integer("Root", category.RootID);
            w.escaped("Text", category.Text);
            w.boolean("Deleted", false);
        });
    SaveCollectionFile(ini);
}

TMyCategoryItem &TMyCategory::AddCategory(const QString &name)
{
    TMyCategoryItem &category = Add();
    category.Name = name;
    // Count() already includes the new item: the first category of a fresh collection has RootID 1
    // but ID 0.
    category.RootID = Count();
    category.Text = QStringLiteral("//");
    return category;
}

} // namespace zt
