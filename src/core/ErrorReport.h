#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zt {

// Where reported errors go. Without one installed, an error is logged and shown as a notice.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void report(const QString &title, const QString &text, int seconds) = 0;
};

// Installs a sink (not owned); nullptr restores the log and the notice.
void setErrorSink(ErrorSink *sink);

// Reports one error: "Error" for 4 seconds, as every handler reports it, unless told otherwise.
void ReportError(const QString &text, const QString &title = QStringLiteral("Error"), int seconds = 4);
// Reports the errors one load found. Each is logged; the user gets one notice for all of them.
void ReportErrors(const QStringList &texts, const QString &title = QStringLiteral("Error"), int seconds = 4);

// Gathers the errors reported while it lives (the start-up), so that a damaged data folder
// gives one notice instead of a stream of them: each error is logged at once, the notice comes
// with finish().
class ErrorGathering final : public ErrorSink {
public:
    ErrorGathering();
    ~ErrorGathering() override;
    ErrorGathering(const ErrorGathering &) = delete;
    ErrorGathering &operator=(const ErrorGathering &) = delete;

    void report(const QString &title, const QString &text, int seconds) override;
    // Shows the one notice (nothing when there was no error) and hands later errors back to
    // the sink that was installed before. Called by the destructor when not called before.
    void finish();
    const QStringList &errors() const { return m_texts; }

private:
    ErrorSink *m_previous = nullptr;
    bool m_finished = false;
    QStringList m_texts;
    QString m_firstTitle;
    int m_seconds = 0;
};

// The notice for several errors: the count, the first few and where the log keeps them all.
QString ErrorSummary(const QStringList &texts);

} // namespace zt
