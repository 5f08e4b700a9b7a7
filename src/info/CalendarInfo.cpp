/*
 * Produces the texts and the picture of an information panel: head lines, a moon block, a month
 * calendar and a foot text, stacked in that order. UpdateLayout turns fonts, flags and texts into
 * heights and has to run before Redraw, which reads the resulting size. Redraw asks the clock,
 * builds the live texts and paints into m_bitmap. Everything that does not tick lies in a second
 * image, m_still, from which the background under a changed text is restored. The changed signal
 * marks that image as outdated, and the next Redraw paints everything anew.
 */
#include "info/CalendarInfo.h"

#include "core/Color.h"
#include "core/DataFolder.h"
#include "core/DateTimeFormat.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/Version.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <cmath>

namespace zt {

namespace {

// Divides the distance for the second figure of the first moon line: 384400 km is shown as 60.3.
constexpr double kEarthRadiusKm = 6378.15;

QColor qc(TColor c)
{
    return ToQColor(c);
}

// A text inside a date-time pattern, kept literal whatever it holds (an apostrophe closes the
// single quotes, is written in double quotes and the single quotes reopen).
QString quoted(QString text)
{
    // For example a'b becomes 'a'"'"'b': three quoted stretches that the formatter joins again.
    text.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Gives the same seven characters as a colour code written in a head line, so CutHeadLine can
// treat both alike: red 0, green 128, blue 255 is #0080ff.
QString lowerHex(TColor color)
{
    const QColor c = ToQColor(color);
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'));
}

// The replacement is a function so that its value is computed only if the placeholder occurs; a
// line without the usage figure never asks for it. Later occurrences stay as they are.
void replaceFirst(QString &text, const QString &what, const std::function<QString()> &with)
{
    const qsizetype i = text.indexOf(what);
    if (i >= 0)
        text.replace(i, what.size(), with());
}

} // namespace

// Takes a snapshot of the texts, so after a change of language the strings have to be read again
// and passed to setStrings. The trailing spaces in two of the keys are part of what is looked up.
TTavrelCalendarInfoStrings TTavrelCalendarInfoStrings::fromLanguage()
{
    TTavrelCalendarInfoStrings s;
    s.DistUnit = Lang("tips", "Kilometers");
    s.EarthRad = Lang("tips", "Earth Radius");
    s.ShDays = Lang("tips", "Days");
    s.ShHours = Lang("tips", "Hours");
    s.ShMin = Lang("tips", "Min");
    s.ShSec = Lang("tips", "Sec");
    s.MoonPhaseHint = Lang("tips", "Moon Phase Hint");
    s.Moonage = Lang("tips", "Moon Age");
    s.Moondist = Lang("tips", "Moon Distance    ");
    s.Moonphase = Lang("tips", "Moon Phase");
    s.MoonNew = Lang("tips", "Moon New");
    s.MoonFirstquart = Lang("tips", "Moon First Quart");
    s.MoonFull = Lang("tips", "Moon Full");
    s.MoonLastquart = Lang("tips", "Moon Last Quart  ");
    s.MoonNextnew = Lang("tips", "Moon New");
    return s;
}

// Uses a cache that lives for this one call, so nothing is carried over to the next.
QStringList MoonValueTexts(const TMoonInfo &moon, const TTavrelCalendarInfoStrings &s)
{
    TPhaseTexts none;
    return MoonValueTexts(moon, s, none);
}

// Returns seven texts in the order of the labels in drawMoonLabels; the two lists are matched by
// index alone.
QStringList MoonValueTexts(const TMoonInfo &moon, const TTavrelCalendarInfoStrings &s, TPhaseTexts &kept)
{
    const QString blank = QStringLiteral(" ");
    QStringList v;
    v << QString::number(qint64(std::nearbyint(moon.distance))) + blank + s.DistUnit + QStringLiteral(", ")
            + QString::asprintf("%4.1f", moon.distance / kEarthRadiusKm) + blank + s.EarthRad;
    // The clock time of the fractional day, to the millisecond and then truncated.
    const double whole = std::floor(moon.age);
    // The fraction of 7.5 days is 43200000 ms, shown as 7 days 12 hours. A fraction just below 1
    // can round to a full day, which would read as 24 hours, hence the upper limit.
    const qint64 ms = std::min<qint64>(std::llround((moon.age - whole) * 86400000.0), 86399999);
    v << QString::number(qint64(whole)) + blank + s.ShDays + blank + QString::number(ms / 3600000) + blank
            + s.ShHours + blank + QString::number(ms / 60000 % 60) + blank + s.ShMin + blank
            + QString::number(ms / 1000 % 60) + blank + s.ShSec;
    v << QString::number(qint64(std::nearbyint(moon.illuminated * 100))) + QStringLiteral("% ")
            + s.MoonPhaseHint;
    // The last new moon has no line of its own; this order follows the last four labels.
    const TDateTime instants[4] = {moon.firstQuarter, moon.full, moon.lastQuarter, moon.nextNew};
    for (int i = 0; i < 4; ++i) {
        // Exact comparison of doubles is enough, as ComputeMoonInfo copies the instants unchanged
        // while t stays in the lunation. The date texts are then built about once a month instead
        // of at each call.
        if (kept.instants[i] != instants[i]) {
            kept.texts[i] = PhaseInstantText(instants[i]);
            kept.instants[i] = instants[i];
        }
        v << kept.texts[i];
    }
    return v;
}

// Splits at the bars and takes one colour out of each piece: "|#990000tt| |" yields "tt" in that
// colour and a blank in the font's colour. The result depends on the line and the font colour
// only, so it can be kept while the time runs on.
QList<THeadPiece> CutHeadLine(const QString &line, TColor fontColor)
{
    QList<THeadPiece> pieces;
    const QString fontCode = lowerHex(fontColor);
    for (QString piece : line.split(QLatin1Char('|'))) {
        QString code = fontCode;
        const qsizetype hash = piece.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            // A '#' and the six characters after it; fewer if the piece ends sooner.
            code = piece.mid(hash, 7);
            // Removes each occurrence of the code in the piece, not just the first.
            piece.remove(code);
        }
        // Bars at the ends of a line or next to each other leave empty pieces, which are dropped.
        // A piece of blanks stays, as it is the gap between its neighbours.
        if (!piece.isEmpty())
            pieces.append({piece, ColorFromHex(code)});
    }
    return pieces;
}

// Works on a copy, so the cut pieces keep their placeholders and date patterns for the next
// second.
QList<THeadPiece> FillHeadLine(const QList<THeadPiece> &cut, const QDateTime &now, const THeadValues &values)
{
    const QString winver = QStringLiteral("{WINVER}"), cpuSpeed = QStringLiteral("{CPUSPEED}"),
                  cpuUsage = QStringLiteral("{CPUUSAGE}");
    // A negative speed stands for one that is not known and is shown as dots.
    const auto speedText = [&] {
        return values.cpuMhz < 0 ? QStringLiteral("CPU speed: ... MHz")
                                 : QString::asprintf("CPU speed: %.2f MHz", values.cpuMhz);
    };
    const auto usageText = [&] {
        // A fraction, so 0.125 is shown as 12.50%. Without a function to ask, the figure is 0.
        const double usage = values.cpuUsage ? values.cpuUsage() : 0.0;
        return QString::asprintf("CPU usage: %5.2f%%", usage * 100);
    };
    QList<THeadPiece> pieces = cut;
    for (THeadPiece &p : pieces) {
        QString &piece = p.text;
        // A piece that is one placeholder is its value: quoted and formatted, it would come out
        // the same.
        if (piece == winver) {
            piece = values.version;
            continue;
        }
        if (piece == cpuSpeed) {
            piece = speedText();
            continue;
        }
        if (piece == cpuUsage) {
            piece = usageText();
            continue;
        }
        if (piece.contains(QLatin1Char('{'))) { // a placeholder may be in it
            // The values go in quoted because the whole piece is a date-time pattern: bare
            // letters, such as the M of MHz, could be read as parts of the date.
            replaceFirst(piece, winver, [&] { return quoted(values.version); });
            replaceFirst(piece, cpuSpeed, [&] { return quoted(speedText()); });
            replaceFirst(piece, cpuUsage, [&] { return quoted(usageText()); });
        }
        // Blank pieces are spacing and skip the formatter.
        if (!piece.trimmed().isEmpty())
            piece = FormatDateTime(piece, now, QLocale());
    }
    return pieces;
}

QList<THeadPiece> HeadLinePieces(
    const QString &line, TColor fontColor, const QDateTime &now, const THeadValues &values)
{
    return FillHeadLine(CutHeadLine(line, fontColor), now, values);
}

// The title and version are the fallback whenever no tip can be had: no file name, a failed read
// or a file without lines.
QString BuildFootText(const QString &tipsFile)
{
    QString text = TitleAndVersion();
    // One tip is shown at a time: a file of tips is a few kilobytes.
    constexpr qint64 kMaxTipsBytes = 4 * 1024 * 1024;
    QByteArray bytes;
    if (tipsFile.isEmpty() || !ReadDataFile(tipsFile, kMaxTipsBytes, &bytes))
        return text;
    // A closing line break yields one empty last entry, which is removed so that it is never drawn
    // as a tip. An empty file also splits into one empty entry and so ends with none. Blank lines
    // further up can still be picked.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A file without lines leaves the title and version.
    if (lines.isEmpty())
        return text;
    // bounded() excludes its upper limit, so the index is valid, and the check above rules out a
    // limit of 0.
    return lines.at(QRandomGenerator::global()->bounded(int(lines.size()))) + QLatin1Char('\r');
}

QString TipsFilePath()
{
    const QString name = MyStrings().TipsFile;
    // The empty path makes BuildFootText fall back to the title.
    if (name.isEmpty())
        return {};
    return FindShippedFile(Options().FolderLanguages, QStringLiteral("languages"), name);
}

// --- The control ---

TTavrelCalendarInfo::TTavrelCalendarInfo(QObject *parent)
    : QObject(parent)
{
    Font.name = QStringLiteral("Tahoma");
    Font.size = 8;
    Font.color = clTeal;
    TTavrelCalendarBody &c = m_calendar;
    c.setShowWeekNumbers(true);
    c.setShowYear(false);
    c.setInfoOnly(true);
    c.setShowTitle(false);
    c.setCellWidth(36);
    c.setCellHeight(16);
    c.setDate(clock().now().date());
    c.setShowToday(false);
    c.setShowTodayCircle(false);
    c.setSelecteTavrelhape(ssRectangle);
    TTavrelCalendarColors colors = c.Colors();
    colors.WeekColor = clPurple;
    colors.TitleColor = RGBColor(0, 128, 255);
    c.setColors(colors);
    // Connected after the set-up above, so those changes do not come through as signals of this
    // object.
    connect(&m_calendar, &TTavrelCalendar::changed, this, &TTavrelCalendarInfo::changed);
    // Made in the constructor, before anyone else can connect. Slots run in the order of
    // connection, so a listener that repaints at once already finds the still picture marked as
    // outdated.
    connect(this, &TTavrelCalendarInfo::changed, this, [this] { m_stillValid = false; });
}

// Writes the fields directly and emits changed once at the end, so listeners see the finished
// set-up and not each step.
void TTavrelCalendarInfo::setupAsTooltip()
{
    BorderLight = 12615680;
    BorderShadow = clTeal;
    BorderShow = true;
    m_devLinesColor = 12615680;
    m_showCalendar = false;
    m_showDevLines = false;
    m_showHead = true;
    m_showFoot = false;
    m_showMoon = false;
    HeadText = {
        QStringLiteral("|#990000tt| |#009933dddd| |#006600 dd| |#3300ffmmmm| |#003366yyyy|"),
        QStringLiteral("|#006699{WINVER}|"),
        QStringLiteral("|#660099{CPUSPEED}| |#663300{CPUUSAGE}|"),
    };
    Q_EMIT changed();
}

void TTavrelCalendarInfo::setStrings(const TTavrelCalendarInfoStrings &strings)
{
    // The moon labels lie in the still picture, so the signal is needed to have them painted
    // again. The kept phase texts contain none of these strings and stay valid.
    m_strings = strings;
    Q_EMIT changed();
}

int TTavrelCalendarInfo::lineHeight() const
{
    // Measured again only when the font changes: the tooltip asks every second.
    if (m_lineHeight < 0 || !(m_measuredFont == Font)) {
        m_measuredFont = Font;
        m_lineHeight = QFontMetrics(Font.toQFont()).height();
    }
    return m_lineHeight;
}

// Sets the heights of the four blocks and the total size. With a line height of 13, three head
// lines take 3 * 13 + 8 = 47 and the moon block 7 * 13 + 8 = 99; without calendar and foot the
// panel is 47 + 99 + 8 = 154 high.
void TTavrelCalendarInfo::UpdateLayout()
{
    const int h = lineHeight();
    const QSize cal = m_calendar.size();
    // The calendar's width sets the panel's width even while the calendar is hidden.
    const int width = cal.width() + 8;
    m_calendarHeight = m_showCalendar ? cal.height() + 8 : 0;
    m_headHeight = m_showHead ? int(HeadText.size()) * h + 8 : 0;
    if (!m_showFoot) {
        // Hiding the foot also drops its kept height: the 0 forces a new measurement when it is
        // shown again.
        m_footHeight = 0;
    } else if (m_footWidth != width || m_footMeasured != m_footText || !(m_footFont == Font)
        || m_footHeight == 0) {
        // Wrapping the foot text is the dearest measurement; it is kept while text and width stay.
        const QFontMetrics fm(Font.toQFont());
        // Measured a little narrower than the rectangle drawFoot uses, and with ample height, so
        // the bound comes from the wrapped text and not from the box.
        m_footHeight
            = fm.boundingRect(QRect(0, 0, width - 16, 1 << 20), Qt::TextWordWrap, m_footText).height();
        m_footMeasured = m_footText;
        m_footFont = Font;
        m_footWidth = width;
    }
    m_moonHeight = m_showMoon ? 7 * h + 8 : 0;
    m_size = QSize(width, m_calendarHeight + m_headHeight + m_footHeight + m_moonHeight + 8);
}

QPoint TTavrelCalendarInfo::calendarOrigin() const
{
    return QPoint((m_size.width() - m_calendar.size().width()) / 2, m_headHeight + m_moonHeight + 4);
}

TTavrelCalendarInfo::LiveTexts TTavrelCalendarInfo::liveTexts(const QDateTime &now) const
{
    LiveTexts t;
    if (m_showHead) {
        // The lines are cut again only when their text or the font colour has changed; the filling
        // below runs at each call.
        if (m_headCutFrom != HeadText || m_headCutColor != Font.color
            || m_headCut.size() != HeadText.size()) {
            m_headCut.clear();
            for (const QString &line : HeadText)
                m_headCut.append(CutHeadLine(line, Font.color));
            m_headCutFrom = HeadText;
            m_headCutColor = Font.color;
        }
        for (const QList<THeadPiece> &line : std::as_const(m_headCut)) {
            try {
                t.head.append(FillHeadLine(line, now, headValues));
            } catch (const std::exception &) {
                // A line that cannot be filled stays as an empty entry, so the lines after it keep
                // their index and with it their band.
                t.head.append(QList<THeadPiece>());
            }
        }
    }
    if (m_showMoon) {
        try {
            // The last result goes in as the previous one and is replaced, so the phase search
            // runs again only when a lunation ends. On an exception the texts stay empty, and
            // value(k) then draws blank lines.
            m_moon = ComputeMoonInfo(ToDateTimeValue(now), m_moon);
            t.moon = MoonValueTexts(m_moon, m_strings, m_phaseTexts);
        } catch (const std::exception &) {
        }
    }
    return t;
}

// Brings m_bitmap up to date and returns the region that changed: the whole panel after a full
// paint, otherwise just the columns of the texts that differ, or nothing.
QRegion TTavrelCalendarInfo::Redraw()
{
    const QDateTime now = clock().now();
    {
        // Set up quietly: these changes are part of this very repaint.
        const QSignalBlocker quiet(&m_calendar);
        // Unblocked, these setters could raise changed, outdate the still picture and force a full
        // paint each time. Nothing is lost by the silence, as font and date are compared in
        // StillLook below.
        m_calendar.setTextFont(Font);
        m_calendar.setTitleFont(Font);
        // The tooltip lives for the whole run, so the calendar follows the date past midnight.
        m_calendar.setDate(now.date());
    }
    const LiveTexts live = liveTexts(now);
    // Catches what can change without the changed signal, such as plain fields and the date. The
    // wording of the head lines is not in it, since a changed text shows up in the comparison of
    // the live texts.
    const StillLook look {
        m_size, now.date(), Font, Color, BorderLight, BorderShadow, BorderShow, HeadText.size()};
    if (!m_stillValid || !(look == m_stillLook) || m_bitmap.size() != m_size) {
        if (m_still.size() != m_size)
            m_still = QImage(m_size, QImage::Format_RGB32);
        {
            // The block ends this painter before the image is copied.
            QPainter p(&m_still);
            drawStill(p);
        }
        // m_still itself never receives live text; otherwise restoring a band from it would bring
        // old figures back.
        m_bitmap = m_still.copy();
        QPainter p(&m_bitmap);
        for (int i = 0; i < live.head.size(); ++i)
            drawHeadBand(p, i, live.head.at(i));
        for (int k = 0; k < 7 && m_showMoon; ++k)
            drawMoonBand(p, k, live.moon.value(k));
        m_stillLook = look;
        m_stillValid = true;
        m_drawn = live;
        return QRegion(QRect(QPoint(0, 0), m_size));
    }
    // Only the lines whose text changed; the rest of the picture stays as it is.
    QRegion changed;
    QPainter p(&m_bitmap);
    for (int i = 0; i < live.head.size(); ++i) {
        // The earlier pieces are passed along so that drawHeadBand can narrow the repaint to the
        // pieces that differ; without them it repaints the whole band.
        if (live.head.at(i) != m_drawn.head.value(i))
            changed += drawHeadBand(
                p, i, live.head.at(i), i < m_drawn.head.size() ? &m_drawn.head.at(i) : nullptr);
    }
    for (int k = 0; k < 7 && m_showMoon; ++k) {
        if (live.moon.value(k) != m_drawn.moon.value(k))
            changed += drawMoonBand(p, k, live.moon.value(k), true);
    }
    m_drawn = live;
    return changed;
}

// Paints from back to front: the fill first, then dividers, moon labels, border, calendar and
// foot. Head texts and moon values are left out, because they change with time.
void TTavrelCalendarInfo::drawStill(QPainter &p)
{
    p.fillRect(QRect(QPoint(0, 0), m_size), qc(Color));
    p.setFont(Font.toQFont());
    if (m_showDevLines)
        drawDividers(p);
    if (m_showMoon)
        drawMoonLabels(p);
    if (BorderShow)
        drawBorder(p);
    if (m_showCalendar)
        m_calendar.paint(p, calendarOrigin());
    drawFoot(p);
}

// The bands lie inside the border and clear of the dividers, the calendar and the foot.
QRect TTavrelCalendarInfo::headBand(int line) const
{
    // The 4 pixels are half of the 8 that UpdateLayout adds to the block, which leaves the same
    // margin above and below the lines.
    return QRect(0, line * lineHeight() + 4, m_size.width(), lineHeight());
}

QRect TTavrelCalendarInfo::moonBand(int line) const
{
    // Has to agree with the y of drawMoonLabels, or value and label would not stand on one line.
    return QRect(0, m_headHeight + line * lineHeight() + 4, m_size.width(), lineHeight());
}

// Pieces whose text changed are drawn again where the others stayed put -- the seconds of the
// time, the figures of the processor's use -- and only their columns are restored and sent to
// the screen; anything that moved repaints the band. What was drawn is what a whole repaint
// draws.
QRect TTavrelCalendarInfo::drawHeadBand(
    QPainter &p, int line, const QList<THeadPiece> &pieces, const QList<THeadPiece> *before)
{
    const QRect band = headBand(line);
    p.save();
    p.setFont(Font.toQFont());
    QList<QRect> used; // each piece's place and the width drawText reports for it
    int x = 8;
    for (const THeadPiece &piece : pieces) {
        // Far wider than the panel, so a long text is measured in full; the clip cuts what does
        // not fit.
        const QRect r(x, band.top(), m_size.width() * 4, band.height());
        const int w = m_shaped.line(piece.text, p).usedRect(r).width();
        used.append(QRect(x, band.top(), w, band.height()));
        x += w;
    }
    if (m_headPlaces.size() <= line)
        m_headPlaces.resize(line + 1);
    // Glyphs may reach a little beyond their measured width, so each piece's columns are widened
    // by this on both sides.
    const int reach = InkReach(lineHeight());
    QRect dirty = band;
    // If the seconds go from 07 to 08 and the width stays, just that piece's columns are
    // repainted. If a width differs, the places no longer match and dirty stays the whole band.
    if (before && before->size() == pieces.size() && m_headPlaces.at(line) == used) {
        dirty = QRect();
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!(pieces.at(i) == before->at(i)))
                dirty |= used.at(i).adjusted(-reach, 0, reach, 0);
        }
        dirty &= band;
    }
    m_headPlaces[line] = used;
    if (!dirty.isEmpty()) {
        p.setClipRect(dirty);
        p.drawImage(dirty.topLeft(), m_still, dirty);
        // Clearing the columns may have cut into a neighbour's overhanging ink, so unchanged
        // pieces that touch them are drawn again too. The clip keeps the rest of those pieces from
        // being painted twice.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!used.at(i).adjusted(-reach, 0, reach, 0).intersects(dirty))
                continue;
            p.setPen(qc(pieces.at(i).color));
            m_shaped.line(pieces.at(i).text, p)
                .draw(p, QRect(used.at(i).topLeft(), QSize(m_size.width() * 4, band.height())));
        }
        restoreBorder(p, band);
    }
    p.restore();
    return dirty;
}

// The value stands right of its label, which lies in the still picture.
QRect TTavrelCalendarInfo::drawMoonBand(QPainter &p, int line, const QString &value, bool valueOnly)
{
    const QRect band = moonBand(line);
    const int reach = InkReach(lineHeight());
    // With a width of 300 and a reach of 4 the repaint starts at x = 96, just left of the value at
    // 100, and leaves most of the label alone.
    const QRect dirty = valueOnly ? band.adjusted(std::max(0, m_size.width() / 3 - reach), 0, 0, 0) : band;
    p.save();
    p.setClipRect(dirty);
    p.drawImage(dirty.topLeft(), m_still, dirty);
    p.setFont(moonFont());
    // The first three lines are distance, age and lit part, the others phase instants;
    // drawMoonLabels changes its colour at the same line.
    p.setPen(qc(line < 3 ? clPurple : clBlue));
    const QRect r(m_size.width() / 3, band.top(), m_size.width(), band.height());
    m_shaped.line(value, p, false).draw(p, r);
    restoreBorder(p, band);
    p.restore();
    return dirty;
}

// A band is restored from the still picture, border included, and text drawn over it may cover
// the border: within a band, that is its two vertical lines on each side, put back from the
// still picture.
void TTavrelCalendarInfo::restoreBorder(QPainter &p, const QRect &band)
{
    if (!BorderShow)
        return;
    // The columns follow from the two rectangles in drawBorder: for a width of 200 they are 0, 2,
    // 197 and 199. The caller's clip is still set, so only repainted parts are touched.
    for (const int x : {0, 2, m_size.width() - 3, m_size.width() - 1}) {
        const QRect column(x, band.top(), 1, band.height());
        p.drawImage(column, m_still, column);
    }
}

void TTavrelCalendarInfo::drawDividers(QPainter &p) const
{
    QPen pen(qc(m_devLinesColor), 1, Qt::DotLine);
    p.setPen(pen);
    // The dividers run from 4 to width - 4, just inside the inner border line.
    const int right = m_size.width() - 4;
    auto line = [&](int y) { p.drawLine(4, y, right, y); };
    if (m_showHead)
        line(m_headHeight);
    if (m_showFoot)
        line(m_headHeight + m_moonHeight + m_calendarHeight);
    if (m_showMoon)
        line(m_headHeight + m_moonHeight);
}

// Keeps the family and size of Font but not its styles; the line spacing still comes from Font
// itself.
QFont TTavrelCalendarInfo::moonFont() const
{
    QFont font = Font.toQFont();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void TTavrelCalendarInfo::drawMoonLabels(QPainter &p) const
{
    const int h = lineHeight();
    // In the order of MoonValueTexts; changing one list means changing the other.
    const QStringList labels = {m_strings.Moondist, m_strings.Moonage, m_strings.Moonphase,
        m_strings.MoonFirstquart, m_strings.MoonFull, m_strings.MoonLastquart, m_strings.MoonNextnew};
    p.setFont(moonFont());
    for (int k = 0; k < 7; ++k) {
        const int y = m_headHeight + k * h + 4;
        p.setPen(qc(k < 3 ? RGBColor(0, 64, 128) : clGreen));
        p.drawText(QRect(8, y, m_size.width(), h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            labels.at(k) + QLatin1Char(' '));
    }
    // drawStill sets the font once before its steps, so it is put back for those that follow.
    p.setFont(Font.toQFont());
}

void TTavrelCalendarInfo::drawBorder(QPainter &p) const
{
    // Without this a brush left in the painter would fill the rectangles and cover what is already
    // drawn.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qc(BorderShadow), 1));
    // A one-pixel pen makes drawRect cover one pixel more than the given width and height, hence
    // the - 1 here and the - 5 for the rectangle that starts at 2.
    p.drawRect(QRect(0, 0, m_size.width() - 1, m_size.height() - 1));
    p.setPen(QPen(qc(BorderLight), 1));
    p.drawRect(QRect(2, 2, m_size.width() - 5, m_size.height() - 5));
}

void TTavrelCalendarInfo::drawFoot(QPainter &p)
{
    // Changes the stored text itself, even while the foot is hidden. If a character was replaced,
    // the next UpdateLayout with the foot shown sees a different text and measures it again.
    m_footText.replace(QLatin1Char('\t'), QLatin1Char(' '));
    m_footText.replace(QLatin1Char('\b'), QLatin1Char(' '));
    if (!m_showFoot)
        return;
    const int inset = BorderShow ? 2 : 0;
    // A QRect made from two points includes both corners, hence the - 1.
    const QRect r(QPoint(8, m_headHeight + m_moonHeight + m_calendarHeight),
        QPoint(m_size.width() - 1 - inset, m_size.height() - 1 - inset));
    p.setPen(qc(Font.color));
    p.setFont(Font.toQFont());
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_footText);
}

} // namespace zt
