// The dialing window and the two modem dialogs, driven through the line as the program does.
#include "telephony/ui/DialingWindow.h"
#include "LineFakes.h"
#include "support/App.h"
#include "support/TempDir.h"
#include "telephony/ModemSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// Drives the real windows through a TTAPILine over one fake device, whose settings key is "tty0".
// No dialog has to wait for a user: tests replace runDialog or click the buttons themselves.
class DialingWindowTest : public ::testing::Test {
protected:
    DialingWindowTest()
        : windows(dir.file(QStringLiteral("config.ini")))
    {
        app();
        lines.devices.resize(1);
        lines.devices[0].caps.name = QStringLiteral("USB Modem (ttyACM0)");
    }

    // Must stay ahead of `windows`, whose constructor argument is a path inside this folder.
    TempDir dir;
    FakeLines lines;
    TLineWindows windows;
};

TEST_F(DialingWindowTest, ShownWhileCallingWithTheDeviceAndHangUp)
{
    TTAPILine line(lines, windows);
    // The test joins the button to the line here; the click below reaches HangUp() through this
    // callback.
    windows.dialing().onHangUp = [&] { line.HangUp(); };
    TformDialing &w = windows.dialing();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dialing..."));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.bHangUp->text(), QStringLiteral("&Hang up"));

    line.dialUp(0, QStringLiteral("555"), true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ModemName->text(), QStringLiteral("USB Modem (ttyACM0)"));
    QTest::keyClick(&w, Qt::Key_Escape); // no way out but the button
    EXPECT_TRUE(w.isVisible());
    w.bHangUp->click();
    EXPECT_FALSE(w.isVisible());
    // 7 is the handle the fake gives to each call it places. The call is dropped first, and the
    // purge follows.
    EXPECT_EQ(lines.calls,
        QStringList({QStringLiteral("makeCall 555"), QStringLiteral("drop 7"), QStringLiteral("purge")}));
}

TEST_F(DialingWindowTest, ModemSettingsAreKeptPerPortInConfigIni)
{
    TTAPILine line(lines, windows);
    // Takes the place of running the dialog: it checks the fields, edits them and clicks Save
    // before configDialog() returns. It returns nothing, which ASSERT_TRUE needs.
    windows.runDialog = [](QDialog &d) {
        auto *s = qobject_cast<TfrmModemSettings *>(&d);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Modem Settings"));
        EXPECT_EQ(s->lbDevice->text(), QStringLiteral("USB Modem (ttyACM0)"));
        // No config.ini exists yet, so these are the defaults.
        EXPECT_EQ(s->cSpeed->currentText(), QStringLiteral("115200"));
        EXPECT_EQ(s->cInit->text(), QStringLiteral("ATZ"));
        s->cSpeed->setCurrentText(QStringLiteral("9600"));
        s->cInit->setText(QStringLiteral("AT&F E0"));
        s->cmdSave->click();
    };
    line.configDialog(0, QStringLiteral("555"), true);
    const QString config = dir.file(QStringLiteral("config.ini"));
    const LineSettings saved = ReadModemSettings(config, QStringLiteral("tty0"));
    EXPECT_EQ(saved.speed, 9600);
    EXPECT_EQ(saved.init, QStringLiteral("AT&F E0"));
    EXPECT_EQ(ReadModemSettings(config, QStringLiteral("tty1")).speed, 115200); // another port

    // What the file holds is bounded: an unknown speed and an overlong init string.
    dir.write(QStringLiteral("config.ini"),
        "[Modem tty0]\r\nSpeed=12345\r\nInit=" + QByteArray(500, 'X') + "\r\n[Modem tty1]\r\nSpeed=-1\r\n");
    // 12345 and -1 are not accepted as speeds and give the default 115200; the 500 characters of
    // the init string are cut to 60.
    EXPECT_EQ(ReadModemSettings(config, QStringLiteral("tty0")).speed, 115200);
    EXPECT_EQ(ReadModemSettings(config, QStringLiteral("tty0")).init.size(), 60);
    EXPECT_EQ(ReadModemSettings(config, QStringLiteral("tty1")).speed, 115200);
}

TEST_F(DialingWindowTest, ConnectionsConfigShowsTheNumberAsDialled)
{
    TTAPILine line(lines, windows);
    QString dialled;
    windows.runDialog = [&](QDialog &d) {
        auto *c = qobject_cast<TfrmConnectionsConfig *>(&d);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Connections Config"));
        EXPECT_EQ(c->edNumber->text(), QStringLiteral("5p0"));
        // Copied out so that it can be compared after the dialog has closed.
        dialled = c->edDialled->text();
        c->cmdClose->click();
    };
    line.translateDialog(0, QStringLiteral("5p0"), true);
    // The fake service only puts "ATD" in front, so the 'p' stays lower case; the real
    // AtModemLines would make it upper case.
    EXPECT_EQ(dialled, QStringLiteral("ATD5p0"));
}

} // namespace
} // namespace zt::test
