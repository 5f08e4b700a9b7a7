/*
 * Edits one sticker's text, look, size and place in a dialog of three tabs. load fills the
 * controls from the sticker list or with a new sticker's defaults, handlers change controls and
 * call updateSample to refresh the samples, and commit writes the controls back, shows or updates
 * the sticker and saves the file. Until commit the list is left as it was. m_id names the sticker
 * by ID and m_new says that none exists yet. m_font keeps the face and size, while the swatch
 * cTxtFontColor decides the font's colour.
 */
#include "organiser/ui/StickerDetails.h"

#include "controls/ui/ColorSwatch.h"
#include "controls/ui/PanelWidget.h"
#include "controls/ui/PlainTextField.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/Icons.h"
#include "core/ui/PlaceholderField.h"
#include "core/ui/WindowHelpers.h"
#include "organiser/ui/StickerWindow.h"
#include "platform/Error.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

constexpr TColor clBtnShadow = clSystemBase | 16;
// load writes this text and SelectPlaceholderOnFocus is given the same one, so both must use this
// constant.
const QString kNewText = QStringLiteral("<new>");
// Point sizes the size buttons stay within.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 200;

QString caption(const char *key)
{
    return Lang("interface", key);
}

QSpinBox *spin(QWidget *parent, const char *name, int low, int high, int step)
{
    auto *s = NamedControl<QSpinBox>(parent, name);
    // A value outside the range is brought to its nearest end.
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return s;
}

QLabel *label(const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// Column 3 alone stretches and takes the spare width, so the controls in columns 0 to 2 stay
// together on the left.
QGridLayout *newGrid()
{
    auto *grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    grid->setContentsMargins(6, 2, 2, 2);
    return grid;
}

// The font as the samples show it: the default face in the desktop's font, as on the sticker.
TFontSpec shownFont(const TFontSpec &font, TColor colour)
{
    const QFont f = StickerDisplayFont(font);
    TFontSpec shown = font;
    shown.name = f.family();
    // pointSize is -1 for a font set in pixels; the size that was asked for is used then.
    shown.size = f.pointSize() > 0 ? f.pointSize() : font.size;
    shown.color = colour;
    return shown;
}

} // namespace

TfrmTavrelStickerDetails::TfrmTavrelStickerDetails(
    TMyStickers &stickers, const QString &stickersFile, QWidget *parent)
    : TEditorDialog("frmTavrelStickerDetails", QSize(420, 360), parent)
    , pcSticker(NamedControl<QTabWidget>(this, "pcSticker"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , m_stickers(stickers)
    , m_file(stickersFile)
    , m_anchors(new QButtonGroup(this))
{
    setWindowTitle(Lang("stickers", "Sticker Details"));
    setModal(true);
    // Opened from a sticker, which may stay on top of other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // pickColour, selectFont and commit go through these members instead of calling the dialogs
    // and the screen lookup directly, so another function can take their place. A colour of clNone
    // or an empty font result counts as no choice.
    chooseColour = [this](TColor start) { return ChooseColour(start, this); };
    chooseFont = [this](const TFontSpec &start) { return ChooseFont(start, this); };
    screenGeometry = [this] { return stickerScreen(); };

    // All pages must exist before setNewMode below, because load and updateSample reach into
    // controls on several of them, such as txtText on the first and FontSample on the second.
    pcSticker->addTab(buildTextPage(), Lang("stickers", "Sticker Text"));
    pcSticker->addTab(buildInterfacePage(), caption("Interface"));
    pcSticker->addTab(buildSizePage(), caption("Size"));
    chkActive = NamedControl<QCheckBox>(this, "chkActive", Lang("stickers", "Show Sticker"));

    // Enter anywhere applies: no other button takes it.
    cmdSave->setDefault(true);
    cmdClose->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkActive);
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcSticker, 1);
    layout->addLayout(bottom);

    // A new sticker's "<new>" is typed over.
    SelectPlaceholderOnFocus(txtText, kNewText);
    txtText->setFocus();
    // The dialog starts ready for a new sticker; to edit an existing one, setEditMode is called
    // afterwards and loads the controls a second time.
    setNewMode();
}

TfrmTavrelStickerDetails::~TfrmTavrelStickerDetails() = default;

// The panel draws the sticker's background and border, and the text field, without a frame of its
// own, sits inside it. updateSample sets the margins between the two, so the border stays visible
// around the text.
QWidget *TfrmTavrelStickerDetails::buildTextPage()
{
    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    txtTextSample = NamedControl<PanelWidget>(ts1, "txtTextSample");
    TTavrelPanel &panel = txtTextSample->panel();
    panel.setBevelOuter(bvNone);
    panel.setBorderBevel(pbvLowered);
    txtText = NamedControl<TPlainTextField>(txtTextSample, "txtText");
    // A text changed here breaks its lines as the sticker file does.
    txtText->setLineBreak(QStringLiteral("\r\n"));
    txtText->setFrameShape(QFrame::NoFrame);
    // Enter applies and Escape closes, also here; Shift+Enter breaks the line.
    txtText->installEventFilter(this);
    auto *inner = new QVBoxLayout(txtTextSample);
    inner->addWidget(txtText);
    auto *layout = new QVBoxLayout(ts1);
    layout->addWidget(txtTextSample);
    return ts1;
}

QWidget *TfrmTavrelStickerDetails::buildInterfacePage()
{
    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    auto swatch = [this](const char *name) {
        auto *w = NamedControl<TColorSwatch>(ts2, name);
        connect(w, &TColorSwatch::clicked, this, [this, w] { pickColour(w); });
        return w;
    };
    cBkgColor = swatch("cBkgColor");
    cBrdColor = swatch("cBrdColor");
    cTxtFontColor = swatch("cTxtFontColor");
    cmdBkColorSwap = NamedControl<QPushButton>(ts2, "cmdBkColorSwap", caption("Swap Colors"));
    cmdBkColorSwap->setIcon(ThemeIcon("object-flip-vertical", QStyle::SP_BrowserReload));
    cmdBkColorSwap->setAutoDefault(false);
    connect(cmdBkColorSwap, &QPushButton::clicked, this, &TfrmTavrelStickerDetails::swapColours);
    cBrdWidth = spin(ts2, "cBrdWidth", 1, 256, 1);
    cAlpValue = spin(ts2, "cAlpValue", 0, 255, 5);
    // Connected only after spin has set the range. The lower limit of 1 moves cBrdWidth from 0 to
    // 1, and with the connection already made updateSample would run before chkBorder and
    // FontSample exist.
    for (QSpinBox *s : {cBrdWidth, cAlpValue})
        connect(s, &QSpinBox::valueChanged, this, &TfrmTavrelStickerDetails::updateSample);
    chkBorder = NamedControl<QCheckBox>(ts2, "chkBorder", caption("Border"));
    chkTop = NamedControl<QCheckBox>(ts2, "chkTop", caption("Stay On Top"));
    chkMove = NamedControl<QCheckBox>(ts2, "chkMove", caption("Prohibit To Move"));
    chkAlpha = NamedControl<QCheckBox>(ts2, "chkAlpha", caption("Trancparency"));

    ThemeTxtFont = NamedControl<QPushButton>(ts2, "ThemeTxtFont", caption("Font Select"));
    ThemeTxtFont->setAutoDefault(false);
    connect(ThemeTxtFont, &QPushButton::clicked, this, &TfrmTavrelStickerDetails::selectFont);
    auto sizeButton = [this](const char *name, const char *icon, QChar letter, const char *tip, int step) {
        auto *b = NamedControl<QToolButton>(ts2, name);
        b->setIcon(ThemeIcon(icon, letter, QColor(0x455a64)));
        b->setToolTip(caption(tip));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, step] { changeFontSize(step); });
        return b;
    };
    cmdThemeTxtFontUp = sizeButton("cmdThemeTxtFontUp", "zoom-in", QLatin1Char('+'), "Increase Font Size", 1);
    cmdThemeTxtFontDown
        = sizeButton("cmdThemeTxtFontDown", "zoom-out", QChar(0x2212), "Decrease Font Size", -1);
    FontSample = NamedControl<PanelWidget>(ts2, "FontSample");
    FontSample->setMinimumHeight(40);
    FontSample->panel().setBevelOuter(bvLowered);

    auto *background = newGrid();
    background->addWidget(label(caption("Background Color"), cBkgColor), 0, 0);
    background->addWidget(cBkgColor, 0, 1);
    background->addWidget(cmdBkColorSwap, 0, 2, 2, 1, Qt::AlignVCenter);
    background->addWidget(label(caption("Border Color"), cBrdColor), 1, 0);
    background->addWidget(cBrdColor, 1, 1);
    background->addWidget(label(caption("Border Width"), cBrdWidth), 2, 0);
    background->addWidget(cBrdWidth, 2, 1);
    background->addWidget(chkBorder, 3, 0);
    background->addWidget(chkTop, 3, 1, 1, 2);
    background->addWidget(chkMove, 4, 0);
    auto *alpha = new QHBoxLayout;
    alpha->addWidget(chkAlpha);
    alpha->addWidget(cAlpValue);
    alpha->addStretch();
    background->addLayout(alpha, 4, 1, 1, 3);

    auto *font = newGrid();
    font->addWidget(label(caption("Font Color"), cTxtFontColor), 0, 0);
    font->addWidget(cTxtFontColor, 0, 1);
    auto *fontButtons = new QHBoxLayout;
    fontButtons->addWidget(ThemeTxtFont);
    fontButtons->addWidget(cmdThemeTxtFontUp);
    fontButtons->addWidget(cmdThemeTxtFontDown);
    fontButtons->addStretch();
    font->addLayout(fontButtons, 0, 2, 1, 2);
    font->addWidget(label(caption("Font Name"), FontSample), 1, 0);
    font->addWidget(FontSample, 1, 1, 1, 3);

    auto *layout = new QVBoxLayout(ts2);
    layout->addWidget(HeaderBar(caption("Background"), ts2));
    layout->addLayout(background);
    layout->addWidget(HeaderBar(caption("Font"), ts2));
    layout->addLayout(font);
    layout->addStretch();
    return ts2;
}

QWidget *TfrmTavrelStickerDetails::buildSizePage()
{
    ts3 = new QWidget;
    ts3->setObjectName(QStringLiteral("ts3"));
    rgAnchor = NamedControl<QGroupBox>(ts3, "rgAnchor", caption("Anchor"));
    // An item's index becomes its button ID, and anchor() casts that ID to TStickerAnchor, so this
    // order must match the values of the enumerators.
    const char *const items[]
        = {"Custom", "Center", "Top and Left", "Top and Right", "Bottom and Left", "Bottom and Right"};
    auto *grid = new QGridLayout(rgAnchor);
    // Three columns, filled top to bottom: Custom and Center, then the top corners, then the
    // bottom ones.
    for (int i = 0; i < 6; ++i) {
        auto *item = new QRadioButton(caption(items[i]), rgAnchor);
        item->setObjectName(QStringLiteral("rgAnchor%1").arg(i));
        m_anchors->addButton(item, i);
        rgAnchorItems << item;
        // "Top and Left" has i = 2 and goes to row 0, column 1; "Bottom and Right" has i = 5 and
        // goes to row 1, column 2.
        grid->addWidget(item, i % 2, i / 2);
    }
    // load does not touch the anchor, so the dialog opens on Custom for an existing sticker too,
    // even if that sticker sits in a corner.
    rgAnchorItems.first()->setChecked(true);

    cWidth = spin(ts3, "cWidth", 10, 1024, 5);
    cHeight = spin(ts3, "cHeight", 10, 1024, 5);
    // The size a new sticker starts with: load sets width and height only for an existing one, so
    // these values stay in new mode.
    cWidth->setValue(150);
    cHeight->setValue(50);
    for (QSpinBox *s : {cWidth, cHeight})
        connect(s, &QSpinBox::valueChanged, this, &TfrmTavrelStickerDetails::updateSample);
    auto *size = newGrid();
    size->addWidget(label(caption("Width"), cWidth), 0, 0);
    size->addWidget(cWidth, 0, 1);
    size->addWidget(label(caption("Pixels")), 0, 2);
    size->addWidget(label(caption("Height"), cHeight), 1, 0);
    size->addWidget(cHeight, 1, 1);
    size->addWidget(label(caption("Pixels")), 1, 2);

    auto *layout = new QVBoxLayout(ts3);
    layout->addWidget(HeaderBar(caption("Place"), ts3));
    layout->addWidget(rgAnchor);
    layout->addWidget(HeaderBar(caption("Size"), ts3));
    layout->addLayout(size);
    layout->addStretch();
    return ts3;
}

void TfrmTavrelStickerDetails::setNewMode()
{
    m_new = true;
    m_id = -1;
    load();
}

// CurrentSticker is a position, which can shift when the list changes, so it is turned into an ID
// here, and load and commit look the position up again. With no valid position the controls get
// the new-sticker values and the answer is false.
bool TfrmTavrelStickerDetails::setEditMode()
{
    if (CurrentSticker < 0 || CurrentSticker >= m_stickers.Count()) {
        setNewMode();
        return false;
    }
    m_new = false;
    m_id = m_stickers.IDOf(CurrentSticker);
    load();
    return true;
}

void TfrmTavrelStickerDetails::load()
{
    pcSticker->setCurrentIndex(0);
    // A sticker that has gone since setEditMode also shows the defaults, but m_new stays false, so
    // commit does not add it again.
    const int position = m_stickers.IndexOfID(m_id);
    if (m_new || position < 0) {
        txtText->setText(kNewText);
        m_font = TFontSpec {};
        m_font.name = QStringLiteral("MS Sans Serif");
        m_font.size = 8;
        m_font.color = clWindowText;
        cTxtFontColor->setColor(clWindowText);
        chkActive->setChecked(true);
        cBkgColor->setColor(clInfoBk);
        cBrdColor->setColor(clBtnShadow);
        chkBorder->setChecked(true);
        chkAlpha->setChecked(true);
        chkTop->setChecked(true);
        chkMove->setChecked(false);
        cBrdWidth->setValue(1);
        cAlpValue->setValue(10);
        // The spin boxes call updateSample only when their value changes, so a load that leaves
        // them as they were needs this call.
        updateSample();
        return;
    }
    const TMySticker &s = m_stickers.Items(position);
    txtText->setText(s.Text);
    try {
        m_font = TextToFont(s.Font);
    } catch (const Error &) {
        // A damaged font text gives the default font, as the sticker shows it.
        m_font = TFontSpec {};
    }
    // Applies to a parsed font and to the default alike: a stored size of 0 becomes 1, one of 500
    // becomes 200.
    m_font.size = std::clamp(m_font.size, kMinFontSize, kMaxFontSize);
    cTxtFontColor->setColor(m_font.color);
    chkActive->setChecked(s.Active);
    cBkgColor->setColor(s.BkgColor);
    cBrdColor->setColor(s.BrdColor);
    chkBorder->setChecked(s.Border);
    chkAlpha->setChecked(s.Alpha);
    chkTop->setChecked(s.Top);
    chkMove->setChecked(s.Move);
    cBrdWidth->setValue(s.BrdWidth);
    cAlpValue->setValue(s.AlpValue);
    cWidth->setValue(s.DialogWidth);
    cHeight->setValue(s.DialogHeight);
    updateSample();
}

TStickerAnchor TfrmTavrelStickerDetails::anchor() const
{
    const int id = m_anchors->checkedId();
    // checkedId is -1 when no button is checked, which counts as Custom.
    return id < 0 ? TStickerAnchor::Custom : TStickerAnchor(id);
}

bool TfrmTavrelStickerDetails::commit()
{
    TMySticker *s = nullptr;
    const bool added = m_new;
    if (m_new) {
        s = &m_stickers.Add();
        CurrentSticker = m_stickers.Count() - 1;
        m_id = m_stickers.IDOf(CurrentSticker);
        // From here on the dialog edits the sticker it has just added, so a second commit writes
        // to the same one instead of adding another.
        m_new = false;
    } else {
        const int position = m_stickers.IndexOfID(m_id);
        if (position < 0)
            return true; // gone meanwhile: nothing to write into
        CurrentSticker = position;
        s = &m_stickers.Items(position);
    }
    // The swatch may have changed since the font was chosen, so its colour goes into the font
    // before FontToText.
    m_font.color = cTxtFontColor->color();
    s->Text = txtText->text();
    s->Font = FontToText(m_font);
    s->Active = chkActive->isChecked();
    s->BkgColor = cBkgColor->color();
    s->BrdColor = cBrdColor->color();
    s->Border = chkBorder->isChecked();
    s->Alpha = chkAlpha->isChecked();
    s->Top = chkTop->isChecked();
    s->Move = chkMove->isChecked();
    s->BrdWidth = cBrdWidth->value();
    s->AlpValue = cAlpValue->value();
    s->DialogWidth = cWidth->value();
    s->DialogHeight = cHeight->value();
    // Works from the size just stored and the position held so far, so the size has to be written
    // before this call, and left and top only after it.
    const QPoint place = StickerAnchorPlace(anchor(), screenGeometry(),
        QSize(s->DialogWidth, s->DialogHeight), QPoint(s->DialogLeft, s->DialogTop));
    s->DialogLeft = place.x();
    s->DialogTop = place.y();
    // A new sticker shows at once, wherever the editor was opened from; an open window takes
    // the new settings.
    if (added)
        m_stickers.ShowSticker(CurrentSticker);
    else
        m_stickers.ApplySticker(CurrentSticker);
    // The list and the sticker on screen already have the new settings when the file is written.
    RunReported([&] { m_stickers.SaveToFile(m_file); });
    return true;
}

// Finds the screen an anchor refers to, closest match first: the one with the sticker's window,
// the one under its stored position, the one with this dialog, the primary one. screenAt gives
// null for a position outside all screens, for instance after a monitor was unplugged. The fixed
// rectangle keeps the result usable when there is no screen at all.
QRect TfrmTavrelStickerDetails::stickerScreen() const
{
    const QScreen *screen = nullptr;
    const int position = m_stickers.IndexOfID(m_id);
    if (!m_new && position >= 0) {
        if (const TfrmBoxSticker *w = StickerWindowOf(m_stickers, m_id))
            screen = w->screen();
        if (!screen) {
            const TMySticker &s = m_stickers.Items(position);
            screen = QGuiApplication::screenAt(QPoint(s.DialogLeft, s.DialogTop));
        }
    }
    if (!screen)
        screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void TfrmTavrelStickerDetails::pickColour(TColorSwatch *swatch)
{
    const TColor c = chooseColour(swatch->color());
    if (c == clNone)
        return;
    swatch->setColor(c);
    updateSample();
}

void TfrmTavrelStickerDetails::swapColours()
{
    const TColor c = cBkgColor->color();
    cBkgColor->setColor(cBrdColor->color());
    cBrdColor->setColor(c);
    updateSample();
}

void TfrmTavrelStickerDetails::selectFont()
{
    // Qt's font dialog has no colour: the font keeps the colour of its panel.
    m_font.color = cTxtFontColor->color();
    if (const auto chosen = chooseFont(m_font)) {
        m_font = *chosen;
        // The chosen font replaces the whole of m_font, colour included, so the colour is put back
        // from the swatch.
        m_font.color = cTxtFontColor->color();
        m_font.size = std::clamp(m_font.size, kMinFontSize, kMaxFontSize);
    }
    cTxtFontColor->setColor(m_font.color);
    updateSample();
}

void TfrmTavrelStickerDetails::changeFontSize(int step)
{
    // At 200 a step up gives 201 and is brought back to 200; at 1 a step down stays at 1.
    m_font.size = std::clamp(m_font.size + step, kMinFontSize, kMaxFontSize);
    updateSample();
}

void TfrmTavrelStickerDetails::updateSample()
{
    const TColor fontColour = cTxtFontColor->color();
    const TFontSpec shown = shownFont(m_font, fontColour);
    TTavrelPanel &sample = FontSample->panel();
    sample.setFont(shown);
    // Names the font as stored, even where shownFont draws it in another face: a new sticker reads
    // "MS Sans Serif,8" whatever the desktop's font is.
    sample.setCaption(m_font.name + QLatin1Char(',') + QString::number(m_font.size));

    QFont textFont = StickerDisplayFont(m_font);
    txtText->setFont(textFont);
    QPalette palette = txtText->palette();
    palette.setColor(QPalette::Base, ToQColor(cBkgColor->color()));
    palette.setColor(QPalette::Text, ToQColor(fontColour));
    txtText->setPalette(palette);

    TTavrelPanel &panel = txtTextSample->panel();
    panel.setColor(cBkgColor->color());
    panel.setBorderView(chkBorder->isChecked() ? tvMyBorder : tvNoBorder);
    panel.setBevelWidth(cBrdWidth->value());
    panel.setBorderLightColor(cBrdColor->color());
    // The frame as wide as the sticker's, so the sample shows it around the text.
    const int frame = std::min(cBrdWidth->value(), 32) + 2;
    txtTextSample->layout()->setContentsMargins(frame, frame, frame, frame);
}

void TfrmTavrelStickerDetails::showEvent(QShowEvent *event)
{
    pcSticker->setCurrentIndex(0);
    TEditorDialog::showEvent(event);
}

// Sees the keys before txtText does, which would otherwise take a plain Enter as a line break.
// Returning true keeps a handled key from the field; other events go on to the base class.
bool TfrmTavrelStickerDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtText && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Control counts like Shift. textCursor returns a copy, but inserting through it
            // changes the document itself.
            if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                txtText->textCursor().insertBlock();
            else
                applyAndClose();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TEditorDialog::eventFilter(watched, event);
}

// Registers the function that opens this dialog. The editor lives on the stack and exec waits
// until it is closed, so each opening gets fresh controls and the StickersFile set at that moment.
// For a new sticker the constructor has prepared everything; for an existing one no dialog appears
// when setEditMode finds no valid position.
void InstallStickerEditor()
{
    SetStickerEditor([](TMyStickers &stickers, bool newMode) {
        TfrmTavrelStickerDetails editor(stickers, Options().StickersFile);
        if (!newMode && !editor.setEditMode())
            return;
        editor.exec();
    });
}

} // namespace zt
