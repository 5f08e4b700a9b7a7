// The program's telephone line is made on its first use, and its dialing window when a call
// first shows it.
#include "telephony/ui/OnDemandTelephony.h"
#include "LineFakes.h"
#include "platform/Error.h"
#include "support/App.h"
#include "support/Fakes.h"
#include "support/TempDir.h"
#include "telephony/ui/DialingWindow.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// Gives the telephony object a factory instead of a ready service, so a test can count how often
// and when the line is made.
class OnDemandTelephonyTest : public ::testing::Test {
protected:
    OnDemandTelephonyTest()
        : telephony(dir.file(QStringLiteral("config.ini")), [this] {
            ++made;
            auto fake = std::make_unique<FakeLines>();
            fake->devices.resize(1);
            fake->devices[0].caps.name = QStringLiteral("USB Modem");
            // Kept as a bare pointer for the test; ownership goes to the caller of the factory. It
            // is null until the first use.
            lines = fake.get();
            return fake;
        })
    {
        app();
    }

    // Searches the application's top-level widgets, so it also shows that no window exists yet:
    // the result is then null.
    static TformDialing *dialingWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialing = qobject_cast<TformDialing *>(w))
                return dialing;
        return nullptr;
    }

    TempDir dir;
    int made = 0;
    FakeLines *lines = nullptr;
    TOnDemandTelephony telephony;
};

TEST_F(OnDemandTelephonyTest, MadeOnceOnFirstUseWithTheDialingWindowWhenACallShowsIt)
{
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(telephony.made());
    EXPECT_EQ(telephony.lineNames(), QStringList {QStringLiteral("USB Modem")});
    // The second listing must come from the same service; `made` stays 1.
    EXPECT_EQ(telephony.lineNames(), QStringList {QStringLiteral("USB Modem")});
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(telephony.made());
    EXPECT_EQ(dialingWindow(), nullptr); // listing the devices shows nothing

    // The ports' settings come from the settings file it was given.
    dir.write(QStringLiteral("config.ini"), "[Modem tty0]\r\nSpeed=9600\r\nInit=AT&F\r\n");
    // The file was written after the line was made and still counts, because the settings are read
    // when this callback is called.
    ASSERT_TRUE(lines->settings);
    EXPECT_EQ(lines->settings(QStringLiteral("tty0")).speed, 9600);
    EXPECT_EQ(lines->settings(QStringLiteral("tty0")).init, QStringLiteral("AT&F"));

    telephony.dialUp(0, QStringLiteral("555"), true);
    TformDialing *w = dialingWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ModemName->text(), QStringLiteral("USB Modem"));
    // The test connects nothing here: the telephony object itself has joined the button to the
    // line.
    w->bHangUp->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines->calls,
        QStringList({QStringLiteral("makeCall 555"), QStringLiteral("drop 7"), QStringLiteral("purge")}));
}

TEST_F(OnDemandTelephonyTest, ALineThatCannotBeMadeIsReportedOnceAndOffersNoDevice)
{
    FakeLines other;
    RecordingLineUi ui;
    // Holds the one place for a line in this process, so the line that `telephony` tries to make
    // is refused.
    TTAPILine existing(other, ui); // one line per process
    ErrorCapture errors;
    EXPECT_TRUE(telephony.lineNames().isEmpty());
    EXPECT_THROW(telephony.dialUp(0, QStringLiteral("555"), true), Error);
    EXPECT_TRUE(telephony.lineNames().isEmpty());
    // Three uses ran the factory once, so the failure is remembered. Listing then gives no names,
    // while dialling throws.
    EXPECT_EQ(made, 1);
    // `made` counts runs of the factory; this tells whether a line came of it, which it did not.
    EXPECT_FALSE(telephony.made());
    EXPECT_EQ(
        errors.texts, QStringList {QStringLiteral("TAPILine component already exists in this process.")});
}

} // namespace
} // namespace zt::test
