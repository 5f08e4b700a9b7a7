/*
 * Checks how the program picks, fills and searches its folders. A writable program folder is used
 * as the data folder itself; otherwise a folder in the user's generic data location takes over,
 * and PrepareDataFolder creates it and copies in named files lying beside the program. Shipped
 * files are looked up over three places in a fixed order, and folder settings are turned into a
 * stored form and back. Tests that touch files work inside a TempDir of their own, while the pure
 * path tests use invented paths that need not exist.
 */
#include "core/DataFolder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zt;

TEST(DataFolder, ReadOnlyProgramFolderGivesTheUsersDataFolder)
{
    test::TempDir program;
    // The flag decides alone here: with true the program's own folder comes back unchanged, with
    // false the same folder is passed over.
    EXPECT_EQ(DataFolderFor(program.path(), true), program.path());
    EXPECT_EQ(DataFolderFor(program.path(), false),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zentick"));
}

TEST(DataFolder, AnInstallsBinFolderIsNeverTheDataFolder)
{
    const QString install = QStringLiteral("/opt/zt/bin");
    // The match is on the whole folder and not on its beginning: /usr/bin counts as installed, but
    // /usr/bin/zentick below it does not. A trailing slash makes no difference.
    const struct {
        const char *folder;
        bool installed;
    } cases[] = {{"/opt/zt/bin", true}, {"/opt/zt/bin/", true}, {"/usr/bin", true}, {"/usr/local/bin", true},
        {"/home/anna/zentick", false}, {"/usr/bin/zentick", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsInstalledProgramFolder(QString::fromLatin1(c.folder), install), c.installed) << c.folder;
}

TEST(DataFolder, IsCreatedPrivateAndTakesInTheFilesBesideTheProgram)
{
    test::TempDir root;
    QDir().mkpath(root.file(QStringLiteral("program")));
    root.write(QStringLiteral("program/config.ini"), "beside");
    root.write(QStringLiteral("program/events.ini"), "beside");
    const QString data = root.file(QStringLiteral("home/share/zentick"));
    // notes.ini is asked for but exists nowhere, so it must appear neither in the data folder nor
    // in the report, and its absence must not make the call fail.
    const QStringList names {
        QStringLiteral("config.ini"), QStringLiteral("events.ini"), QStringLiteral("notes.ini")};

    DataFolderReport report = PrepareDataFolder(data, root.file(QStringLiteral("program")), names);
    ASSERT_TRUE(report.ok);
    EXPECT_TRUE(QFileInfo(data).isDir());
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: 0700
    // means that only the owner may list, enter or change the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(root.read(QStringLiteral("home/share/zentick/config.ini")), "beside");
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/notes.ini")));
    EXPECT_EQ(report.lines,
        (QStringList {QStringLiteral("Data folder: ") + data,
            QStringLiteral(
                "Files beside the program in %1: copied into the data folder: config.ini, events.ini")
                .arg(root.file(QStringLiteral("program")))}));

    // The data folder's own files are never overwritten, and the user is told.
    root.write(QStringLiteral("home/share/zentick/events.ini"), "mine");
    // The two copies now differ, so an overwrite would show up as "newer beside" in the data
    // folder.
    root.write(QStringLiteral("program/events.ini"), "newer beside");
    // Both names are expected below, though only events.ini was rewritten: the first call already
    // copied config.ini, so by now the data folder has its own of each.
    report = PrepareDataFolder(data, root.file(QStringLiteral("program")), names);
    EXPECT_EQ(root.read(QStringLiteral("home/share/zentick/events.ini")), "mine");
    EXPECT_TRUE(report.lines.value(1).endsWith(
        QStringLiteral("not used, the data folder has its own: config.ini, events.ini")));

    // A portable copy's data folder is its own folder: nothing to take in.
    report = PrepareDataFolder(
        root.file(QStringLiteral("program")), root.file(QStringLiteral("program")), names);
    EXPECT_EQ(report.lines.size(), 1);
}

TEST(DataFolder, UnusableFolderIsReported)
{
    test::TempDir root;
    // A plain file stands where the parent folder would have to be, so creating file/zentick fails
    // whatever rights the test runs with.
    root.write(QStringLiteral("file"), "x");
    const DataFolderReport report = PrepareDataFolder(root.file(QStringLiteral("file/zentick")), {}, {});
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.lines.value(0).contains(QStringLiteral("cannot be used")))
        << report.lines.value(0).toStdString();
}

TEST(DataFolder, ShippedFilesAreFoundInTheUsersFolderThenBesideTheProgramThenTheShareFolder)
{
    test::TempDir root;
    for (const char *folder : {"user", "program/themes", "share/themes"})
        QDir().mkpath(root.file(QString::fromLatin1(folder)));
    root.write(QStringLiteral("user/mine.ztth"), "u");
    root.write(QStringLiteral("program/mine.ztth"), "p");
    root.write(QStringLiteral("program/themes/mine.ztth"), "p");
    root.write(QStringLiteral("program/themes/both.ztth"), "p");
    root.write(QStringLiteral("share/themes/both.ztth"), "s");
    root.write(QStringLiteral("share/themes/installed.ztth"), "s");
    // The themes subfolder is added below the program and share folders only; the user's folder is
    // searched directly, as its path already is the full place.
    const ShippedPlaces places {root.file(QStringLiteral("program")), root.file(QStringLiteral("share"))};
    // Each name shows one step of the order: mine.ztth lies in both the user's and the program's
    // folder and the user's wins, both.ztth is taken from the program before share, and
    // installed.ztth is left to share. A name found nowhere still gives a path, the one in the
    // user's folder, so a caller cannot take a result as proof that the file exists.
    const struct {
        const char *name;
        const char *found;
    } cases[] = {
        {"mine.ztth", "user/mine.ztth"},
        {"both.ztth", "program/themes/both.ztth"},
        {"installed.ztth", "share/themes/installed.ztth"},
        {"missing.ztth", "user/missing.ztth"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindShippedFile(root.file(QStringLiteral("user")), QStringLiteral("themes"),
                      QString::fromLatin1(c.name), places),
            root.file(QString::fromLatin1(c.found)))
            << c.name;
}

TEST(DataFolder, FoldersInsideTheDataFolderAreStoredRelative)
{
    const QString data = QStringLiteral("/home/me/zentick");
    // The data folder itself is stored as a dot, because an empty text already stands for no
    // folder. zentick-old begins with the same letters but is a different folder, so it keeps its
    // absolute path.
    const struct {
        const char *folder;
        const char *stored;
    } cases[] = {
        {"/home/me/zentick/themes", "themes"},
        {"/home/me/zentick/my/sounds/", "my/sounds"},
        {"/home/me/zentick", "."},
        {"/home/me/zentick-old/themes", "/home/me/zentick-old/themes"},
        {"/usr/share/zentick/themes", "/usr/share/zentick/themes"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString folder = QString::fromLatin1(c.folder);
        // The data folder is given with a trailing slash here and without one to ResolveFolder, so
        // the result must not hang on it.
        const QString stored = StoredFolder(data + QLatin1Char('/'), folder);
        EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.folder;
        // The way back gives the cleaned path, not the exact input: /home/me/zentick/my/sounds/ is
        // stored as my/sounds and returns without its last slash.
        EXPECT_EQ(ResolveFolder(data, stored), QDir::cleanPath(folder)) << c.folder;
    }
}
