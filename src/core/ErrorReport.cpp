/*
 * Routes each reported error to the one installed sink or, when there is none, on to the user. An
 * ErrorGathering makes itself that sink on construction, logs and collects what arrives, and in
 * finish() puts the earlier sink back before it shows a single notice. ErrorSummary words the
 * notice both for gathered errors and for a list given to ReportErrors.
 */
#include "core/ErrorReport.h"

#include "core/Encodings.h"
#include "core/Log.h"
#include "core/Options.h"

#include <algorithm>

namespace zt {

namespace {

ErrorSink *g_sink = nullptr;

// Notices are cut at 250 characters; the summary keeps its head and its pointer to the log
// within that and lists as many errors as fit between them.
constexpr int kNoticeLength = 250;
constexpr int kLineLength = 110;
constexpr int kMaxListed = 3;
// That line takes 15 characters plus its digits, and the break before the log line one more, so 24
// leaves room for eight digits.
constexpr int kTailRoom = 24; // the line that counts the errors left out

} // namespace

void setErrorSink(ErrorSink *sink)
{
    g_sink = sink;
}

void ReportError(const QString &text, const QString &title, int seconds)
{
    if (g_sink)
        g_sink->report(title, text, seconds);
    else
        ShowNotification(title, text, seconds);
}

void ReportErrors(const QStringList &texts, const QString &title, int seconds)
{
    // An installed sink must see each error by itself; an empty list reports nothing.
    if (texts.size() <= 1 || g_sink) {
        for (const QString &text : texts)
            ReportError(text, title, seconds);
        return;
    }
    for (const QString &text : texts)
        WriteLog(title + QStringLiteral(" : ") + text);
    ShowNotice(title, ErrorSummary(texts), seconds);
}

QString ErrorSummary(const QStringList &texts)
{
    const TOptions &o = Options();
    const QString head = QStringLiteral("%1 errors while loading:").arg(texts.size());
    const QString log = o.LOGFILE && !o.LogFile.isEmpty()
        ? QStringLiteral("Each is in the log %1").arg(o.LogFile)
        : QString();
    QString list;
    int listed = 0;
    for (const QString &text : texts) {
        const QString line = QLatin1Char('\n') + ShortenText(text, kLineLength);
        // Two texts of 200 characters without a log: 23 + 114 + 24 = 161 fits, but the second line
        // makes 275, so only one is listed.
        if (listed == kMaxListed
            || head.size() + list.size() + line.size() + log.size() + kTailRoom > kNoticeLength)
            break;
        list += line;
        ++listed;
    }
    QString tail;
    if (listed < texts.size())
        tail = QStringLiteral("\n... and %1 more.").arg(texts.size() - listed);
    if (!log.isEmpty())
        tail += QLatin1Char('\n') + log;
    return head + list + tail;
}

ErrorGathering::ErrorGathering()
    : m_previous(g_sink)
{
    setErrorSink(this);
}

ErrorGathering::~ErrorGathering()
{
    finish();
}

void ErrorGathering::report(const QString &title, const QString &text, int seconds)
{
    WriteLog(title + QStringLiteral(" : ") + text);
    // The title is used only when a single error was gathered.
    if (m_texts.isEmpty())
        m_firstTitle = title;
    m_texts << text;
    m_seconds = std::max(m_seconds, seconds);
}

void ErrorGathering::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // A sink installed after this one stays in place.
    if (g_sink == this)
        setErrorSink(m_previous);
    if (m_texts.size() == 1)
        ShowNotice(m_firstTitle, m_texts.first(), m_seconds);
    else if (m_texts.size() > 1)
        ShowNotice(QStringLiteral("Error"), ErrorSummary(m_texts), m_seconds);
}

} // namespace zt
