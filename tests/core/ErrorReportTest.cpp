/*
 * Checks how errors met while loading reach the user and the log. While an ErrorGathering lives,
 * reported errors are held back from the notifier and shown as one notice when it is finished or
 * goes out of scope; after that each error is shown at once again. LoadErrors works a step
 * earlier, folding repeated and very numerous faults of a file into a bounded list of lines.
 */
#include "core/ErrorReport.h"
#include "core/LoadLanguage.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/SectionIO.h"
#include "support/App.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace zt;

TEST(StartupErrors, GatheredIntoOneNoticeAndEachLogged)
{
    struct Case {
        int errors;
        const char *title; // of the one notice; nullptr for none
        const char *text; // what the notice starts with
    };
    // A single error keeps its own title and text. With several the title becomes general and
    // three are spelled out, so of five errors two are left for the count.
    const Case cases[] = {
        {0, nullptr, ""},
        {1, "Zentick - Error read file :", "error 1"},
        {5, "Zentick - Error", "5 errors while loading:\nerror 1\nerror 2\nerror 3\n... and 2 more."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.errors);
        const test::TestData data;
        test::FakeNotifier shown;
        {
            // The inner block sets the moment of the notice: nothing may be shown while it is
            // open, and its end, by destroying the object, shows what was gathered.
            ErrorGathering gathering;
            // The first error asks for 10 seconds and the later ones for 4; the joint notice must
            // stay for 10, so a long wish is not lost to a shorter one after it.
            for (int i = 1; i <= c.errors; ++i)
                ReportError(
                    QStringLiteral("error %1").arg(i), QStringLiteral("Error read file :"), i == 1 ? 10 : 4);
            EXPECT_TRUE(shown.texts.isEmpty());
        }
        EXPECT_EQ(data.log().count("Error read file : : error "), c.errors);
        if (!c.title) {
            EXPECT_TRUE(shown.texts.isEmpty());
            continue;
        }
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_EQ(shown.titles[0], QLatin1String(c.title));
        EXPECT_TRUE(shown.texts[0].startsWith(QLatin1String(c.text))) << qPrintable(shown.texts[0]);
        EXPECT_EQ(shown.lastSeconds, 10);
        if (c.errors > 1) {
            // The notice leaves out some errors, so it ends with the path of the log, where each
            // one stands.
            EXPECT_TRUE(shown.texts[0].endsWith(data.dir().file(QStringLiteral("ztremind.log"))));
        }
    }
}

TEST(StartupErrors, LoadersAndHandlersOfTheStartUpGiveOneNoticeThenErrorsComeAsBefore)
{
    test::app();
    const test::TestData data;
    test::FakeNotifier shown;
    data.dir().write(
        QStringLiteral("config.ini"), "[CONFIGURATION]\r\nLocationX=zzz\r\nLANGUAGE=gone.lng\r\n");
    const QString config = data.dir().file(QStringLiteral("config.ini"));
    {
        ErrorGathering gathering;
        // The settings have to be read first, as they name the language file that LoadLanguage
        // then fails to find.
        ReadSettings();
        LoadLanguage();
        RunReported([] { throw std::runtime_error("a start-up step failed"); });
        // Shows the notice before the object's life ends. The list can still be read afterwards,
        // in the order in which the errors came.
        gathering.finish();
        EXPECT_EQ(gathering.errors(),
            QStringList(
                {config + QStringLiteral(": [CONFIGURATION] LocationX: 'zzz' is not a valid integer value"),
                    Options().FolderLanguages
                        + QStringLiteral("/gone.lng: no such language file; the texts stay in English"),
                    QStringLiteral("a start-up step failed")}));
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_TRUE(shown.texts[0].startsWith(QLatin1String("3 errors while loading:\n") + config));

        // Gathering is over although the object still exists, so this error gets a second notice
        // of its own at once.
        RunReported([] { throw std::runtime_error("later"); });
        ASSERT_EQ(shown.texts.size(), 2);
        EXPECT_EQ(shown.texts[1], QStringLiteral("later"));
    }
    // The unreadable value is not taken as 0; the option holds 4.
    EXPECT_EQ(Options().LocationX, 4);
    EXPECT_TRUE(data.log().contains("LocationX: 'zzz' is not a valid integer value"));
}

TEST(LoadErrors, EachToldOnceAndAFileOfJunkInFiftyLinesAndACount)
{
    LoadErrors errors;
    // Sixty sections, each reported twice, make sixty different errors: fifty lines and one for
    // the other ten, 51 in all. Had repeats been kept, the second line would name S0 again instead
    // of S1.
    for (int i = 0; i < 60; ++i)
        for (int twice = 0; twice < 2; ++twice)
            errors.add(QStringLiteral("f.ini"), "S" + QByteArray::number(i), QString(), "Key",
                NotAValid(QStringLiteral("x"), "date"));
    const QStringList lines = errors.lines();
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[1], QStringLiteral("f.ini: [S1] Key: 'x' is not a valid date"));
    EXPECT_EQ(lines[50], QStringLiteral("f.ini: 10 more values cannot be read"));
}
