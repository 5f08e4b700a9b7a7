#pragma once

#include "core/ErrorReport.h"
#include "core/Options.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/Notifier.h"
#include "platform/SessionControl.h"
#include "platform/SoundPlayer.h"
#include "platform/Telephony.h"
#include "platform/WindowManager.h"
#include "support/TempDir.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace zt::test {

// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime &start)
        : m_now(start)
    {
        setClock(this);
    }
    ~FakeClock() override { setClock(nullptr); }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

// Records every notice instead of showing it.
class FakeNotifier final : public Notifier {
public:
    FakeNotifier() { setNotifier(this); }
    ~FakeNotifier() override { setNotifier(nullptr); }
    void notify(const QString &title, const QString &text, int seconds) override
    {
        titles << title;
        texts << text;
        lastSeconds = seconds;
        click = nullptr;
    }
    void notifyClickable(
        const QString &title, const QString &text, int seconds, std::function<void()> onClick) override
    {
        notify(title, text, seconds);
        click = std::move(onClick);
    }
    QStringList titles, texts;
    int lastSeconds = 0;
    std::function<void()> click; // of the last notice, when it offered one
};

// Records every reported error instead of logging and showing it.
class ErrorCapture final : public ErrorSink {
public:
    ErrorCapture() { setErrorSink(this); }
    ~ErrorCapture() override { setErrorSink(nullptr); }
    void report(const QString &, const QString &text, int) override { texts << text; }
    QStringList texts;
};

// The fakes below install themselves while they live and record what they are asked. Given a
// journal, they also write each request into it, so a test sees the order of the steps across
// several fakes.

// Knows a fixed set of programs and records what it is asked to start or open.
class FakeLauncher final : public Launcher {
public:
    explicit FakeLauncher(QStringList *journal = nullptr);
    ~FakeLauncher() override;
    bool programExists(const QString &program) const override { return installed.contains(program); }
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;

    struct Start {
        QString program;
        QStringList arguments;
        bool operator==(const Start &) const = default;
    };
    QSet<QString> installed;
    QList<Start> started;
    QList<QUrl> opened;
    bool programsStart = true;
    bool urlsOpen = true;

private:
    QStringList *m_journal;
};

// A desktop of made-up windows; iconifying and closing only record the request.
class FakeWindowManager final : public WindowManager {
public:
    FakeWindowManager();
    ~FakeWindowManager() override;
    QList<TopLevelWindow> topLevelWindows() override { return windows; }
    bool iconify(WindowId id) override;
    bool closeWindow(WindowId id) override;

    QList<TopLevelWindow> windows;
    QList<WindowId> iconified, closed;
    WindowId refuses = 0; // the request for this window cannot be sent
};

// Records "lock", "logOff", "reboot" and "powerOff" instead of doing them; when `fails`, each
// throws as logind's refusal would.
class FakeSessionControl final : public SessionControl {
public:
    explicit FakeSessionControl(QStringList *journal = nullptr);
    ~FakeSessionControl() override;
    void lock() override { call(QStringLiteral("lock")); }
    void logOff() override { call(QStringLiteral("logOff")); }
    void reboot() override { call(QStringLiteral("reboot")); }
    void powerOff() override { call(QStringLiteral("powerOff")); }

    QStringList calls;
    bool fails = false;

private:
    void call(const QString &what);
    QStringList *m_journal;
};

// Records every sound it is asked to play: "beep F D", "system K", "file PATH wait|async".
class FakeSoundPlayer final : public SoundPlayer {
public:
    FakeSoundPlayer() { setSoundPlayer(this); }
    ~FakeSoundPlayer() override { setSoundPlayer(nullptr); }
    bool beep(int frequency, int milliseconds) override
    {
        calls << QStringLiteral("beep %1 %2").arg(frequency).arg(milliseconds);
        return true;
    }
    bool systemSound(int kind) override
    {
        calls << QStringLiteral("system %1").arg(kind);
        return true;
    }
    bool playFile(const QString &path, bool wait) override
    {
        calls << QStringLiteral("file %1 %2").arg(path, wait ? u"wait" : u"async");
        return true;
    }
    QStringList calls;
};

// Telephone line devices by name; records the dialogs asked for as "translate D N W" and
// "config D N W", and the calls placed as "dial D N W".
class FakeTelephony final : public Telephony {
public:
    explicit FakeTelephony(QStringList names = {})
        : lines(std::move(names))
    {
        setTelephony(this);
    }
    ~FakeTelephony() override { setTelephony(nullptr); }
    QStringList lineNames() override { return lines; }
    void translateDialog(int device, const QString &number, bool wait) override
    {
        calls << QStringLiteral("translate %1 %2 %3").arg(device).arg(number).arg(int(wait));
    }
    void configDialog(int device, const QString &number, bool wait) override
    {
        calls << QStringLiteral("config %1 %2 %3").arg(device).arg(number).arg(int(wait));
    }
    void dialUp(int device, const QString &number, bool wait) override
    {
        calls << QStringLiteral("dial %1 %2 %3").arg(device).arg(number).arg(int(wait));
    }
    QStringList lines, calls;
};

// The program's settings pointed at a fresh temporary data folder, with the defaults, and
// put back as they were afterwards.
class TestData {
public:
    TestData();
    ~TestData();
    const TempDir &dir() const { return m_dir; }
    QByteArray log() const { return m_dir.read(QStringLiteral("ztremind.log")); }

private:
    TempDir m_dir;
    TOptions m_saved;
    QByteArray m_savedConfigHome;
};

} // namespace zt::test
