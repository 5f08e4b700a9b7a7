#pragma once

#include "core/Options.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "support/TempDir.h"

#include <QStringList>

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
    }
    QStringList titles, texts;
    int lastSeconds = 0;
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
