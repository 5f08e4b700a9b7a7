#include "tools/ui/StopWatchWindow.h"

#include "controls/ui/PanelWidget.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/ui/Forms.h"
#include "core/ui/WindowHelpers.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"
#include "tools/StopWatch.h"
#include "tools/ui/ToolIcons.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

constexpr int kDisplayInterval = 100;
constexpr int kDigitsHeight = 121;
constexpr int kHeaderHeight = 20;

QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption, const QIcon &icon)
{
    auto *b = NamedControl<QToolButton>(parent, name);
    b->setText(caption);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return b;
}

QToolButton *smallButton(QWidget *parent, const char *name, const QString &hint, const QIcon &icon)
{
    auto *b = NamedControl<QToolButton>(parent, name);
    b->setIcon(icon);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

TFontSpec digitsFont()
{
    TFontSpec f;
    f.name = QStringLiteral("Tahoma");
    f.size = 48;
    f.color = clWhite;
    f.bold = true;
    return f;
}

// The font dialog's choice keeps the colour, which Qt's dialog does not offer.
TFontSpec fontSpecOf(const QFont &font, TColor color)
{
    TFontSpec f;
    f.name = font.family();
    f.size = std::clamp(font.pointSize() > 0 ? font.pointSize() : 10, TfrmTavrelStopWatch::kMinFontSize,
        TfrmTavrelStopWatch::kMaxFontSize);
    f.color = color;
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    return f;
}

QIcon colourIcon(TColor colour)
{
    QPixmap pixmap(32, 16);
    pixmap.fill(ToQColor(colour));
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

TfrmTavrelStopWatch::TfrmTavrelStopWatch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmTavrelStopWatch"));
    setWindowTitle(Lang("options", "Stop Watch"));
    resize(545, 389);

    pTime = NamedControl<PanelWidget>(this, "pTime");
    pTime->setFixedHeight(kDigitsHeight);
    TTavrelPanel &digits = pTime->panel();
    digits.setFillType(ftTavrelGradient);
    digits.setFillDirection(fdTopBottom);
    digits.setFillLightColor(RGBColor(0x5B, 0x8F, 0xD8));
    digits.setFillBlackColor(RGBColor(0x10, 0x20, 0x60));
    digits.setOutLineType(soOutline);
    digits.setOutLineColor(clBlack);
    digits.setOutShadowType(stShadow);
    digits.setOutShadowColor(RGBColor(0x20, 0x20, 0x20));
    digits.setFont(digitsFont());
    digits.setCaption(QStringLiteral("00:00:00:000"));

    pcStopWatch = NamedControl<QTabWidget>(this, "pcStopWatch");
    pcStopWatch->setDocumentMode(true);
    pcStopWatch->addTab(buildSnapPage(), Lang("actions", "Snap"));
    pcStopWatch->addTab(buildFontPage(), Lang("interface", "Interface"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    buildToolBar();
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (QToolButton *b : {cmdReset, cmdStart, cmdPause, cmdContinue, cmdSnap})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(cmdClose);
    layout->addLayout(bar);
    layout->addWidget(pTime);
    layout->addWidget(pcStopWatch, 1);

    tmStopWatch.setObjectName(QStringLiteral("tmStopWatch"));
    tmStopWatch.setInterval(kDisplayInterval);
    connect(&tmStopWatch, &QTimer::timeout, this, &TfrmTavrelStopWatch::refreshDisplay);

    chooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(
            this, Lang("actions", "Save"), QString(), QStringLiteral("Text files (*.txt);;All files (*)"));
    };
    chooseFont = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    chooseColour = [this](TColor current) { return ChooseColour(current, this); };

    m_sample = digits.Font();
    applySampleFont();
}

TfrmTavrelStopWatch::~TfrmTavrelStopWatch() = default;

void TfrmTavrelStopWatch::buildToolBar()
{
    cmdReset = toolButton(
        this, "cmdReset", Lang("actions", "Reset"), ThemeIcon("view-refresh", QStyle::SP_BrowserReload));
    cmdStart = toolButton(
        this, "cmdStart", Lang("actions", "Start"), ThemeIcon("media-playback-start", QStyle::SP_MediaPlay));
    cmdPause = toolButton(
        this, "cmdPause", Lang("actions", "Pause"), ThemeIcon("media-playback-pause", QStyle::SP_MediaPause));
    cmdContinue = toolButton(this, "cmdContinue", Lang("actions", "Continue"),
        ThemeIcon("media-seek-forward", QStyle::SP_MediaSeekForward));
    cmdContinue->setEnabled(false);
    cmdSnap = toolButton(
        this, "cmdSnap", Lang("actions", "Snap"), ThemeIcon("bookmark-new", QStyle::SP_FileDialogNewFolder));
    cmdClose = toolButton(
        this, "cmdClose", Lang("actions", "Close"), ThemeIcon("window-close", QStyle::SP_DialogCloseButton));

    connect(cmdStart, &QToolButton::clicked, this, [this] {
        StopWatch().start();
        setRunning(true);
        refreshDisplay();
        snapOfButton(cmdStart);
    });
    connect(cmdPause, &QToolButton::clicked, this, [this] {
        setRunning(false);
        snapOfButton(cmdPause);
    });
    connect(cmdContinue, &QToolButton::clicked, this, [this] {
        setRunning(true);
        refreshDisplay();
        snapOfButton(cmdContinue);
    });
    connect(cmdReset, &QToolButton::clicked, this, [this] {
        StopWatch().start();
        refreshDisplay();
        snapOfButton(cmdReset);
    });
    connect(cmdSnap, &QToolButton::clicked, this, [this] { addSnap(pTime->panel().Caption()); });
    connect(cmdClose, &QToolButton::clicked, this, &QDialog::accept);
}

QWidget *TfrmTavrelStopWatch::buildSnapPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSnap"));
    mSnaps = NamedControl<QPlainTextEdit>(page, "mSnaps");
    mSnaps->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mSnaps->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdClearSnaps = smallButton(page, "cmdClearSnaps", Lang("actions", "Delete All"),
        ThemeIcon("edit-clear", QStyle::SP_DialogResetButton));
    cmdSaveSnaps = smallButton(page, "cmdSaveSnaps", Lang("actions", "Save"),
        ThemeIcon("document-save", QStyle::SP_DialogSaveButton));
    connect(cmdClearSnaps, &QToolButton::clicked, mSnaps, &QPlainTextEdit::clear);
    connect(cmdSaveSnaps, &QToolButton::clicked, this, &TfrmTavrelStopWatch::saveSnaps);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdClearSnaps);
    buttons->addWidget(cmdSaveSnaps);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addWidget(mSnaps, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *TfrmTavrelStopWatch::buildFontPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsInterface"));
    auto *header = NamedControl<PanelWidget>(page, "pFontHeader");
    header->setFixedHeight(kHeaderHeight);
    header->panel().setPanelType(ptHeader);
    header->panel().setCaption(Lang("interface", "Font"));

    pFontColor = NamedControl<QToolButton>(page, "pFontColor");
    pFontColor->setIconSize(QSize(32, 16));
    cmdFontSelect = NamedControl<QPushButton>(page, "cmdFontSelect", Lang("interface", "Font Select"));
    // The sample on the digits' own background, so a light font colour stays readable.
    pFontSample = NamedControl<PanelWidget>(page, "pFontSample");
    pFontSample->panel().setLook(pTime->panel().look());
    pFontSample->setMinimumHeight(40);
    cmdFontIncrease = smallButton(
        page, "cmdFontIncrease", Lang("interface", "Increase Font Size"), SignIcon("zoom-in", true));
    cmdFontDecrease = smallButton(
        page, "cmdFontDecrease", Lang("interface", "Decrease Font Size"), SignIcon("zoom-out", false));

    connect(pFontColor, &QToolButton::clicked, this, [this] {
        const TColor chosen = chooseColour(m_sample.color);
        if (chosen == clNone)
            return;
        m_sample.color = chosen;
        applySampleFont();
    });
    connect(cmdFontSelect, &QPushButton::clicked, this, [this] {
        if (const std::optional<QFont> font = chooseFont(m_sample.toQFont())) {
            m_sample = fontSpecOf(*font, m_sample.color);
            applySampleFont();
        }
    });
    connect(cmdFontIncrease, &QToolButton::clicked, this, [this] { changeFontSize(+1); });
    connect(cmdFontDecrease, &QToolButton::clicked, this, [this] { changeFontSize(-1); });

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(Lang("interface", "Font Color"), page));
    colourRow->addWidget(pFontColor);
    colourRow->addSpacing(12);
    colourRow->addWidget(cmdFontSelect);
    colourRow->addStretch();
    auto *sizeButtons = new QVBoxLayout;
    sizeButtons->addWidget(cmdFontIncrease);
    sizeButtons->addWidget(cmdFontDecrease);
    sizeButtons->addStretch();
    auto *sampleRow = new QHBoxLayout;
    auto *sampleLabel = new QLabel(Lang("interface", "Font Name"), page);
    sampleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sampleRow->addWidget(sampleLabel);
    sampleRow->addWidget(pFontSample, 1);
    sampleRow->addLayout(sizeButtons);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addWidget(header);
    layout->addLayout(colourRow);
    layout->addLayout(sampleRow, 1);
    return page;
}

void TfrmTavrelStopWatch::refreshDisplay()
{
    pTime->panel().setCaption(StopWatchText(StopWatch().elapsedMs()));
}

// The display timer runs only while the window is shown and the stopwatch runs.
void TfrmTavrelStopWatch::setRunning(bool running)
{
    m_running = running;
    cmdPause->setEnabled(running);
    cmdContinue->setEnabled(!running);
    if (running && isVisible())
        tmStopWatch.start();
    else
        tmStopWatch.stop();
}

void TfrmTavrelStopWatch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_running)
        tmStopWatch.start();
}

void TfrmTavrelStopWatch::hideEvent(QHideEvent *event)
{
    tmStopWatch.stop();
    QDialog::hideEvent(event);
}

void TfrmTavrelStopWatch::addSnap(const QString &text)
{
    mSnaps->appendPlainText(SnapLine(clock().now(), text));
}

void TfrmTavrelStopWatch::snapOfButton(const QToolButton *button)
{
    addSnap(button->text() + QLatin1Char(' ') + windowTitle());
}

void TfrmTavrelStopWatch::saveSnaps()
{
    const QString text = mSnaps->toPlainText();
    if (text.isEmpty())
        return;
    const QString path = chooseSaveFile();
    if (path.isEmpty())
        return;
    QByteArray bytes;
    for (const QString &line : text.split(QLatin1Char('\n')))
        bytes += line.toUtf8() + "\r\n";
    QString error;
    if (!SaveFile(path, bytes, &error, {.privateFile = false}))
        ReportError(QStringLiteral("Cannot save %1: %2").arg(path, error));
}

void TfrmTavrelStopWatch::changeFontSize(int delta)
{
    m_sample.size = std::clamp(m_sample.size + delta, kMinFontSize, kMaxFontSize);
    applySampleFont();
}

// The sample shows the chosen font by its name and size, and the digits take it.
void TfrmTavrelStopWatch::applySampleFont()
{
    pFontColor->setIcon(colourIcon(m_sample.color));
    TTavrelPanel &sample = pFontSample->panel();
    sample.setFont(m_sample);
    sample.setCaption(m_sample.name + QLatin1Char(',') + QString::number(m_sample.size));
    pTime->panel().setFont(m_sample);
}

} // namespace zt
