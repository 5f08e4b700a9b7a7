#pragma once

#include "clock/ClockRenderer.h"
#include "clock/FormatString.h"
#include "controls/TavrelPanel.h"

#include <QImage>
#include <QLocale>
#include <QTimer>
#include <memory>

namespace zt {

// The clock panel: a TTavrelPanel that shows a clock format text as coloured segments, or
// an analog dial, in place of its caption. Fill type 1 is a picture here. With PanelType
// ptTimer a one-second timer keeps the time current; otherwise the caption is the format
// text, filled in at each paint.
class TTavrelClockPro : public TTavrelPanel {
    Q_OBJECT
public:
    explicit TTavrelClockPro(QObject *parent = nullptr);
    ~TTavrelClockPro() override;

    // Switches the timer on exactly for ptTimer.
    void setPanelType(TPanelType type) override;

    const QString &PanelTypeTimerFormat() const { return m_timerFormat; }
    void setPanelTypeTimerFormat(const QString &format) { assign(m_timerFormat, format); }

    // 0 digital, 1 analog.
    int ActiveClockMode() const { return m_mode; }
    void setActiveClockMode(int mode) { assign(m_mode, mode); }

    const QImage &Picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // 0 centre, 1 tile, 2 stretch.
    int PictureMode() const { return m_pictureMode; }
    void setPictureMode(int mode) { assign(m_pictureMode, mode); }

    // The dial and hands of the analog mode (the AClock... properties), with the stored time
    // in Hour, Minute and Second.
    const TTavrelGrfxClockAnalog &AnalogClock() const { return m_analog; }
    void setAnalogClock(const TTavrelGrfxClockAnalog &analog);

    // Where names and formats come from; the user's locale unless a test pins one.
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The segments of the last paint.
    const FormatSegments &segments() const { return m_segments; }
    const QString &joinedText() const { return m_joined; }

    QTimer &timer() { return m_timer; }

public Q_SLOTS:
    // Stores the current time and repaints, while PanelType is ptTimer.
    void tick();

protected:
    void paintFill(QImage &bitmap) override;
    void paintContent(QImage &bitmap) override;

private:
    void storeTime();
    void paintPicture(QImage &bitmap) const;
    void paintAnalog(QImage &bitmap);

    QString m_timerFormat = QStringLiteral("hh:nn:ss");
    int m_mode = 0;
    QImage m_picture;
    int m_pictureMode = 0;
    TTavrelGrfxClockAnalog m_analog;
    QLocale m_locale = QLocale::system();
    FormatSegments m_segments;
    ShapedLineCache m_textCache;
    QString m_joined;
    QTimer m_timer;
    std::unique_ptr<TTavrelGrfxClock> m_dial; // draws the analog mode, made when first needed
};

} // namespace zt
