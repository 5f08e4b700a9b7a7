#include "organiser/OrganiserFile.h"

#include <algorithm>

namespace zt {

QByteArray SectionName(const char *prefix, int position)
{
    return QByteArray(prefix) + QByteArray::number(position);
}

IniFile OpenCollectionFile(const QString &path)
{
    IniFile ini(path);
    if (!ini.ok())
        throw Error(ini.error());
    return ini;
}

void ReadCollection(const IniFile &ini, const CollectionFile &file, const TDateTimeText &dates,
    const std::function<void(const SectionReader &)> &read)
{
    LoadErrors errors;
    ReadCollection(ini, file, dates, &errors, read);
    errors.report();
}

void ReadCollection(const IniFile &ini, const CollectionFile &file, const TDateTimeText &dates,
    LoadErrors *errors, const std::function<void(const SectionReader &)> &read)
{
    const int count = std::clamp(
        SectionReader(ini, file.countSection, dates, errors).integer("count", 0), 0, kMaxOrganiserRecords);
    for (int p = 0; p < count; ++p) {
        const SectionReader r(ini, SectionName(file.prefix, p), dates, errors, file.nameKey);
        if (r.boolean(file.deletedKey, true))
            continue;
        read(r);
    }
}

void WriteCollection(IniFile &ini, const CollectionFile &file, int count, const TDateTimeText &dates,
    const std::function<bool(int)> &deleted, const std::function<void(int, SectionWriter &)> &write)
{
    ini.writeInteger(QString::fromLatin1(file.countSection), QStringLiteral("count"), count);
    // Records deleted before this save must not stay readable past the count.
    ini.eraseNumberedSections(file.prefix, count);
    for (int p = 0; p < count; ++p) {
        const QByteArray section = SectionName(file.prefix, p);
        if (deleted(p)) {
            ini.eraseSection(QString::fromLatin1(section));
            continue;
        }
        // Written over in place, an unchanged value keeps its line and costs no new one. When
        // the section then still holds keys the record does not write (or twins), it is
        // erased and written anew, so it holds exactly the record's keys.
        SectionWriter w(ini, section, dates);
        write(p, w);
        if (ini.keyCount(section) != w.written()) {
            ini.eraseSection(QString::fromLatin1(section));
            SectionWriter fresh(ini, section, dates);
            write(p, fresh);
        }
    }
}

void SaveCollectionFile(IniFile &ini)
{
    if (!ini.save())
        throw Error(QStringLiteral("Unable to write to %1").arg(ini.path()));
}

} // namespace zt
