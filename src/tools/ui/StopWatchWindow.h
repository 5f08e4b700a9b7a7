#pragma once

#include "core/Color.h"
#include "core/Encodings.h"

#include <QDialog>
#include <QFont>
#include <QTimer>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zt {

class PanelWidget;

// The stopwatch: the time since its start in large digits, refreshed every 100 ms while the
// window is shown and running; a list of time-stamped snaps that can be cleared or saved; and
// the digits' font for this opening. The start lasts for the program run (StopWatch()).
class TfrmTavrelStopWatch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTavrelStopWatch(QWidget *parent = nullptr);
    ~TfrmTavrelStopWatch() override;

    QToolButton *cmdReset, *cmdStart, *cmdPause, *cmdContinue, *cmdSnap, *cmdClose;
    PanelWidget *pTime;
    QTabWidget *pcStopWatch;
    QPlainTextEdit *mSnaps;
    QToolButton *cmdClearSnaps, *cmdSaveSnaps;
    QToolButton *pFontColor;
    QPushButton *cmdFontSelect;
    PanelWidget *pFontSample;
    QToolButton *cmdFontIncrease, *cmdFontDecrease;
    QTimer tmStopWatch;

    // The dialogs the window asks, replaceable so tests answer without a modal loop. An empty
    // name, no font or clNone mean the user cancelled.
    std::function<QString()> chooseSaveFile;
    std::function<std::optional<QFont>(const QFont &current)> chooseFont;
    std::function<TColor(TColor current)> chooseColour;

    // Shows the time since the start.
    void refreshDisplay();
    // Whether the display runs (Start or Continue, until Pause).
    bool running() const { return m_running; }

    // The range of the digits' size in points.
    static constexpr int kMinFontSize = 1;
    static constexpr int kMaxFontSize = 400;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildToolBar();
    QWidget *buildSnapPage();
    QWidget *buildFontPage();
    void setRunning(bool running);
    void addSnap(const QString &text);
    void snapOfButton(const QToolButton *button);
    void saveSnaps();
    void changeFontSize(int delta);
    void applySampleFont();

    bool m_running = false;
    TFontSpec m_sample;
};

} // namespace zt
