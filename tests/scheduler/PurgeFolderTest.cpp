/*
 * Runs mask matching, purging and path refusal against real files in a temporary folder. A purge
 * case builds a fresh tree, purges a path made of folder plus mask, and compares the names left
 * with the full listing minus those the case expects gone. Beside the purged folder lies a second
 * one that the tree reaches through links, and each purge is followed by a check that its
 * read-only file is unchanged. Paths that lead to the file system's root go only to the function
 * that gives the refusal reason, not to the one that deletes.
 */
#include "scheduler/PurgeFolder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace zt;

TEST(PurgeFolder, MaskRules)
{
    struct Case {
        const char *mask, *name;
        bool matches;
    };
    // The mask has to cover the whole name: "a*b*c" rejects "aXbYc.d" because ".d" is left over,
    // yet accepts "aXbYbZc", where the second "*" must stretch past a "b". A "*" may also stand
    // for nothing, so "*.log" takes ".log". An ending ".*" may be absent as a whole, which lets
    // "report.*" take "report" but not "reports".
    const Case cases[] = {
        {"*.*", "a.txt", true},
        {"*.*", "noext", true}, // a mask ending in ".*" takes names without a dot
        {"*.*", ".hidden", true},
        {"*", "a.b.c", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "a.TXT", false}, // letter case counts on this file system
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYc.d", false},
        {"report.*", "report", true},
        {"report.*", "report.pdf", true},
        {"report.*", "reports", false},
        {"*.log", ".log", true},
        {"x", "x", true},
        {"x", "xx", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MaskMatches(QString::fromLatin1(c.mask), QString::fromLatin1(c.name)), c.matches)
            << c.mask << " / " << c.name;
}

namespace {

// A folder to purge and, beside it, one that links from inside must never reach.
class PurgeTree {
public:
    PurgeTree()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("work/sub/deep"));
        // A folder with a file-like name shows that a mask picks folders too.
        root.mkpath(QStringLiteral("work/dir.log"));
        root.mkpath(QStringLiteral("work/locked"));
        root.mkpath(QStringLiteral("outside"));
        for (const char *name :
            {"work/a.txt", "work/b.log", "work/noext", "work/.hidden", "work/ro.txt", "work/sub/c.txt",
                "work/sub/deep/d.log", "work/dir.log/e.txt", "work/locked/f.txt", "outside/keep.txt"})
            m_dir.write(QString::fromLatin1(name), "x");
        // Permissions are set after the files are written, because nothing could be created in
        // "locked" once its write right is gone.
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(m_dir.file(QStringLiteral("work/ro.txt")), readOnly);
        // A purge that followed a link and made its target writable before deleting would leave a
        // trace here even if the file survived.
        QFile::setPermissions(m_dir.file(QStringLiteral("outside/keep.txt")), readOnly);
        // Without the owner's write right, f.txt cannot be removed from this folder until the
        // purge restores that right.
        QFile::setPermissions(m_dir.file(QStringLiteral("work/locked")), readOnly | QFile::ExeOwner);
        QFile::link(m_dir.file(QStringLiteral("outside")), m_dir.file(QStringLiteral("work/link")));
        // The link's name ends in ".log", so the "*.log" case has to remove the link and leave its
        // target.
        QFile::link(
            m_dir.file(QStringLiteral("outside/keep.txt")), m_dir.file(QStringLiteral("work/linkfile.log")));
    }

    // Lets the temporary folder go again when the test ran without root's rights.
    ~PurgeTree()
    {
        const QString locked = m_dir.file(QStringLiteral("work/locked"));
        // A purge may already have taken the folder. Otherwise it needs its write right back
        // before m_dir, destroyed after this body, can empty it.
        if (QFileInfo(locked).isDir())
            QFile::setPermissions(locked, QFile::permissions(locked) | QFile::WriteOwner);
    }

    // The closing slash lets a mask or a subfolder be appended directly.
    QString work() const { return m_dir.file(QStringLiteral("work")) + u'/'; }

    // Every path left under work/, relative to it.
    QSet<QString> left() const
    {
        QSet<QString> names;
        collect(work(), QString(), &names);
        return names;
    }

    // The outside folder is as it was, permissions included.
    bool outsideIntact() const
    {
        const QString keep = m_dir.file(QStringLiteral("outside/keep.txt"));
        return QFileInfo::exists(keep) && !(QFile::permissions(keep) & QFile::WriteOwner);
    }

private:
    static void collect(const QString &folder, const QString &prefix, QSet<QString> *names)
    {
        // Hidden is needed so that ".hidden" counts as left when a purge misses it.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries) {
            names->insert(prefix + e.fileName());
            // isDir() answers for a link's target, so the link test keeps the walk out of the
            // outside folder; the link itself is still listed by its name.
            if (e.isDir() && !e.isSymLink())
                collect(e.absoluteFilePath(), prefix + e.fileName() + u'/', names);
        }
    }

    test::TempDir m_dir;
};

QSet<QString> set(std::initializer_list<const char *> names)
{
    QSet<QString> s;
    for (const char *n : names)
        s.insert(QString::fromLatin1(n));
    return s;
}

// Readable in a failure message.
std::string listed(const QSet<QString> &names)
{
    // A QSet has no fixed order, so two equal sets could print differently without the sort.
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST(PurgeFolder, DeletesWhatTheMaskMatchesAndNeverFollowsLinks)
{
    const QSet<QString> all = PurgeTree().left();
    struct Case {
        const char *mask;
        QSet<QString> gone;
    };
    // Masks apply to the top level only, and a matching folder goes with all it holds: "*.log"
    // takes dir.log/e.txt but leaves sub/deep/d.log. "?.txt" takes a.txt and leaves ro.txt, whose
    // stem has two letters.
    const Case cases[] = {
        {"*.*", all},
        {"", all}, // no mask means "*.*"
        {"*.log", set({"b.log", "dir.log", "dir.log/e.txt", "linkfile.log"})},
        {"?.txt", set({"a.txt"})},
        {"sub", set({"sub", "sub/c.txt", "sub/deep", "sub/deep/d.log"})},
        {"locked", set({"locked", "locked/f.txt"})},
        {"ro.txt", set({"ro.txt"})},
        {"link", set({"link"})},
        {"nothing*", {}},
    };
    for (const Case &c : cases) {
        PurgeTree tree;
        EXPECT_TRUE(PurgeFolder(tree.work() + QString::fromLatin1(c.mask), true, false, false)) << c.mask;
        EXPECT_EQ(listed(tree.left()), listed(all - c.gone)) << c.mask;
        EXPECT_TRUE(QFileInfo(tree.work()).isDir()) << c.mask; // the folder itself stays
        EXPECT_TRUE(tree.outsideIntact()) << c.mask;
    }
}

TEST(PurgeFolder, RemovesTheFolderItselfOnlyWhenAsked)
{
    PurgeTree tree;
    // The path has no mask and the last two flags are set, so "sub" goes with its contents while
    // its neighbours stay.
    EXPECT_TRUE(PurgeFolder(tree.work() + QStringLiteral("sub/"), true, true, true));
    EXPECT_FALSE(QFileInfo::exists(tree.work() + QStringLiteral("sub")));
    EXPECT_TRUE(QFileInfo::exists(tree.work() + QStringLiteral("a.txt")));
    EXPECT_TRUE(tree.outsideIntact());
}

TEST(PurgeFolder, RefusedPathsSayWhyAndTouchNothing)
{
    PurgeTree tree;
    const QString work = tree.work();
    // Kept apart from the tree, so no purge of the tree could ever meet it.
    const test::TempDir links;
    const QString rootLink = links.file(QStringLiteral("root"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), rootLink));
    // A relative path would depend on whatever the current folder happens to be.
    const QString saved = QDir::currentPath();
    // With the tree as current folder, a relative path that was wrongly accepted would hit the
    // tree's own files, and the listing below would show it.
    ASSERT_TRUE(QDir::setCurrent(work));

    const struct {
        QString path;
        const char *reason;
        bool safeToTry; // only paths inside the temporary tree are ever handed to PurgeFolder
    } cases[] = {
        {QStringLiteral("/"), "the root folder", false},
        {QStringLiteral("/*.*"), "the root folder", false},
        {QStringLiteral("//./"), "the root folder", false},
        {rootLink + QStringLiteral("/*.*"), "the root folder", false},
        {QStringLiteral("/.."), "\"..\" leads out of the folder", false},
        {QStringLiteral("*.*"), "a relative path", true},
        {QStringLiteral("sub/*.*"), "a relative path", true},
        {QStringLiteral("./"), "a relative path", true},
        {work + QStringLiteral("sub/../../outside/*.*"), "\"..\" leads out of the folder", true},
        {work + QStringLiteral("sub/.."), "\"..\" leads out of the folder", true},
        {work + QStringLiteral("missing/*.*"), "no such folder", true},
        {work + QStringLiteral("a.txt/*.*"), "no such folder", true},
        {work + QStringLiteral("sub/*.*"), "", true},
    };
    const QSet<QString> before = tree.left();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(PurgeRefusal(c.path), QString::fromUtf8(c.reason));
        // An empty reason means the path is accepted, so the last case is not purged here; it
        // would empty "sub" and spoil the comparison for later cases.
        if (c.safeToTry && *c.reason) {
            EXPECT_FALSE(PurgeFolder(c.path, true, false, false));
            EXPECT_EQ(listed(tree.left()), listed(before));
            EXPECT_TRUE(tree.outsideIntact());
        }
    }
    // The current folder belongs to the whole process, and the tree is about to be removed from
    // under it.
    QDir::setCurrent(saved);
}
