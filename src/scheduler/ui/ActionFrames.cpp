/*
 * Builds one editing frame per event action and moves text between an event's numbered parameters
 * and the frame's controls. load() has the frame's fill() set the controls, then records both the
 * event's own texts and what params() reads back from the controls. store() reads params() again
 * and compares it with that record: a parameter that still reads the same gets its original text,
 * a changed one gets the new text. So fill() and params() of a frame must agree on which number
 * belongs to which control. The message frame also holds a font and a panel style in members,
 * because no control can give them back whole.
 */
#include "scheduler/ui/ActionFrames.h"

#include "controls/ui/PanelWidget.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "core/ui/WindowHelpers.h"
#include "platform/Error.h"
#include "platform/SoundPlayer.h"
#include "platform/Telephony.h"
#include "scheduler/ActionParams.h"
#include "scheduler/MyEvent.h"
#include "scheduler/ui/TextEditDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zt {

namespace {

// The texts written for a tick box. The dial frame writes "-1" for on instead, which isOn() reads
// just as well.
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

QString flag(bool on)
{
    return on ? kOn : kOff;
}

// The flags of the parameters: "0" is off, anything else on.
bool isOn(const QString &param)
{
    // Blanks around the digit are ignored, so " 0 " is off, while an empty parameter differs from
    // "0" and therefore counts as on.
    return param.trimmed() != kOff;
}

// The desktop's icon theme is asked first; the standard icon of the widget's style stands in where
// the theme lacks the name.
QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *w)
{
    return QIcon::fromTheme(QString::fromLatin1(name), w->style()->standardIcon(fallback));
}

// A small button that carries an icon and a tooltip instead of a caption.
QPushButton *iconButton(
    QWidget *parent, const char *name, const char *icon, QStyle::StandardPixmap fallback, const QString &tip)
{
    auto *b = NamedControl<QPushButton>(parent, name);
    b->setIcon(themeIcon(icon, fallback, parent));
    b->setToolTip(tip);
    // With no caption on the button, a screen reader has just this name to announce.
    b->setAccessibleName(tip);
    return b;
}

QPushButton *browseButton(QWidget *parent, const char *name)
{
    return iconButton(parent, name, "document-open", QStyle::SP_DirOpenIcon, QStringLiteral("Browse"));
}

QPushButton *testButton(QWidget *parent, const char *name)
{
    return iconButton(parent, name, "media-playback-start", QStyle::SP_MediaPlay, Lang("actions", "Play"));
}

QPushButton *clearButton(QWidget *parent, const char *name)
{
    return iconButton(parent, name, "edit-clear", QStyle::SP_DialogResetButton, QStringLiteral("Clear"));
}

// A line of widgets, the first stretched.
QHBoxLayout *line(std::initializer_list<QWidget *> widgets)
{
    // Made without a parent: the frame's main layout takes ownership when the result is passed to
    // addLayout().
    auto *l = new QHBoxLayout;
    bool first = true;
    for (QWidget *w : widgets) {
        // Stretch 1 gives the spare width to the first widget, usually the edit field, while the
        // buttons after it stay at their natural size.
        l->addWidget(w, first ? 1 : 0);
        first = false;
    }
    return l;
}

QLabel *label(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Shows a colour as a square icon on its button, as high as the button's text so that it scales
// with the font.
void setSwatch(QPushButton *button, TColor color)
{
    const int side = button->fontMetrics().height();
    QPixmap swatch(side, side);
    swatch.fill(ToQColor(color));
    // An outline one pixel wide covers one pixel more than the size given, hence side - 1: with a
    // side of 16, drawRect(0, 0, 15, 15) touches pixels 0 to 15. The painter is a temporary, so it
    // has finished with the pixmap before the icon is made from it.
    QPainter(&swatch).drawRect(0, 0, side - 1, side - 1);
    button->setIcon(swatch);
}

// The panel's fill names, by fill type.
const char *const kFillTypes[] = {"Solid Color", "Linear Horizontal Gradient", "Linear Vertical Grdient",
    "Diamond Grdient", "Radial Grdient", "Reflected horizontal gradient", "Reflected vertical grdient"};

// The run action's "Open as" entries, as the parameter keeps them.
const char *const kOpenAs[] = {"Normal", "Maximized", "Minimized", "Hidden"};

} // namespace

// Expects bare LF breaks, as QPlainTextEdit::toPlainText() gives them. Text that already holds CR
// LF would gain a second CR, since each LF is replaced whatever stands before it.
QString MemoToParam(const QString &memoText)
{
    QString text = memoText;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The CR LF pairs go first; if lone CRs were replaced first, each pair would turn into two line
// breaks. "a\r\nb\rc" becomes "a\nb\nc". The way back gives CR LF for both breaks, so the round
// trip can alter a text, which is why load() records what the controls return.
QString ParamToMemo(const QString &param)
{
    QString text = param;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString ChooseSoundFile(QWidget *parent, const QString &path)
{
    const QFileInfo current(path.trimmed());
    // The folder of the path is used even when the file itself is gone, as long as that folder
    // exists. The test for an empty path is needed because an empty QFileInfo would stand for the
    // working directory, and the sounds folder would not be offered.
    const QString start = !path.trimmed().isEmpty() && current.dir().exists() ? current.absolutePath()
                                                                              : Options().FolderSounds;
    return QFileDialog::getOpenFileName(
        parent, QString(), start, QStringLiteral("Sound files (*.wav);;Sound files (*.mp3)"));
}

void TestSoundFile(const QString &path, bool wait)
{
    const QString file = path.trimmed();
    // isFile() is also false for an empty path and for a folder, so these end in the log too and
    // the player is not called.
    if (!QFileInfo(file).isFile()) {
        WriteLog(QStringLiteral("File %1 not found.").arg(file));
        return;
    }
    soundPlayer().playFile(file, wait);
}

// ---------------------------------------------------------------------------------------------

void TActionFrame::load(const TMyEvent &event)
{
    // The order matters: params() has to run after fill(), so that m_shown holds what the controls
    // made of the event, with any value they changed or could not show. Read earlier, it would
    // describe the previous contents, and store() would mistake the difference for an edit by the
    // user.
    fill(event);
    m_original.clear();
    for (int n = 1; n <= 8; ++n)
        m_original[n] = event.Param(n);
    m_shown = params();
    m_loaded = true;
}

// Goes through the numbers params() returns and leaves the event's other parameters alone. A memo
// parameter "a\rb" is read back as "a\r\nb" right after loading; if it still reads so here, "a\rb"
// is written, not the converted text. A control changed and then set back to what it showed also
// yields the original text. Without an earlier load() there is nothing to compare with, and the
// controls' values are written as they are.
void TActionFrame::store(TMyEvent &event) const
{
    const QMap<int, QString> now = params();
    for (auto it = now.begin(); it != now.end(); ++it) {
        const bool untouched = m_loaded && m_shown.value(it.key()) == it.value();
        event.Param(it.key()) = untouched ? m_original.value(it.key()) : it.value();
    }
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE1::TfraTavrelFE1(QWidget *parent)
    : TActionFrame(parent)
    , x0p1(NamedControl<QLineEdit>(this, "x0p1"))
    , x0p2(NamedControl<QLineEdit>(this, "x0p2"))
    , x0p3(NamedControl<QLineEdit>(this, "x0p3"))
    , x0p4(NamedControl<QComboBox>(this, "x0p4"))
    , x0p5(NamedControl<QCheckBox>(this, "x0p5", QStringLiteral("Wait for completion")))
    , cmdBrowseFile(browseButton(this, "cmdBrowseFile"))
    , cmdBrowseFolder(browseButton(this, "cmdBrowseFolder"))
{
    setObjectName(QStringLiteral("TfraTavrelFE1"));
    // The list index has to match the number that ParseOpenAs() gives, because fill() uses that
    // number as the index. The names are not translated, since params() stores the chosen entry's
    // text in the event.
    for (const char *name : kOpenAs)
        x0p4->addItem(QString::fromLatin1(name));

    // textEdited comes from typing and not from setText(). That keeps fill() from replacing the
    // event's own start folder when it sets the program path.
    connect(x0p1, &QLineEdit::textEdited, this, &TfraTavrelFE1::programChanged);
    connect(cmdBrowseFile, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), x0p3->text());
        if (!file.isEmpty()) {
            x0p1->setText(file);
            // setText() does not emit textEdited, so the start folder has to be updated by hand
            // after browsing.
            programChanged(file);
        }
    });
    connect(cmdBrowseFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), x0p3->text());
        // An empty result means the dialog was cancelled, and the field keeps its text.
        if (!folder.isEmpty())
            x0p3->setText(folder);
    });

    auto *l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("Application or document path"), x0p1));
    l->addLayout(line({x0p1, cmdBrowseFile}));
    l->addWidget(label(this, Lang("state", "Parameters"), x0p2));
    l->addWidget(x0p2);
    l->addWidget(label(this, QStringLiteral("Directory to run"), x0p3));
    l->addLayout(line({x0p3, cmdBrowseFolder}));
    l->addWidget(label(this, QStringLiteral("Open as"), x0p4));
    l->addWidget(x0p4);
    l->addWidget(x0p5);
    l->addStretch();
}

// Takes what stands before the last slash. "/usr/bin/vi" has it at 8 and gives "/usr/bin"; "/vi"
// has it at 0, where left(0) would be empty, so "/" is set instead; "vi" has none and leaves the
// start folder as it was.
void TfraTavrelFE1::programChanged(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        x0p3->setText(slash == 0 ? QStringLiteral("/") : path.left(slash));
}

void TfraTavrelFE1::fill(const TMyEvent &e)
{
    x0p1->setText(e.Param1);
    x0p2->setText(e.Param2);
    x0p3->setText(e.Param3);
    x0p4->setCurrentIndex(int(ParseOpenAs(e.Param4)));
    x0p5->setChecked(isOn(e.Param5));
}

QMap<int, QString> TfraTavrelFE1::params() const
{
    // Parameter 4 is stored as the entry's name, not its index. With no entry chosen the text is
    // empty.
    return {{1, x0p1->text()}, {2, x0p2->text()}, {3, x0p3->text()}, {4, x0p4->currentText()},
        {5, flag(x0p5->isChecked())}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE2::TfraTavrelFE2(QWidget *parent)
    : TActionFrame(parent)
    , x1p1(NamedControl<QLineEdit>(this, "x1p1"))
{
    setObjectName(QStringLiteral("TfraTavrelFE2"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("Application to terminate"), x1p1));
    l->addWidget(x1p1);
    l->addStretch();
}

void TfraTavrelFE2::fill(const TMyEvent &e)
{
    x1p1->setText(e.Param1);
}

QMap<int, QString> TfraTavrelFE2::params() const
{
    return {{1, x1p1->text()}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE3::TfraTavrelFE3(QWidget *parent)
    : TActionFrame(parent)
    , pcMessage(NamedControl<QTabWidget>(this, "pcMessage"))
    , x2p1(NamedControl<QPlainTextEdit>(this, "x2p1"))
    , cmdClearMessage(clearButton(this, "cmdClearMessage"))
    , x2p2(NamedControl<QCheckBox>(this, "x2p2", Lang("interface", "TimeOut")))
    , x2p3(NamedControl<QSpinBox>(this, "x2p3"))
    , cmdFontColor(NamedControl<QPushButton>(this, "cmdFontColor", Lang("interface", "Font Color")))
    , cmdSelectFont(NamedControl<QPushButton>(this, "cmdSelectFont", QStringLiteral("Select font")))
    , cmdFontUp(iconButton(
          this, "cmdFontUp", "zoom-in", QStyle::SP_ArrowUp, Lang("interface", "Increase Font Size")))
    , cmdFontDown(iconButton(
          this, "cmdFontDown", "zoom-out", QStyle::SP_ArrowDown, Lang("interface", "Decrease Font Size")))
    , lbFontSample(NamedControl<QLabel>(this, "lbFontSample", QStringLiteral("Font sample")))
    , cFillType(NamedControl<QComboBox>(this, "cFillType"))
    , cmdLightColor(NamedControl<QPushButton>(this, "cmdLightColor", Lang("interface", "Light Color")))
    , cmdShadowColor(NamedControl<QPushButton>(this, "cmdShadowColor", Lang("interface", "Dark Color")))
    , cmdSwapColors(NamedControl<QPushButton>(this, "cmdSwapColors", Lang("interface", "Swap Colors")))
    , pnBackgroundSample(NamedControl<PanelWidget>(this, "pnBackgroundSample"))
    , chkBorder(NamedControl<QCheckBox>(this, "chkBorder", Lang("interface", "Border")))
    , cBorderWidth(NamedControl<QSpinBox>(this, "cBorderWidth"))
    , cmdBorderColor(NamedControl<QPushButton>(this, "cmdBorderColor", Lang("interface", "Border Color")))
{
    setObjectName(QStringLiteral("TfraTavrelFE3"));
    x2p2->setChecked(true);
    x2p3->setRange(1, 60);
    // Asks for the closing time of an empty parameter, so a new frame starts with the same value
    // that loading an event with a blank parameter 3 gives.
    x2p3->setValue(MessageCloseSeconds(QString()));
    for (const char *name : kFillTypes)
        cFillType->addItem(QString::fromLatin1(name));
    cBorderWidth->setRange(0, 20);
    pnBackgroundSample->panel().setCaption(QStringLiteral("Background sample"));
    pnBackgroundSample->setMinimumHeight(48);

    // The controls were created as children of the frame; each page's layout makes them children
    // of that page, so they show and hide with its tab.
    pcMessage->addTab(messagePage(), QStringLiteral("Message"));
    pcMessage->addTab(interfacePage(), Lang("interface", "Interface"));
    pcMessage->addTab(backgroundPage(), Lang("interface", "Background"));
    pcMessage->addTab(borderPage(), Lang("interface", "Border"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pcMessage);

    connect(cmdClearMessage, &QPushButton::clicked, x2p1, &QPlainTextEdit::clear);
    connect(x2p2, &QCheckBox::toggled, this, &TfraTavrelFE3::updateStates);
    connect(cmdFontColor, &QPushButton::clicked, this, [this] {
        const TColor c = ChooseColour(m_font.color, this);
        // clNone stands for no choice made, and the font stays as it is.
        if (c != clNone) {
            TFontSpec f = m_font;
            f.color = c;
            setFont(f);
        }
    });
    connect(cmdSelectFont, &QPushButton::clicked, this, &TfraTavrelFE3::chooseFont);
    // Works on a copy and passes it to setFont(), so that the record, the sample and the swatch
    // change together. The size is held to 1..200: a step down from 1 gives 0 and is put back to
    // 1.
    auto resize = [this](int step) {
        TFontSpec f = m_font;
        f.size = qBound(1, f.size + step, 200);
        setFont(f);
    };
    connect(cmdFontUp, &QPushButton::clicked, this, [resize] { resize(1); });
    connect(cmdFontDown, &QPushButton::clicked, this, [resize] { resize(-1); });
    // activated reports a choice by the user and not setCurrentIndex(), so setPanelStyle() can set
    // the list without coming back here. A fill type that the list cannot show therefore stays in
    // m_style until the user picks another.
    connect(cFillType, &QComboBox::activated, this, [this](int type) {
        TPanelStyle s = m_style;
        s.fillType = type;
        setPanelStyle(s);
    });
    connect(cmdLightColor, &QPushButton::clicked, this, [this] { chooseColor(&TPanelStyle::color1); });
    connect(cmdShadowColor, &QPushButton::clicked, this, [this] { chooseColor(&TPanelStyle::color2); });
    connect(cmdBorderColor, &QPushButton::clicked, this, [this] { chooseColor(&TPanelStyle::borderColor); });
    connect(cmdSwapColors, &QPushButton::clicked, this, [this] {
        TPanelStyle s = m_style;
        std::swap(s.color1, s.color2);
        setPanelStyle(s);
    });
    // clicked, unlike toggled, is not emitted by setChecked(), so the update in setPanelStyle()
    // does not call this handler.
    connect(chkBorder, &QCheckBox::clicked, this, [this](bool on) {
        TPanelStyle s = m_style;
        s.borderShown = on;
        setPanelStyle(s);
    });
    connect(cBorderWidth, &QSpinBox::valueChanged, this, [this](int width) {
        // valueChanged also comes from setValue() in setPanelStyle(). By then m_style already
        // holds the new width, and this test ends the loop between the two.
        if (width == m_style.borderWidth)
            return;
        TPanelStyle s = m_style;
        s.borderWidth = width;
        setPanelStyle(s);
    });

    // Nothing is loaded yet, so the samples, swatches and enabled states are brought in line with
    // the default font and style here.
    setFont(m_font);
    setPanelStyle(m_style);
    updateStates();
}

QWidget *TfraTavrelFE3::messagePage()
{
    auto *page = new QWidget(this);
    auto *l = new QGridLayout(page);
    l->addWidget(x2p1, 0, 0, 1, 3);
    l->addWidget(cmdClearMessage, 0, 3, Qt::AlignTop);
    l->addWidget(x2p2, 1, 0);
    l->addWidget(x2p3, 1, 1);
    // The unit follows the number in the same row, hence the lower case.
    l->addWidget(new QLabel(Lang("datetime", "Seconds").toLower(), page), 1, 2);
    l->setColumnStretch(2, 1);
    l->setRowStretch(0, 1);
    return page;
}

QWidget *TfraTavrelFE3::interfacePage()
{
    auto *page = new QWidget(this);
    auto *l = new QGridLayout(page);
    l->addWidget(cmdFontColor, 0, 0);
    l->addWidget(cmdSelectFont, 0, 1);
    l->addWidget(cmdFontUp, 0, 2);
    l->addWidget(cmdFontDown, 0, 3);
    lbFontSample->setAlignment(Qt::AlignCenter);
    lbFontSample->setFrameShape(QFrame::StyledPanel);
    lbFontSample->setAutoFillBackground(true);
    lbFontSample->setMinimumHeight(48);
    l->addWidget(lbFontSample, 1, 0, 1, 5);
    l->setColumnStretch(4, 1);
    l->setRowStretch(1, 1);
    return page;
}

QWidget *TfraTavrelFE3::backgroundPage()
{
    auto *page = new QWidget(this);
    auto *l = new QGridLayout(page);
    l->addWidget(cFillType, 0, 0, 1, 4);
    l->addWidget(cmdLightColor, 1, 0);
    l->addWidget(cmdShadowColor, 1, 1);
    l->addWidget(cmdSwapColors, 1, 2);
    l->addWidget(pnBackgroundSample, 2, 0, 1, 4);
    l->setColumnStretch(3, 1);
    l->setRowStretch(2, 1);
    return page;
}

QWidget *TfraTavrelFE3::borderPage()
{
    auto *page = new QWidget(this);
    auto *l = new QGridLayout(page);
    l->addWidget(chkBorder, 0, 0, 1, 2);
    l->addWidget(label(page, Lang("interface", "Width"), cBorderWidth), 1, 0);
    l->addWidget(cBorderWidth, 1, 1);
    l->addWidget(cmdBorderColor, 2, 0, 1, 2);
    l->setColumnStretch(2, 1);
    l->setRowStretch(3, 1);
    return page;
}

// Hides QWidget::setFont(): this one changes the font of the message, not that of the frame.
// Parameter 4 is written from m_font, so a change has to pass through here for the sample and the
// stored text to agree.
void TfraTavrelFE3::setFont(const TFontSpec &font)
{
    m_font = font;
    lbFontSample->setFont(font.toQFont());
    // A QFont carries no colour. The label draws its text in the palette's WindowText, so the
    // colour is set there.
    QPalette p = lbFontSample->palette();
    p.setColor(QPalette::WindowText, ToQColor(font.color));
    lbFontSample->setPalette(p);
    setSwatch(cmdFontColor, font.color);
}

// Takes a whole style, records it and brings the controls and the sample in line with it. The
// handlers change one field of a copy of m_style and pass the copy here, so the other fields keep
// their values.
void TfraTavrelFE3::setPanelStyle(const TPanelStyle &style)
{
    // Must come before the controls are set. Going from width 1 to 3, setValue(3) emits
    // valueChanged(3) at once; the handler finds 3 in m_style and returns. With the old style
    // still in place it would put that style back with just the width changed.
    m_style = style;
    // A number outside the list selects no entry, and m_style still keeps that number.
    cFillType->setCurrentIndex(
        style.fillType >= 0 && style.fillType < cFillType->count() ? style.fillType : -1);
    setSwatch(cmdLightColor, style.color1);
    setSwatch(cmdShadowColor, style.color2);
    setSwatch(cmdBorderColor, style.borderColor);
    chkBorder->setChecked(style.borderShown);
    cBorderWidth->setValue(style.borderWidth);

    // The sample looks as the message window will.
    ApplyPanelStyle(pnBackgroundSample->panel(), style);
}

void TfraTavrelFE3::setMessage(const QString &text)
{
    x2p1->setPlainText(ParamToMemo(text));
}

void TfraTavrelFE3::updateStates()
{
    // The seconds are greyed out, not cleared: params() still reports them while the time-out is
    // off, so they are back when it is ticked again.
    SetControlEnabled(x2p3, x2p2->isChecked());
}

// The member pointer names the colour to change, which lets one routine serve the light, dark and
// border colour buttons.
void TfraTavrelFE3::chooseColor(TColor TPanelStyle::*field)
{
    const TColor c = ChooseColour(m_style.*field, this);
    if (c == clNone)
        return;
    TPanelStyle s = m_style;
    s.*field = c;
    setPanelStyle(s);
}

void TfraTavrelFE3::chooseFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_font.toQFont(), this);
    if (!ok)
        return;
    // Starts from the current font because the dialog knows nothing of the text colour, which
    // would be lost with a fresh TFontSpec.
    TFontSpec f = m_font;
    f.name = chosen.family();
    // pointSize() is -1 for a font whose size is set in pixels; the former size is kept then.
    f.size = chosen.pointSize() > 0 ? chosen.pointSize() : f.size;
    f.bold = chosen.bold();
    f.italic = chosen.italic();
    f.underline = chosen.underline();
    f.strikeOut = chosen.strikeOut();
    setFont(f);
}

void TfraTavrelFE3::fill(const TMyEvent &e)
{
    setMessage(e.Param1);
    x2p2->setChecked(isOn(e.Param2));
    x2p3->setValue(MessageCloseSeconds(e.Param3));
    // A look that does not read shows the defaults; left alone, the text is kept as it is.
    try {
        // The text is converted before setFont() is entered, so a text that fails leaves the font
        // of the previously shown event in place; the catch replaces it with the defaults. Font
        // and panel style have a try of their own each, so that one bad text does not cost the
        // other look.
        setFont(TextToFont(e.Param4));
    } catch (const Error &) {
        setFont(TFontSpec());
    }
    try {
        setPanelStyle(TextToPanelStyle(e.Param5));
    } catch (const Error &) {
        setPanelStyle(TPanelStyle());
    }
    // toggled is emitted just when the tick changes, so the state of the seconds box is set here
    // for the case where it did not.
    updateStates();
}

QMap<int, QString> TfraTavrelFE3::params() const
{
    // Parameters 4 and 5 are written anew from the two members, and the result may differ in form
    // from the event's text even when the look is the same. store() evens this out by comparing
    // with what was read after loading.
    return {{1, MemoToParam(x2p1->toPlainText())}, {2, flag(x2p2->isChecked())},
        {3, QString::number(x2p3->value())}, {4, FontToText(m_font)}, {5, PanelStyleToText(m_style)}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE4::TfraTavrelFE4(QWidget *parent)
    : TActionFrame(parent)
    , x3p1(NamedControl<QLineEdit>(this, "x3p1"))
    , x3p2(NamedControl<QCheckBox>(this, "x3p2", QStringLiteral("Play synchronously")))
    , cmdBrowseSound(browseButton(this, "cmdBrowseSound"))
    , cmdTestSound(testButton(this, "cmdTestSound"))
{
    setObjectName(QStringLiteral("TfraTavrelFE4"));
    connect(cmdBrowseSound, &QPushButton::clicked, this, [this] {
        const QString file = ChooseSoundFile(this, x3p1->text());
        if (!file.isEmpty())
            x3p1->setText(file);
    });
    // Plays what the controls hold at this moment, stored in the event or not, and waits for the
    // end of the sound if the box is ticked.
    connect(cmdTestSound, &QPushButton::clicked, this,
        [this] { TestSoundFile(x3p1->text(), x3p2->isChecked()); });

    auto *l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("Play sound"), x3p1));
    l->addLayout(line({x3p1, cmdBrowseSound, cmdTestSound}));
    l->addWidget(x3p2);
    l->addStretch();
}

void TfraTavrelFE4::fill(const TMyEvent &e)
{
    x3p1->setText(e.Param1);
    x3p2->setChecked(isOn(e.Param2));
}

QMap<int, QString> TfraTavrelFE4::params() const
{
    return {{1, x3p1->text()}, {2, flag(x3p2->isChecked())}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE5::TfraTavrelFE5(QWidget *parent)
    : TActionFrame(parent)
    , x4p1(NamedControl<QComboBox>(this, "x4p1"))
    , x4p2(NamedControl<QLineEdit>(this, "x4p2"))
    , x4p3(NamedControl<QCheckBox>(this, "x4p3", QStringLiteral("Wait For Call")))
    , cmdConnectionsConfig(
          NamedControl<QPushButton>(this, "cmdConnectionsConfig", QStringLiteral("Connections Config")))
    , cmdModemSettings(NamedControl<QPushButton>(this, "cmdModemSettings", QStringLiteral("Modem Settings")))
    , cDisconnect(NamedControl<QSpinBox>(this, "cDisconnect"))
{
    setObjectName(QStringLiteral("TfraTavrelFE5"));
    cDisconnect->setRange(1, 3600);
    cDisconnect->setValue(30);
    listDevices();

    auto *pad = new QGridLayout;
    // Filled row by row, three to a row: "p" is number 9 and lands in row 3, column 0, with "0"
    // and "W" beside it.
    const char *const keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "p", "0", "W"};
    for (int i = 0; i < 12; ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        auto *b = new QPushButton(key, this);
        b->setObjectName(QStringLiteral("cmdDial") + key);
        // In a dialog a push button is an auto-default button, which Enter could press; a dial key
        // would then add a character to the number.
        b->setAutoDefault(false);
        // A click on the pad leaves the focus where it is, so the user can go on typing in the
        // number field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 16);
        // Adds the key at the end of the number, wherever the cursor stands. The key is captured
        // by value because the loop's variable is gone by the time of the click.
        connect(b, &QPushButton::clicked, this, [this, key] { x4p2->setText(x4p2->text() + key); });
        pad->addWidget(b, i / 3, i % 3);
    }
    // Both dialogs get the values as they stand in the controls, including a device of -1 when
    // none is chosen.
    auto settings = [this](bool modem) {
        const int device = x4p1->currentIndex();
        if (modem)
            telephony().configDialog(device, x4p2->text(), x4p3->isChecked());
        else
            telephony().translateDialog(device, x4p2->text(), x4p3->isChecked());
    };
    connect(cmdConnectionsConfig, &QPushButton::clicked, this, [settings] { settings(false); });
    connect(cmdModemSettings, &QPushButton::clicked, this, [settings] { settings(true); });

    auto *form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("Connection"), x4p1), x4p1);
    form->addRow(label(this, QStringLiteral("Number"), x4p2), x4p2);
    form->addRow(QString(), x4p3);
    auto *disconnect = new QHBoxLayout;
    disconnect->addWidget(cDisconnect);
    disconnect->addWidget(new QLabel(Lang("datetime", "Seconds").toLower(), this));
    disconnect->addStretch();
    form->addRow(label(this, QStringLiteral("Disconnect"), cDisconnect), disconnect);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdConnectionsConfig);
    buttons->addWidget(cmdModemSettings);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(pad);
    bottom->addStretch();
    bottom->addLayout(buttons);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(bottom);
    l->addStretch();
}

// An entry's position in the list is the device number stored as parameter 1, so the order of
// lineNames() has to be kept. Call it before load(): a later call resets the choice to the first
// device, and store() would take that for an edit if the event had shown another.
void TfraTavrelFE5::listDevices()
{
    x4p1->clear();
    x4p1->addItems(telephony().lineNames());
    x4p1->setCurrentIndex(x4p1->count() > 0 ? 0 : -1);
}

void TfraTavrelFE5::fill(const TMyEvent &e)
{
    const int device = ParamInt(e.Param1, -1);
    // With two devices listed, a parameter of "5" selects nothing and params() then gives "-1". As
    // load() recorded that same "-1", store() writes "5" back unless the user picks a device.
    x4p1->setCurrentIndex(device >= 0 && device < x4p1->count() ? device : -1);
    x4p2->setText(e.Param2);
    x4p3->setChecked(isOn(e.Param3));
}

QMap<int, QString> TfraTavrelFE5::params() const
{
    // On is written as "-1" here, not "1". An event that came with "1" keeps it as long as the box
    // still reads as it did after loading.
    return {{1, QString::number(x4p1->currentIndex())}, {2, x4p2->text()},
        {3, x4p3->isChecked() ? QStringLiteral("-1") : kOff}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE6::TfraTavrelFE6(QWidget *parent)
    : TActionFrame(parent)
    , x5p1(NamedControl<QGroupBox>(this, "x5p1", Lang("events", "Shutdown PC")))
    , kinds(new QButtonGroup(this))
    , rbLock(NamedControl<QRadioButton>(x5p1, "rbLock", QStringLiteral("Lock computer")))
    , rbLogOff(NamedControl<QRadioButton>(x5p1, "rbLogOff", QStringLiteral("Log off")))
    , rbReboot(NamedControl<QRadioButton>(x5p1, "rbReboot", QStringLiteral("Reboot")))
    , rbShutdown(NamedControl<QRadioButton>(x5p1, "rbShutdown", QStringLiteral("Shutdown")))
    , x5p2(NamedControl<QCheckBox>(this, "x5p2", QStringLiteral("Turn off power")))
{
    setObjectName(QStringLiteral("TfraTavrelFE6"));
    auto *group = new QVBoxLayout(x5p1);
    // The ids 0 to 3 are what parameter 1 holds: lock, log off, reboot, shutdown. Changing the
    // order of this list would give stored events another meaning, and updateStates() relies on 3
    // being the shutdown.
    int id = 0;
    for (QRadioButton *b : {rbLock, rbLogOff, rbReboot, rbShutdown}) {
        kinds->addButton(b, id++);
        group->addWidget(b);
    }
    rbLock->setChecked(true);
    // Connected after the first button is checked, so that change is not reported; the call at the
    // end of the constructor sets the first state.
    connect(kinds, &QButtonGroup::idToggled, this, &TfraTavrelFE6::updateStates);

    auto *l = new QVBoxLayout(this);
    l->addWidget(x5p1);
    l->addWidget(x5p2);
    l->addStretch();
    updateStates();
}

void TfraTavrelFE6::updateStates()
{
    // checkedId() is -1 with no button checked, which hides the box as well. Hiding does not clear
    // the tick, and params() still reports it.
    x5p2->setVisible(kinds->checkedId() == 3);
}

void TfraTavrelFE6::fill(const TMyEvent &e)
{
    const int kind = ParamInt(e.Param1, -1);
    // button() gives null for an id the group does not have, so a parameter such as "7" takes the
    // else branch, as -1 does.
    if (QAbstractButton *b = kinds->button(kind)) {
        b->setChecked(true);
    } else {
        // No kind chosen: the group lets none be checked only while it is not exclusive.
        kinds->setExclusive(false);
        for (QAbstractButton *each : kinds->buttons())
            each->setChecked(false);
        // Set back at once, or the user could check several kinds at the same time.
        kinds->setExclusive(true);
    }
    x5p2->setChecked(isOn(e.Param2));
    // The kind may be the same as before, in which case the group emits nothing, so the box is
    // updated here.
    updateStates();
}

QMap<int, QString> TfraTavrelFE6::params() const
{
    // With no kind checked this gives "-1"; store() replaces it with the event's own text if it
    // was so right after loading.
    return {{1, QString::number(kinds->checkedId())}, {2, flag(x5p2->isChecked())}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE7::TfraTavrelFE7(QWidget *parent)
    : TActionFrame(parent)
    , x6p1(NamedControl<QLineEdit>(this, "x6p1"))
{
    setObjectName(QStringLiteral("TfraTavrelFE7"));
    // No folder is offered: a purge deletes, so the user names the folder.
    x6p1->setPlaceholderText(QStringLiteral("/home/me/Temp/*.*"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("Folder to purge"), x6p1));
    l->addWidget(x6p1);
    l->addStretch();
}

void TfraTavrelFE7::fill(const TMyEvent &e)
{
    x6p1->setText(e.Param1);
}

QMap<int, QString> TfraTavrelFE7::params() const
{
    return {{1, x6p1->text()}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE8::TfraTavrelFE8(QWidget *parent)
    : TActionFrame(parent)
    , x7p1(NamedControl<QLineEdit>(this, "x7p1"))
    , x7p2(NamedControl<QLineEdit>(this, "x7p2"))
    , x7p4(NamedControl<QLineEdit>(this, "x7p4"))
    , x7p3(NamedControl<QPlainTextEdit>(this, "x7p3"))
    , cmdClearBody(clearButton(this, "cmdClearBody"))
    , cmdEditBody(iconButton(this, "cmdEditBody", "accessories-text-editor",
          QStyle::SP_FileDialogDetailedView, Lang("actions", "Edit")))
    , cmdBrowseAttachment(browseButton(this, "cmdBrowseAttachment"))
{
    setObjectName(QStringLiteral("TfraTavrelFE8"));
    connect(cmdClearBody, &QPushButton::clicked, x7p3, &QPlainTextEdit::clear);
    connect(cmdEditBody, &QPushButton::clicked, this, [this] {
        // The editor works on a copy of the body, which is taken back on Accepted; any other way
        // of closing it leaves the body as it was.
        TfrmTavrelEdit editor(this);
        editor.edMemo->setPlainText(x7p3->toPlainText());
        if (editor.exec() == QDialog::Accepted)
            x7p3->setPlainText(editor.edMemo->toPlainText());
    });
    connect(cmdBrowseAttachment, &QPushButton::clicked, this, [this] {
        // The dialog opens at the present attachment, and a cancelled dialog keeps it.
        const QString file = QFileDialog::getOpenFileName(this, QString(), x7p4->text());
        if (!file.isEmpty())
            x7p4->setText(file);
    });

    auto *l = new QGridLayout(this);
    l->addWidget(label(this, QStringLiteral("To:"), x7p1), 0, 0);
    l->addWidget(x7p1, 0, 1, 1, 2);
    l->addWidget(label(this, QStringLiteral("Subject:"), x7p2), 1, 0);
    l->addWidget(x7p2, 1, 1, 1, 2);
    l->addWidget(label(this, QStringLiteral("Message:"), x7p3), 2, 0, Qt::AlignTop);
    // The body spans rows 2 and 3 so that the two buttons can stand one above the other beside it.
    // Row 3 takes the spare height, which keeps the upper button at the top.
    l->addWidget(x7p3, 2, 1, 2, 1);
    l->addWidget(cmdClearBody, 2, 2);
    l->addWidget(cmdEditBody, 3, 2, Qt::AlignTop);
    l->addWidget(label(this, QStringLiteral("Attachment"), x7p4), 4, 0);
    l->addWidget(x7p4, 4, 1);
    l->addWidget(cmdBrowseAttachment, 4, 2);
    l->setRowStretch(3, 1);
}

void TfraTavrelFE8::fill(const TMyEvent &e)
{
    x7p1->setText(e.Param1);
    x7p2->setText(e.Param2);
    // Of the four texts just the body can have several lines, so it alone passes through the line
    // break conversion, here and in params().
    x7p3->setPlainText(ParamToMemo(e.Param3));
    x7p4->setText(e.Param4);
}

QMap<int, QString> TfraTavrelFE8::params() const
{
    return {{1, x7p1->text()}, {2, x7p2->text()}, {3, MemoToParam(x7p3->toPlainText())}, {4, x7p4->text()}};
}

// ---------------------------------------------------------------------------------------------

TfraTavrelFE9::TfraTavrelFE9(QWidget *parent)
    : TActionFrame(parent)
    , x8p1(NamedControl<QLineEdit>(this, "x8p1"))
{
    setObjectName(QStringLiteral("TfraTavrelFE9"));
    x8p1->setPlaceholderText(QStringLiteral("https://example.org/"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("URL:"), x8p1));
    l->addWidget(x8p1);
    l->addStretch();
}

void TfraTavrelFE9::fill(const TMyEvent &e)
{
    x8p1->setText(e.Param1);
}

QMap<int, QString> TfraTavrelFE9::params() const
{
    // The address is passed on as typed, with no trimming or check of its form.
    return {{1, x8p1->text()}};
}

} // namespace zt
