#pragma once

#include "controls/Calendar.h"
#include "controls/ShapedText.h"
#include "core/Color.h"
#include "core/Encodings.h"
#include "info/Astronomy.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QStringList>
#include <functional>
#include <limits>

namespace zt {

constexpr TColor clTeal = 0x808000;

// The captions of the moon block.
struct TTavrelCalendarInfoStrings {
    QString DistUnit = QStringLiteral("km.");
    QString EarthRad = QStringLiteral("Earth Rad.");
    QString ShDays = QStringLiteral("days");
    QString ShHours = QStringLiteral("hrs.");
    QString ShMin = QStringLiteral("min.");
    QString ShSec = QStringLiteral("sec.");
    QString MoonPhaseHint = QStringLiteral("(0% - New, 100% - Full)");
    QString Moonage = QStringLiteral("Moon Age");
    QString Moondist = QStringLiteral("Moon Distance");
    QString Moonphase = QStringLiteral("Moon Phase");
    QString MoonNew = QStringLiteral("Moon New"); // kept, not drawn
    QString MoonFirstquart = QStringLiteral("Moon First Quart");
    QString MoonFull = QStringLiteral("Moon Full");
    QString MoonLastquart = QStringLiteral("Moon Last Quart");
    QString MoonNextnew = QStringLiteral("Moon Next New");
    bool operator==(const TTavrelCalendarInfoStrings &) const = default;

    // The captions from the language table's section "tips".
    static TTavrelCalendarInfoStrings fromLanguage();
};

// The seven value texts of the moon block, top to bottom.
QStringList MoonValueTexts(const TMoonInfo &moon, const TTavrelCalendarInfoStrings &s);
// The texts of the last phase instants written, kept: the instants change a few times a month,
// the tooltip asks every second.
struct TPhaseTexts {
    static constexpr TDateTime kNone = std::numeric_limits<TDateTime>::quiet_NaN(); // unequal to all
    TDateTime instants[4] = {kNone, kNone, kNone, kNone};
    QString texts[4];
};
QStringList MoonValueTexts(const TMoonInfo &moon, const TTavrelCalendarInfoStrings &s, TPhaseTexts &kept);

// What the head placeholders stand for; the tooltip fills them from the system information.
struct THeadValues {
    QString version; // "{WINVER}"
    double cpuMhz = -1; // "{CPUSPEED}"; negative while the measurement runs
    std::function<double()> cpuUsage; // "{CPUUSAGE}": samples and returns processor 0's usage
};

// One piece of a head line, ready to draw.
struct THeadPiece {
    QString text;
    TColor color = 0;
    bool operator==(const THeadPiece &) const = default;
};
// Cuts a head line at its bars, takes each piece's colour code, fills the placeholders in and
// formats the rest as a date-time pattern of `now`. Empty pieces are dropped.
QList<THeadPiece> HeadLinePieces(
    const QString &line, TColor fontColor, const QDateTime &now, const THeadValues &values);
// The same in two steps, for a line shown every second: cut once, filled in at each second.
QList<THeadPiece> CutHeadLine(const QString &line, TColor fontColor);
QList<THeadPiece> FillHeadLine(const QList<THeadPiece> &cut, const QDateTime &now, const THeadValues &values);

// The tooltip's foot text: the program's title and version, or a random line of the tips file
// (followed by a carriage return) when that file exists and has lines.
QString BuildFootText(const QString &tipsFile);
// The tips file the language names ([tips] "TipsFile"), in the languages folder or else a
// shipped one; empty when the language names none.
QString TipsFilePath();

// The tooltip's content: head lines, moon block, month calendar and foot text, painted into an
// off-screen bitmap that the window copies in one go.
class TTavrelCalendarInfo : public QObject {
    Q_OBJECT
public:
    explicit TTavrelCalendarInfo(QObject *parent = nullptr);

    // Every look property as the tooltip form sets it.
    void setupAsTooltip();

    const TTavrelCalendarInfoStrings &Strings() const { return m_strings; }
    void setStrings(const TTavrelCalendarInfoStrings &strings);
    TColor BorderLight = clSystemBase | 20; // button highlight
    TColor BorderShadow = clSystemBase | 16; // button shadow
    bool BorderShow = true;
    TColor Color = clInfoBk;
    TFontSpec Font;
    QStringList HeadText;
    THeadValues headValues;

    bool ShowCalendar() const { return m_showCalendar; }
    void setShowCalendar(bool on) { setAndRepaint(m_showCalendar, on); }
    bool ShowDevLines() const { return m_showDevLines; }
    void setShowDevLines(bool on) { setAndRepaint(m_showDevLines, on); }
    bool ShowHead() const { return m_showHead; }
    void setShowHead(bool on) { setAndRepaint(m_showHead, on); }
    bool ShowFoot() const { return m_showFoot; }
    void setShowFoot(bool on) { setAndRepaint(m_showFoot, on); }
    bool ShowMoon() const { return m_showMoon; }
    void setShowMoon(bool on) { setAndRepaint(m_showMoon, on); }
    TColor DevLinesColor() const { return m_devLinesColor; }
    void setDevLinesColor(TColor c) { setAndRepaint(m_devLinesColor, c); }
    QString FootText() const { return m_footText; }
    void setFootText(const QString &text) { setAndRepaint(m_footText, text); }

    TTavrelCalendarBody &calendar() { return m_calendar; }

    // The size the content needs; UpdateLayout fixes it and the section heights.
    QSize size() const { return m_size; }
    void UpdateLayout();
    // Brings bitmap() to the current clock time and returns the part that changed: everything
    // after a change of look, size or date, else only the head and moon lines whose text did.
    QRegion Redraw();
    const QImage &bitmap() const { return m_bitmap; }

    int headHeight() const { return m_headHeight; }
    int moonHeight() const { return m_moonHeight; }
    int calendarHeight() const { return m_calendarHeight; }
    int footHeight() const { return m_footHeight; }
    int lineHeight() const;
    QPoint calendarOrigin() const;

Q_SIGNALS:
    void changed();

private:
    template<typename T> void setAndRepaint(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }
    // What the still part of the picture is drawn from, besides the changes that announce
    // themselves through changed().
    struct StillLook {
        QSize size;
        QDate date;
        TFontSpec font;
        TColor color = 0, borderLight = 0, borderShadow = 0;
        bool borderShow = false;
        qsizetype headLines = 0;
        bool operator==(const StillLook &) const = default;
    };
    // The lines that change with the time: the head lines' pieces and the moon values.
    struct LiveTexts {
        QList<QList<THeadPiece>> head;
        QStringList moon;
    };
    LiveTexts liveTexts(const QDateTime &now) const;
    // The head lines cut at their bars, and what they were cut from.
    mutable QList<QList<THeadPiece>> m_headCut;
    mutable QStringList m_headCutFrom;
    mutable TColor m_headCutColor = 0;
    mutable TPhaseTexts m_phaseTexts;
    void drawStill(QPainter &p);
    // One line's band: the still picture under it, its text, the border over it.
    // Both return where they drew. A band drawn anew has no `before`; a moon band's label is
    // left alone with `valueOnly`.
    QRect drawHeadBand(
        QPainter &p, int line, const QList<THeadPiece> &pieces, const QList<THeadPiece> *before = nullptr);
    QRect drawMoonBand(QPainter &p, int line, const QString &value, bool valueOnly = false);
    void restoreBorder(QPainter &p, const QRect &band);
    QRect headBand(int line) const;
    QRect moonBand(int line) const;
    void drawDividers(QPainter &p) const;
    void drawMoonLabels(QPainter &p) const;
    void drawBorder(QPainter &p) const;
    void drawFoot(QPainter &p);
    QFont moonFont() const;

    TTavrelCalendarInfoStrings m_strings;
    bool m_showCalendar = false;
    bool m_showDevLines = true;
    bool m_showHead = true;
    bool m_showFoot = true;
    bool m_showMoon = false;
    TColor m_devLinesColor = clSystemBase | 16;
    QString m_footText;
    TTavrelCalendarBody m_calendar;
    QSize m_size {200, 200};
    int m_headHeight = 0, m_moonHeight = 0, m_calendarHeight = 0, m_footHeight = 0;
    QImage m_bitmap;
    // The picture without the live texts, and what it and the bitmap were drawn from.
    QImage m_still;
    // The pieces of the head and moon lines, shaped once per text: each second only the pieces
    // whose text changed are shaped again.
    ShapedLineCache m_shaped;
    QList<QList<QRect>> m_headPlaces; // where each head line's pieces were drawn
    StillLook m_stillLook;
    bool m_stillValid = false;
    LiveTexts m_drawn;
    mutable TMoonInfo m_moon; // the last one shown, whose phase instants serve its lunation
    // Text measurements, kept while their font (and text and width) stay.
    mutable TFontSpec m_measuredFont;
    mutable int m_lineHeight = -1;
    QString m_footMeasured;
    TFontSpec m_footFont;
    int m_footWidth = -1;
};

} // namespace zt
