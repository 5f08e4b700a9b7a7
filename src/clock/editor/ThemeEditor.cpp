/*
 * Builds the dialog that edits a clock theme. The tab builders create controls through spin,
 * check, swatch and list, which also record closures copying a TThemeValues field to its control
 * and back. LoadControls runs the loading ones over a working copy, m_values, StoreControls the
 * storing ones, and UpdateControls redraws the samples and shows, hides or enables controls. The
 * font and picture live apart in m_font and m_picture. ThemeValues() stays untouched until apply
 * writes the copy back and saves it, so closing needs no undo. The constructor must build tabs,
 * fill lists, load and update in that order.
 */
#include "clock/editor/ThemeEditor.h"

#include "clock/ClockRenderer.h"
#include "controls/ui/ColorSwatch.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cstdlib>
#include <exception>

namespace zt {

namespace {

QString caption(const char *key)
{
    return Lang("interface", key);
}

// The key of the language table whose seventh character is a Cyrillic Es.
constexpr const char kShadowColorKey[] = "Shadow \u0421olor";

// A small drawn glyph for the buttons the theme has no picture for.
QIcon glyph(const char *themeName, const std::function<void(QPainter &)> &draw)
{
    // The desktop's icon theme comes first; the draw function runs only when that theme has no
    // icon of this name.
    const QIcon fromTheme = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!fromTheme.isNull())
        return fromTheme;
    QIcon icon;
    // Drawn once for normal and once for double-density screens. The pixmap is 16 or 32 pixels
    // wide, but its device pixel ratio keeps the painter's coordinates at 0 to 16 in both, so draw
    // works in that one range. The ratio has to be set before the painter opens.
    for (int scale : {1, 2}) {
        QPixmap pm(16 * scale, 16 * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        draw(p);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QIcon &icon, const QString &tip)
{
    auto *b = NamedControl<QToolButton>(parent, name);
    b->setIcon(icon);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

// The label starts without a parent; the page owns it once the layout that holds it is installed
// there. The buddy is the control that gets the focus when the label's shortcut key is pressed.
QLabel *label(const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// A row: caption, control, then an optional unit such as "Pixels".
void addRow(QGridLayout *grid, int row, const QString &caption, QWidget *control, const QString &unit = {})
{
    // Column 0 is the caption, 1 the control and 2 the unit. Column 3 is left free for the stretch
    // that newGrid sets.
    grid->addWidget(label(caption, control), row, 0);
    grid->addWidget(control, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(label(unit), row, 2);
}

QGridLayout *newGrid()
{
    auto *grid = new QGridLayout;
    // The empty fourth column takes the spare width, so captions, controls and units stay together
    // on the left.
    grid->setColumnStretch(3, 1);
    grid->setContentsMargins(6, 2, 2, 2);
    return grid;
}

} // namespace

// The member buttons and the tab widget are made before the body runs, because the body fills and
// connects them. The tab builders run next and connect the controls to UpdateControls, which reads
// controls from several tabs; so no value may be set on them, outside m_loading, until the last
// tab is built.
TTavrelThemeEditor::TTavrelThemeEditor(QWidget *parent)
    : QDialog(parent)
    , pcTheme(NamedControl<QTabWidget>(this, "pcTheme"))
    , cmdApply(NamedControl<QPushButton>(this, "cmdApply", Lang("actions", "Apply")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , m_type(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TavrelThemeEditor"));
    setWindowTitle(Lang("state", "Parameters") + QStringLiteral(" : ") + Options().Theme);
    // CustomizeWindowHint drops the default title bar buttons and WindowTitleHint puts back just
    // the title, so the ways out are the Close button and Escape.
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    // The commands reach the three choosers through these function members, so a replacement can
    // answer without opening a window. The defaults make this dialog the parent of what they open.
    chooseColour = [this](TColor start) { return ChooseColour(start, this); };
    chooseFont = [this](const TFontSpec &start) { return ChooseFont(start, this); };
    choosePicture = [this] {
        QStringList patterns;
        // The filter is built from the formats the installed image plugins can read: with png and
        // bmp it ends in "(*.png *.bmp)".
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        return QFileDialog::getOpenFileName(this, Lang("actions", "Paste"), Options().ProgramFolder,
            caption("Picture") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    };

    pcTheme->setDocumentMode(true);
    // Every tab's name stays whole; the window grows rather than scroll its tabs.
    pcTheme->setUsesScrollButtons(false);
    pcTheme->tabBar()->setElideMode(Qt::ElideNone);
    // The order of these calls fixes the tab indexes, and TabType, TabAnalog, TabHands and
    // TabPicture are used as such indexes. A tab added or moved here needs those constants changed
    // with it.
    pcTheme->addTab(buildTypeTab(), caption("Type"));
    pcTheme->addTab(buildFontTab(), caption("Font"));
    pcTheme->addTab(buildDigitalTab(), caption("Digital Clock"));
    pcTheme->addTab(buildAnalogTab(), caption("Analog Clock"));
    pcTheme->addTab(buildHandsTab(), caption("Hands"));
    pcTheme->addTab(buildPictureTab(), caption("Picture"));

    // Enter anywhere applies and Escape closes: no other button takes Enter.
    cmdApply->setDefault(true);
    // A push button in a dialog is auto-default unless told otherwise and would take Enter while
    // it has the focus. A push button added to any tab needs this call too; tool buttons do not.
    cmdClose->setAutoDefault(false);
    // Apply saves and leaves the dialog open; there is no accept, so the dialog ends through
    // reject.
    connect(cmdApply, &QPushButton::clicked, this, &TTavrelThemeEditor::apply);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(pcTheme, 1);
    layout->addLayout(buttons);
    resize(539, 423);

    // The lists are filled before loading because a list's load compares the stored value with the
    // number of items, and an empty list would turn every value into "no item". UpdateControls
    // comes last, since the calls made to it during loading return at once.
    fillLists();
    LoadControls();
    UpdateControls();
}

TTavrelThemeEditor::~TTavrelThemeEditor() = default;

// A reused dialog opens on the Type tab again, whatever tab it was left on. UpdateControls never
// hides that tab, so it can be selected for both clock types.
void TTavrelThemeEditor::showEvent(QShowEvent *event)
{
    pcTheme->setCurrentIndex(TabType);
    QDialog::showEvent(event);
}

// --- bound controls ---

QSpinBox *TTavrelThemeEditor::spin(const char *name, qint32 TThemeValues::*field, int low, int high)
{
    // The control is made as a child of the dialog and moves to its page when the page's layout
    // takes it in. One that is left out of the layouts would stay loose on the dialog.
    auto *s = NamedControl<QSpinBox>(this, name);
    // The range also limits what is loaded: with 0 to 16, a stored 20 shows as 16, and the next
    // Apply stores 16. It is set before the connection below, so a value moved by the range does
    // not call UpdateControls while the tabs are still being built.
    s->setRange(low, high);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The closures keep the control and a pointer to the member, not a value, so they work on
    // whatever m_values holds when they run.
    m_loads.push_back([this, s, field] { s->setValue(m_values.*field); });
    m_stores.push_back([this, s, field] { m_values.*field = s->value(); });
    connect(s, &QSpinBox::valueChanged, this, &TTavrelThemeEditor::UpdateControls);
    return s;
}

// Binds a bool field both ways, as spin does for a number. An empty caption gives a bare box,
// which the Hands tab uses because its rows are already labelled.
QCheckBox *TTavrelThemeEditor::check(const char *name, const QString &caption, bool TThemeValues::*field)
{
    auto *c = NamedControl<QCheckBox>(this, name, caption);
    m_loads.push_back([this, c, field] { c->setChecked(m_values.*field); });
    m_stores.push_back([this, c, field] { m_values.*field = c->isChecked(); });
    connect(c, &QCheckBox::toggled, this, &TTavrelThemeEditor::UpdateControls);
    return c;
}

// With a null field the swatch is not tied to TThemeValues and its caller must load and store the
// colour itself, as is done for the font colour. Clicking opens the colour chooser in either case.
TColorSwatch *TTavrelThemeEditor::swatch(const char *name, TColor TThemeValues::*field)
{
    auto *w = NamedControl<TColorSwatch>(this, name);
    if (field) {
        m_loads.push_back([this, w, field] { w->setColor(m_values.*field); });
        m_stores.push_back([this, w, field] { m_values.*field = w->color(); });
    }
    connect(w, &TColorSwatch::clicked, this, [this, w] { pickColour(w); });
    return w;
}

// The field holds the index of the chosen item, so the order of the names put in by fillLists is
// part of the theme's format, not just of its display.
QComboBox *TTavrelThemeEditor::list(const char *name, qint32 TThemeValues::*field)
{
    auto *c = NamedControl<QComboBox>(this, name);
    // A value outside the list shows no item and is kept as it is.
    m_loads.push_back(
        [this, c, field] { c->setCurrentIndex(m_values.*field < c->count() ? m_values.*field : -1); });
    // In a list of nine items a stored 12 loads as index -1; storing then skips the field, and 12
    // survives in m_values until the user picks an item.
    m_stores.push_back([this, c, field] {
        if (c->currentIndex() >= 0)
            m_values.*field = c->currentIndex();
    });
    connect(c, &QComboBox::currentIndexChanged, this, &TTavrelThemeEditor::UpdateControls);
    return c;
}

// --- tabs ---

QWidget *TTavrelThemeEditor::buildTypeTab()
{
    auto *page = new QWidget;
    cmdTypeDigital = NamedControl<QRadioButton>(page, "cmdTypeDigital", caption("Digital Clock"));
    cmdTypeAnalog = NamedControl<QRadioButton>(page, "cmdTypeAnalog", caption("Analog Clock"));
    // The group is exclusive, so checking one type clears the other.
    m_type->addButton(cmdTypeDigital);
    m_type->addButton(cmdTypeAnalog);
    // One connection is enough: switching between the two types in either direction toggles the
    // digital button.
    connect(cmdTypeDigital, &QRadioButton::toggled, this, &TTavrelThemeEditor::UpdateControls);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(HeaderBar(caption("Type"), page));
    layout->addWidget(cmdTypeDigital);
    layout->addWidget(cmdTypeAnalog);
    layout->addStretch();
    return page;
}

QWidget *TTavrelThemeEditor::buildFontTab()
{
    auto *page = new QWidget;
    // The font colour is part of m_font, not a field of its own, so the swatch gets no field.
    // LoadControls, StoreControls, pickColour and selectFont keep the two in step.
    ThemeTxtFontColor = swatch("ThemeTxtFontColor", nullptr);
    ThemeTxtFont = NamedControl<QPushButton>(page, "ThemeTxtFont", caption("Font Select"));
    ThemeTxtFont->setAutoDefault(false);
    connect(ThemeTxtFont, &QPushButton::clicked, this, &TTavrelThemeEditor::selectFont);
    cmdThemeTxtFontUp = toolButton(page, "cmdThemeTxtFontUp",
        glyph("zoom-in",
            [](QPainter &p) {
                p.drawLine(QPointF(3, 8), QPointF(13, 8));
                p.drawLine(QPointF(8, 3), QPointF(8, 13));
            }),
        caption("Increase Font Size"));
    cmdThemeTxtFontDown = toolButton(page, "cmdThemeTxtFontDown",
        glyph("zoom-out", [](QPainter &p) { p.drawLine(QPointF(3, 8), QPointF(13, 8)); }),
        caption("Decrease Font Size"));
    // The size has no control of its own; the buttons change m_font by one step, and the sample
    // panel shows the result.
    connect(cmdThemeTxtFontUp, &QToolButton::clicked, this, [this] { changeFontSize(1); });
    connect(cmdThemeTxtFontDown, &QToolButton::clicked, this, [this] { changeFontSize(-1); });
    ThemeTxtFontSample = NamedControl<PanelWidget>(page, "ThemeTxtFontSample");
    ThemeTxtFontSample->setMinimumHeight(40);
    ThemeTxtFontSample->panel().setBevelOuter(bvLowered);

    ThemeTxtOutline = check("ThemeTxtOutline", caption("Outlined"), &TThemeValues::txtout);
    ThemeTxtOutlineColor = swatch("ThemeTxtOutlineColor", &TThemeValues::txtoutwhite);
    ThemeTxtOutlineWidth = spin("ThemeTxtOutlineWidth", &TThemeValues::txtoutoff, 0, 16);
    ThemeTxtShadow = check("ThemeTxtShadow", caption("Shadow"), &TThemeValues::txtshadow);
    ThemeTxtShadowColor = swatch("ThemeTxtShadowColor", &TThemeValues::txtshadowwhite);
    // Negative distances are allowed, so the shadow can fall on either side of the text on both
    // axes.
    ThemeTxtShadowX = spin("ThemeTxtShadowX", &TThemeValues::txtshadowX, -kMaxCanvasSize, kMaxCanvasSize);
    ThemeTxtShadowY = spin("ThemeTxtShadowY", &TThemeValues::txtshadowY, -kMaxCanvasSize, kMaxCanvasSize);

    auto *font = newGrid();
    addRow(font, 0, caption("Font Color"), ThemeTxtFontColor);
    auto *fontButtons = new QHBoxLayout;
    fontButtons->addWidget(ThemeTxtFont);
    fontButtons->addWidget(cmdThemeTxtFontUp);
    fontButtons->addWidget(cmdThemeTxtFontDown);
    fontButtons->addStretch();
    // The row of buttons spans all four columns, so its width does not push the caption and
    // control columns apart.
    font->addLayout(fontButtons, 1, 0, 1, 4);
    font->addWidget(label(caption("Name"), ThemeTxtFontSample), 2, 0);
    font->addWidget(ThemeTxtFontSample, 2, 1, 1, 3);

    auto *style = newGrid();
    style->addWidget(ThemeTxtOutline, 0, 0, 1, 3);
    addRow(style, 1, caption("Outline Color"), ThemeTxtOutlineColor);
    addRow(style, 2, caption("Outline Width"), ThemeTxtOutlineWidth, caption("Pixels"));

    auto *shadow = newGrid();
    shadow->addWidget(ThemeTxtShadow, 0, 0, 1, 3);
    addRow(shadow, 1, Lang("interface", kShadowColorKey), ThemeTxtShadowColor);
    addRow(shadow, 2, caption("Shadow X Distance"), ThemeTxtShadowX, caption("Pixels"));
    addRow(shadow, 3, caption("Shadow Y Distance"), ThemeTxtShadowY, caption("Pixels"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(HeaderBar(caption("Font"), page));
    layout->addLayout(font);
    layout->addWidget(HeaderBar(caption("Style"), page));
    layout->addLayout(style);
    layout->addWidget(HeaderBar(caption("Shadow"), page));
    layout->addLayout(shadow);
    layout->addStretch();
    return page;
}

QWidget *TTavrelThemeEditor::buildDigitalTab()
{
    auto *page = new QWidget;
    // Drawn once and shared by the swap buttons of the background and the border.
    const QIcon swap = glyph("object-flip-horizontal", [](QPainter &p) {
        p.drawLine(QPointF(2, 5), QPointF(14, 5));
        p.drawLine(QPointF(14, 5), QPointF(11, 2));
        p.drawLine(QPointF(2, 11), QPointF(14, 11));
        p.drawLine(QPointF(2, 11), QPointF(5, 14));
    });
    // The list stays empty until fillLists runs at the end of the constructor.
    ThemeBkType = list("ThemeBkType", &TThemeValues::bkgtype);
    ThemeBkLightColor = swatch("ThemeBkLightColor", &TThemeValues::bkgwhite);
    ThemeBkShadowColor = swatch("ThemeBkShadowColor", &TThemeValues::bkgblack);
    cmdThemeBkColorSwap = toolButton(page, "cmdThemeBkColorSwap", swap, caption("Swap Colors"));
    connect(cmdThemeBkColorSwap, &QToolButton::clicked, this,
        [this] { swapColours(ThemeBkLightColor, ThemeBkShadowColor); });
    pnThemeBkSample = NamedControl<PanelWidget>(page, "pnThemeBkSample");
    pnThemeBkSample->setFixedSize(90, 40);
    // Kept in a member because UpdateControls hides the caption together with the sample.
    lblThemeBkSample = label(caption("Sample"), pnThemeBkSample);
    lblThemeBkSample->setObjectName(QStringLiteral("lblThemeBkSample"));

    ThemeBrdType = list("ThemeBrdType", &TThemeValues::brdtype);
    // The limit is half the largest canvas: two borders of that width, one from each side, already
    // meet in the middle.
    ThemeBrdWidth = spin("ThemeBrdWidth", &TThemeValues::brdwidth, 0, kMaxCanvasSize / 2);
    ThemeBrdLightColor = swatch("ThemeBrdLightColor", &TThemeValues::brdwhite);
    ThemeBrdShadowColor = swatch("ThemeBrdShadowColor", &TThemeValues::brdblack);
    cmdThemeBrdColorSwap = toolButton(page, "cmdThemeBrdColorSwap", swap, caption("Swap Colors"));
    connect(cmdThemeBrdColorSwap, &QToolButton::clicked, this,
        [this] { swapColours(ThemeBrdLightColor, ThemeBrdShadowColor); });
    ThemeBrdRound = check("ThemeBrdRound", caption("Rounded"), &TThemeValues::brdround);
    ThemeBrdRoundX = spin("ThemeBrdRoundX", &TThemeValues::brdX, 0, kMaxCanvasSize);
    ThemeBrdRoundY = spin("ThemeBrdRoundY", &TThemeValues::brdY, 0, kMaxCanvasSize);
    cmdMakeCircle = toolButton(page, "cmdMakeCircle",
        glyph("draw-circle", [](QPainter &p) { p.drawEllipse(QRectF(2.5, 2.5, 11, 11)); }),
        caption("Canvas"));
    // makeCircle reads the canvas boxes of the Analog Clock tab. They do not exist yet at this
    // point, but they do by the time the button can be clicked.
    connect(cmdMakeCircle, &QToolButton::clicked, this, &TTavrelThemeEditor::makeCircle);
    ThemeTxtOffsetX = spin("ThemeTxtOffsetX", &TThemeValues::txtoffX, -kMaxCanvasSize, kMaxCanvasSize);
    ThemeTxtOffsetY = spin("ThemeTxtOffsetY", &TThemeValues::txtoffY, -kMaxCanvasSize, kMaxCanvasSize);

    // Background: the list, then its colours beside the sample.
    auto *bkColors = new QGroupBox(caption("Colors"), page);
    bkColors->setObjectName(QStringLiteral("grpBkColors"));
    // The group is kept so that UpdateControls can hide the background colours at one stroke; the
    // border's group below is always shown and needs no member.
    grpBkColors = bkColors;
    auto *bkGrid = new QGridLayout(bkColors);
    bkGrid->setContentsMargins(6, 2, 6, 4);
    bkGrid->addWidget(label(caption("Light Color"), ThemeBkLightColor), 0, 0);
    bkGrid->addWidget(ThemeBkLightColor, 0, 1);
    // Spans both rows, so the button stands beside the two colours it swaps.
    bkGrid->addWidget(cmdThemeBkColorSwap, 0, 2, 2, 1);
    lblThemeBkShadowColor = label(caption("Dark Color"), ThemeBkShadowColor);
    bkGrid->addWidget(lblThemeBkShadowColor, 1, 0);
    bkGrid->addWidget(ThemeBkShadowColor, 1, 1);
    auto *background = newGrid();
    addRow(background, 0, caption("Background"), ThemeBkType);
    auto *bkRow = new QHBoxLayout;
    bkRow->addWidget(bkColors);
    auto *sample = new QVBoxLayout;
    sample->addWidget(lblThemeBkSample);
    sample->addWidget(pnThemeBkSample);
    bkRow->addLayout(sample);
    bkRow->addStretch();
    background->addLayout(bkRow, 1, 0, 1, 4);

    auto *brdColors = new QGroupBox(caption("Colors"), page);
    brdColors->setObjectName(QStringLiteral("grpBrdColors"));
    auto *brdGrid = new QGridLayout(brdColors);
    brdGrid->setContentsMargins(6, 2, 6, 4);
    brdGrid->addWidget(label(caption("Light Color"), ThemeBrdLightColor), 0, 0);
    brdGrid->addWidget(ThemeBrdLightColor, 0, 1);
    brdGrid->addWidget(cmdThemeBrdColorSwap, 0, 2, 2, 1);
    brdGrid->addWidget(label(caption("Dark Color"), ThemeBrdShadowColor), 1, 0);
    brdGrid->addWidget(ThemeBrdShadowColor, 1, 1);
    auto *round = new QGridLayout;
    round->addWidget(ThemeBrdRound, 0, 0, 1, 2);
    round->addWidget(cmdMakeCircle, 0, 2);
    addRow(round, 1, caption("Round X"), ThemeBrdRoundX, caption("Pixels"));
    addRow(round, 2, caption("Round Y"), ThemeBrdRoundY, caption("Pixels"));
    auto *border = newGrid();
    addRow(border, 0, caption("Border"), ThemeBrdType);
    addRow(border, 1, caption("Width"), ThemeBrdWidth);
    auto *brdRow = new QHBoxLayout;
    brdRow->addWidget(brdColors);
    brdRow->addLayout(round);
    brdRow->addStretch();
    border->addLayout(brdRow, 2, 0, 1, 4);

    auto *offset = newGrid();
    addRow(offset, 0, caption("Offset X"), ThemeTxtOffsetX, caption("Pixels"));
    addRow(offset, 1, caption("Offset Y"), ThemeTxtOffsetY, caption("Pixels"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(HeaderBar(caption("Background"), page));
    layout->addLayout(background);
    layout->addWidget(HeaderBar(caption("Border"), page));
    layout->addLayout(border);
    layout->addWidget(HeaderBar(caption("Offset"), page));
    layout->addLayout(offset);
    layout->addStretch();
    return page;
}

QWidget *TTavrelThemeEditor::buildAnalogTab()
{
    auto *page = new QWidget;
    // The canvas has a lower limit above the plain zero of other sizes' boxes, so fitCanvas and
    // typing are both held to kMinCanvasSize and kMaxCanvasSize.
    cCanvasWidth = spin("cCanvasWidth", &TThemeValues::canvaswidth, kMinCanvasSize, kMaxCanvasSize);
    cCanvasHeight = spin("cCanvasHeight", &TThemeValues::canvasheight, kMinCanvasSize, kMaxCanvasSize);
    cmdBitmapFit = toolButton(page, "cmdBitmapFit",
        glyph("zoom-fit-best",
            [](QPainter &p) {
                p.drawRect(QRectF(2.5, 2.5, 11, 11));
                p.drawLine(QPointF(5, 8), QPointF(11, 8));
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
            }),
        caption("Picture"));
    // The button is shown only while the background is the picture type; UpdateControls sees to
    // that.
    connect(cmdBitmapFit, &QToolButton::clicked, this, &TTavrelThemeEditor::fitCanvas);

    cAClockShowDots = check("cAClockShowDots", caption("Show Dots"), &TThemeValues::AClockShowDots);
    cAClockDotColor = swatch("cAClockDotColor", &TThemeValues::AClockDotColor);
    cAClockDotSize = spin("cAClockDotSize", &TThemeValues::AClockDotSize, 0, 16);
    cAClockDotOffset
        = spin("cAClockDotOffset", &TThemeValues::AClockDotOffset, -kMaxCanvasSize, kMaxCanvasSize);
    cAClockDotType = list("cAClockDotType", &TThemeValues::AClockDotType);
    cAClockShowNumbers
        = check("cAClockShowNumbers", caption("Show Numbers"), &TThemeValues::AClockShowNumbers);
    cAClockOnly4Numbers
        = check("cAClockOnly4Numbers", caption("Only Four Numbers"), &TThemeValues::AClockOnly4Numbers);
    cAClockNubmerOffset
        = spin("cAClockNubmerOffset", &TThemeValues::AClockNubmerOffset, -kMaxCanvasSize, kMaxCanvasSize);
    cAClockNumberType = list("cAClockNumberType", &TThemeValues::AClockNumberType);
    cAClockUse3D = check("cAClockUse3D", caption("3D look"), &TThemeValues::AClockUse3D);
    cAClockRaised = check("cAClockRaised", caption("Raised"), &TThemeValues::AClockRaised);
    cAClockLight = swatch("cAClockLight", &TThemeValues::AClockLight);
    cAClockShadow = swatch("cAClockShadow", &TThemeValues::AClockShadow);

    auto *canvasBox = new QGroupBox(caption("Canvas"), page);
    auto *canvas = new QGridLayout(canvasBox);
    canvas->setContentsMargins(6, 2, 6, 4);
    addRow(canvas, 0, caption("Width"), cCanvasWidth);
    addRow(canvas, 1, caption("Height"), cCanvasHeight);
    canvas->addWidget(cmdBitmapFit, 0, 2, 2, 1);
    auto *canvasRow = new QHBoxLayout;
    canvasRow->setContentsMargins(6, 0, 0, 0);
    canvasRow->addWidget(canvasBox);
    canvasRow->addStretch();

    // Dots on the left, numbers on the right.
    auto *dial = new QGridLayout;
    dial->setContentsMargins(6, 2, 2, 2);
    dial->addWidget(cAClockShowDots, 0, 0, 1, 2);
    addRow(dial, 1, caption("Color"), cAClockDotColor);
    addRow(dial, 2, caption("Size"), cAClockDotSize);
    addRow(dial, 3, caption("Offset"), cAClockDotOffset);
    addRow(dial, 4, caption("Type"), cAClockDotType);
    // An empty column of 12 pixels separates the dots from the numbers.
    dial->setColumnMinimumWidth(2, 12);
    dial->addWidget(cAClockShowNumbers, 0, 3, 1, 2);
    dial->addWidget(cAClockOnly4Numbers, 1, 3, 1, 2);
    // Offset and Type use rows 3 and 4, as for the dots, so the two halves line up. Row 2 stays
    // empty here because the numbers have no size setting.
    dial->addWidget(label(caption("Offset"), cAClockNubmerOffset), 3, 3);
    dial->addWidget(cAClockNubmerOffset, 3, 4);
    dial->addWidget(label(caption("Type"), cAClockNumberType), 4, 3);
    dial->addWidget(cAClockNumberType, 4, 4);
    dial->setColumnStretch(5, 1);

    auto *look = newGrid();
    look->addWidget(cAClockUse3D, 0, 0);
    look->addWidget(cAClockRaised, 0, 1, 1, 2);
    addRow(look, 1, caption("Light Color"), cAClockLight);
    addRow(look, 2, caption("Dark Color"), cAClockShadow);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(HeaderBar(caption("Canvas Dimensions"), page));
    layout->addLayout(canvasRow);
    layout->addWidget(HeaderBar(caption("Dial"), page));
    layout->addLayout(dial);
    layout->addWidget(HeaderBar(caption("3D look"), page));
    layout->addLayout(look);
    layout->addStretch();
    return page;
}

QWidget *TTavrelThemeEditor::buildHandsTab()
{
    auto *page = new QWidget;
    auto *hands = newGrid();
    // Three hands fill columns 1 to 3, so the stretch moves from column 3, where newGrid put it,
    // to column 4.
    hands->setColumnStretch(3, 0);
    hands->setColumnStretch(4, 1);
    // The order of the captions has to match the row numbers 0 to 7 used for the controls in the
    // loop below. A new row needs a caption here, a higher count in the label loop and a control
    // in each hand's column.
    const char *rows[] = {"Border Color", "Border Width", "Background", "Background Color", "Length", "Tail",
        "Tail place", "Tail Width"};
    for (int r = 0; r < 8; ++r)
        hands->addWidget(label(caption(rows[r])), r, 0);

    // One column a hand; the controls are named after their keys ("cAClockHrsLength").
    struct Hand {
        // Describes one column by pointers to members, so the same loop can bind the hour, minute
        // and second fields.
        const char *id;
        TColor TThemeValues::*border, TThemeValues::*fill;
        qint32 TThemeValues::*brdWidth, TThemeValues::*length, TThemeValues::*tailPlace,
            TThemeValues::*tailWidth;
        bool TThemeValues::*bkg, TThemeValues::*tail;
    };
    using V = TThemeValues;
    // The entries are matched by position: border, fill, border width, length, tail place, tail
    // width, background, tail. Swapping two of the same type would still compile and would bind
    // the wrong field.
    const Hand handList[] = {
        {"Hrs", &V::AClockHrsBorderColor, &V::AClockHrsFillColor, &V::AClockHrsBrdWidth, &V::AClockHrsLength,
            &V::AClockHrsTailPlace, &V::AClockHrsTailWidth, &V::AClockHrsBkg, &V::AClockHrsTail},
        {"Min", &V::AClockMinBorderColor, &V::AClockMinFillColor, &V::AClockMinBrdWidth, &V::AClockMinLength,
            &V::AClockMinTailPlace, &V::AClockMinTailWidth, &V::AClockMinBkg, &V::AClockMinTail},
        {"Sec", &V::AClockSecBorderColor, &V::AClockSecFillColor, &V::AClockSecBrdWidth, &V::AClockSecLength,
            &V::AClockSecTailPlace, &V::AClockSecTailWidth, &V::AClockSecBkg, &V::AClockSecTail},
    };
    int column = 1;
    for (const Hand &h : handList) {
        // "cAClock", "Min" and "Length" join to "cAClockMinLength". The joined name is a temporary
        // that lasts to the end of the statement using it, so its constData pointer is good for
        // that call and must not be kept.
        const QByteArray prefix = QByteArray("cAClock") + h.id;
        const auto name = [&](const char *what) { return prefix + what; };
        // These controls get no members. Their values travel through the recorded closures, and
        // the object name is the way to find one from outside.
        hands->addWidget(swatch(name("BorderColor").constData(), h.border), 0, column);
        hands->addWidget(spin(name("BrdWidth").constData(), h.brdWidth, 0, kMaxCanvasSize), 1, column);
        hands->addWidget(check(name("Bkg").constData(), QString(), h.bkg), 2, column);
        hands->addWidget(swatch(name("FillColor").constData(), h.fill), 3, column);
        // Lengths, tail places and widths are bytes in the clock.
        hands->addWidget(spin(name("Length").constData(), h.length, 0, 255), 4, column);
        hands->addWidget(check(name("Tail").constData(), QString(), h.tail), 5, column);
        hands->addWidget(spin(name("TailPlace").constData(), h.tailPlace, 0, 255), 6, column);
        hands->addWidget(spin(name("TailWidth").constData(), h.tailWidth, 0, 255), 7, column);
        ++column;
    }
    cAClockShowSeconds
        = check("cAClockShowSeconds", caption("Show Seconds"), &TThemeValues::AClockShowSeconds);
    // Row 8 follows the eight rows filled above and spans the caption and the three hand columns.
    hands->addWidget(cAClockShowSeconds, 8, 0, 1, 4);

    cAClockDialOffsetX
        = spin("cAClockDialOffsetX", &TThemeValues::AClockDialOffsetX, -kMaxCanvasSize, kMaxCanvasSize);
    cAClockDialOffsetY
        = spin("cAClockDialOffsetY", &TThemeValues::AClockDialOffsetY, -kMaxCanvasSize, kMaxCanvasSize);
    auto *offset = newGrid();
    addRow(offset, 0, caption("Offset X"), cAClockDialOffsetX, caption("Pixels"));
    addRow(offset, 1, caption("Offset Y"), cAClockDialOffsetY, caption("Pixels"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(HeaderBar(caption("Hands"), page));
    layout->addLayout(hands);
    layout->addWidget(HeaderBar(caption("Offset"), page));
    layout->addLayout(offset);
    layout->addStretch();
    return page;
}

QWidget *TTavrelThemeEditor::buildPictureTab()
{
    auto *page = new QWidget;
    ThemeBitmap = NamedControl<QLabel>(page, "ThemeBitmap");
    ThemeBitmap->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ThemeBitmap->setFrameShape(QFrame::StyledPanel);
    // Shown at its own size from the top-left corner, cut off when larger.
    ThemeBitmap->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // With the Ignored policy the picture's size no longer counts in the layout, so a large
    // picture cannot stretch the dialog; this minimum keeps the preview from shrinking to nothing.
    ThemeBitmap->setMinimumSize(100, 100);
    cmdLoad = NamedControl<QPushButton>(page, "cmdLoad", Lang("actions", "Paste"));
    cmdClear = NamedControl<QPushButton>(page, "cmdClear", Lang("actions", "Delete"));
    // The style's standard icon stands in when the icon theme has none.
    cmdLoad->setIcon(QIcon::fromTheme(
        QStringLiteral("document-open"), style()->standardIcon(QStyle::SP_DialogOpenButton)));
    cmdClear->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-delete"), style()->standardIcon(QStyle::SP_TrashIcon)));
    cmdLoad->setAutoDefault(false);
    cmdClear->setAutoDefault(false);
    connect(cmdLoad, &QPushButton::clicked, this, &TTavrelThemeEditor::pastePicture);
    connect(cmdClear, &QPushButton::clicked, this, &TTavrelThemeEditor::clearPicture);
    PictureMode = list("PictureMode", &TThemeValues::PictureMode);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdLoad);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(label(caption("Action On Resize"), PictureMode));
    buttons->addWidget(PictureMode);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ThemeBitmap, 1);
    layout->addLayout(buttons);
    return page;
}

// Puts the translated names into the five lists. An item's index is the stored value, so the names
// must come in the order the theme uses; UpdateControls, for one, takes background 8 as the
// picture.
void TTavrelThemeEditor::fillLists()
{
    const struct {
        QComboBox *box;
        QStringList names;
    } lists[] = {
        {ThemeBkType, BackgroundTypeNames()},
        {ThemeBrdType, BorderTypeNames()},
        {cAClockDotType, DotTypeNames()},
        {cAClockNumberType, NumberTypeNames()},
        {PictureMode, PictureModeNames()},
    };
    // Clearing and filling a list changes its index and so signals UpdateControls; the flag makes
    // those calls return at once.
    m_loading = true;
    for (const auto &l : lists) {
        // Adding items to an empty list selects the first one. Putting the earlier index back
        // keeps the choice, or keeps -1 for "none" on the first fill.
        const int index = l.box->currentIndex();
        l.box->clear();
        l.box->addItems(l.names);
        l.box->setCurrentIndex(index);
    }
    m_loading = false;
}

// --- the three steps ---

void TTavrelThemeEditor::LoadControls()
{
    m_values = ThemeValues();
    m_loading = true;
    // Runs the closures recorded by spin, check, swatch and list. What follows has no closure: the
    // clock type, the font and the picture.
    for (const auto &load : m_loads)
        load();
    // Both buttons are set because an exclusive group refuses to uncheck its checked button. Going
    // from digital to analog, the first call has no effect and the second one makes the switch.
    cmdTypeDigital->setChecked(m_values.clocktype);
    cmdTypeAnalog->setChecked(!m_values.clocktype);
    // A font text that cannot be read gives the default font instead of stopping the dialog from
    // opening.
    try {
        m_font = TextToFont(m_values.txtfnt);
    } catch (const std::exception &) {
        m_font = TFontSpec();
    }
    ThemeTxtFontColor->setColor(m_font.color);
    m_picture = m_values.Picture;
    showPicture();
    m_loading = false;
}

// Copies the controls into m_values without touching the shared theme. Fields that have no
// control, or whose list shows no item, keep what LoadControls read.
void TTavrelThemeEditor::StoreControls()
{
    for (const auto &store : m_stores)
        store();
    m_values.clocktype = cmdTypeDigital->isChecked();
    // The swatch has the last word on the colour, so it goes into m_font before the font is turned
    // into text.
    m_font.color = ThemeTxtFontColor->color();
    m_values.txtfnt = FontToText(m_font);
    m_values.Picture = m_picture.isNull() ? QImage() : m_picture.convertToFormat(QImage::Format_RGB32);
}

// Brings tabs, enabled states and both samples into line with the controls. It reads the controls
// and not m_values, which lags behind them until StoreControls runs. It may be called at any time
// after construction, and changes no setting.
void TTavrelThemeEditor::UpdateControls()
{
    // Loading sets the controls one by one, and each change signals here; working on a half-loaded
    // state would be wasted, so one call after loading does the job.
    if (m_loading)
        return;
    const bool analog = cmdTypeAnalog->isChecked();
    // The index decides the background: 1 is a single colour, 2 to 7 are gradients, 8 is the
    // picture. It is -1 when the stored type is not in the list, and then neither the colours nor
    // the Picture tab are shown.
    const int bk = ThemeBkType->currentIndex();
    pcTheme->setTabVisible(TabAnalog, analog);
    pcTheme->setTabVisible(TabHands, analog);
    pcTheme->setTabVisible(TabPicture, bk == 8);

    const bool outline = ThemeTxtOutline->isChecked();
    SetControlEnabled(ThemeTxtOutlineWidth, outline);
    ThemeTxtOutlineColor->setEnabled(outline);
    const bool shadow = ThemeTxtShadow->isChecked();
    SetControlEnabled(ThemeTxtShadowX, shadow);
    SetControlEnabled(ThemeTxtShadowY, shadow);
    ThemeTxtShadowColor->setEnabled(shadow);
    const bool rounded = ThemeBrdRound->isChecked();
    SetControlEnabled(ThemeBrdRoundX, rounded);
    SetControlEnabled(ThemeBrdRoundY, rounded);
    const bool dots = cAClockShowDots->isChecked();
    SetControlEnabled(cAClockDotSize, dots);
    SetControlEnabled(cAClockDotOffset, dots);
    SetControlEnabled(cAClockDotType, dots);
    const bool numbers = cAClockShowNumbers->isChecked();
    SetControlEnabled(cAClockNubmerOffset, numbers);
    SetControlEnabled(cAClockNumberType, numbers);
    cAClockOnly4Numbers->setEnabled(numbers);
    const bool look3D = cAClockUse3D->isChecked();
    cAClockRaised->setEnabled(look3D);
    cAClockLight->setEnabled(look3D);
    cAClockShadow->setEnabled(look3D);

    // The background sample shows the background inside the border as the clock draws them.
    TPanelLook look = pnThemeBkSample->panel().look();
    // The look starts as a copy of the panel's present one, so what is not set here stays as it
    // was.
    look.Color = clBtnFace;
    look.FillLightColor = ThemeBkLightColor->color();
    look.FillBlackColor = ThemeBkShadowColor->color();
    look.BorderLightColor = ThemeBrdLightColor->color();
    look.BorderShadowColor = ThemeBrdShadowColor->color();
    look.BevelWidth = ThemeBrdWidth->value();
    look.BorderXRound = ThemeBrdRoundX->value();
    look.BorderYRound = ThemeBrdRoundY->value();
    look.BorderType = rounded ? ttRoundBorder : ttRectangleBorder;
    static constexpr int kDirections[]
        = {fdLeftRight, fdTopBottom, fdSquare, fdCircle, fdHorizontal, fdVertical};
    const bool colours = bk >= 1 && bk <= 7;
    // Types 2 to 7 map to the six directions by subtracting 2: type 2 gives fdLeftRight and type 7
    // gives fdVertical. The range test keeps the index inside the array.
    look.FillType = bk >= 2 && bk <= 7 ? ftTavrelGradient : ftDefault;
    if (bk >= 2 && bk <= 7)
        look.FillDirection = kDirections[bk - 2];
    // A single colour is not a gradient: the fill type stays ftDefault, and the light colour
    // becomes the panel's own colour in place of clBtnFace.
    if (bk == 1)
        look.Color = ThemeBkLightColor->color();
    grpBkColors->setVisible(colours);
    pnThemeBkSample->setVisible(colours);
    lblThemeBkSample->setVisible(colours);
    // A single colour uses only the light swatch, so the dark one, its caption and the swap button
    // go away for type 1.
    cmdThemeBkColorSwap->setVisible(bk != 1);
    ThemeBkShadowColor->setVisible(bk != 1);
    lblThemeBkShadowColor->setVisible(bk != 1);
    cmdBitmapFit->setVisible(bk == 8);

    static constexpr TPanelBorderShape kShapes[]
        = {bsSingle, bsSingle, bsTop, bsBottom, bsLeft, bsRight, bsParallel, bsFramed};
    const int brd = ThemeBrdType->currentIndex();
    // Type 0 means no border, and its entry in the shape table only fills the place so that the
    // others can be indexed directly: type 2 is bsTop, type 7 bsFramed. With no item selected, the
    // sample keeps its previous border.
    if (brd >= 0 && brd <= 7) {
        look.BorderView = brd == 0 ? tvNoBorder : tvMyBorder;
        look.BorderShape = kShapes[brd];
    }
    pnThemeBkSample->panel().setLook(look);

    TPanelLook fontLook = ThemeTxtFontSample->panel().look();
    fontLook.Font = m_font;
    fontLook.Font.color = ThemeTxtFontColor->color();
    // The size can carry a minus sign, which is dropped for display: a size of -12 reads as "name,
    // 12".
    fontLook.Caption = m_font.name + QStringLiteral(", ") + QString::number(std::abs(m_font.size));
    // A light font is shown on a dark ground and a dark one on white, so the sample can be read.
    const QColor ink = ToQColor(fontLook.Font.color);
    // Lightness runs from 0 to 255. A grey of 160 in each channel is above 150 and gets the dark
    // ground; one of 128 gets white.
    fontLook.Color = ink.lightness() > 150 ? RGBColor(0x40, 0x40, 0x40) : clWhite;
    ThemeTxtFontSample->panel().setLook(fontLook);

    cmdMakeCircle->setVisible(rounded);
}

// Stores the controls, replaces the shared theme and saves it. The result tells whether the file
// was written; a failed save is reported, but the new values stay in the shared theme and are
// still applied to the clock.
bool TTavrelThemeEditor::apply()
{
    StoreControls();
    // This must come before SaveTheme, which is handed no values of its own.
    ThemeValues() = m_values;
    const TThemeSaveResult result = SaveTheme(shippedPlaces);
    // The save may have scaled the picture down and given the theme a new name: the editor
    // goes on with what was saved.
    m_values.Picture = ThemeValues().Picture;
    // A scaled picture shows itself by its size, so comparing sizes is enough to decide whether
    // the preview has to be replaced.
    if (m_picture.size() != m_values.Picture.size()) {
        m_picture = m_values.Picture;
        showPicture();
    }
    // Built again here because the theme's name may have changed in the save.
    setWindowTitle(Lang("state", "Parameters") + QStringLiteral(" : ") + Options().Theme);
    // The message reads "file: the theme could not be saved", followed by the reason when there is
    // one.
    if (!result.saved)
        ReportError(result.file + QStringLiteral(": the theme could not be saved")
            + (result.error.isEmpty() ? QString() : QStringLiteral(": ") + result.error));
    // The callback is optional; without one, the theme is saved and nothing more is refreshed from
    // here.
    if (applyTheme)
        applyTheme();
    if (!result.notes.isEmpty())
        TMessageBox::information(this, Options().ApplicationTitle, result.notes);
    return result.saved;
}

// --- commands ---

void TTavrelThemeEditor::pickColour(TColorSwatch *swatch)
{
    const TColor c = chooseColour(swatch->color());
    // clNone stands for a cancelled chooser, so nothing changes.
    if (c == clNone)
        return;
    swatch->setColor(c);
    // Without this copy, m_font would keep the old colour until the next store or font selection.
    if (swatch == ThemeTxtFontColor)
        m_font.color = c;
    UpdateControls();
}

void TTavrelThemeEditor::swapColours(TColorSwatch *a, TColorSwatch *b)
{
    const TColor c = a->color();
    a->setColor(b->color());
    b->setColor(c);
    // Called by hand because a swatch is connected only through its click, unlike the boxes and
    // lists, whose changes signal UpdateControls themselves.
    UpdateControls();
}

void TTavrelThemeEditor::selectFont()
{
    // The chooser has to start from the colour now in the swatch. A chosen font may bring another
    // colour, which goes back to the swatch below; after a cancel m_font is unchanged and that
    // step alters nothing.
    m_font.color = ThemeTxtFontColor->color();
    if (const auto chosen = chooseFont(m_font))
        m_font = *chosen;
    ThemeTxtFontColor->setColor(m_font.color);
    UpdateControls();
}

void TTavrelThemeEditor::changeFontSize(int step)
{
    m_font.size += step;
    UpdateControls();
}

// Sets both roundings to the canvas size: a canvas of 120 by 80 gives Round X 120 and Round Y 80.
// Both pairs of boxes share the upper limit kMaxCanvasSize, so the values are not cut. A changed
// value signals UpdateControls by itself.
void TTavrelThemeEditor::makeCircle()
{
    ThemeBrdRoundX->setValue(cCanvasWidth->value());
    ThemeBrdRoundY->setValue(cCanvasHeight->value());
}

void TTavrelThemeEditor::fitCanvas()
{
    // Without a picture its width and height are 0, which would shrink the canvas to its minimum.
    if (m_picture.isNull())
        return;
    // The spin boxes keep the canvas within its range.
    cCanvasWidth->setValue(m_picture.width());
    cCanvasHeight->setValue(m_picture.height());
}

// Reads a picture file into m_picture. On failure it returns false, leaves the present picture
// alone and fills in error, which may be null if the caller wants no text.
bool TTavrelThemeEditor::loadPicture(const QString &fileName, QString *error)
{
    QImageReader reader(fileName);
    // The theme keeps pictures up to the largest canvas; a larger one is refused before it
    // is decoded.
    const QSize size = reader.size();
    // Some formats cannot tell their size before decoding and give an invalid one. Those pass here
    // and are measured after reading, which is why the limit is tested again below.
    if (size.isValid() && (size.width() > kMaxCanvasSize || size.height() > kMaxCanvasSize)) {
        if (error)
            *error = QStringLiteral("%1: the picture is larger than %2 x %2 pixels")
                         .arg(fileName)
                         .arg(kMaxCanvasSize);
        return false;
    }
    QImage image;
    if (!reader.read(&image) || image.width() > kMaxCanvasSize || image.height() > kMaxCanvasSize) {
        if (error)
            *error = fileName + QStringLiteral(": ") + reader.errorString();
        return false;
    }
    // The theme stores a bitmap without transparency.
    m_picture = image.convertToFormat(QImage::Format_RGB32);
    showPicture();
    UpdateControls();
    return true;
}

// An empty name means the chooser was cancelled; that, or a name that is not a file, ends the
// command without a message. Trouble with reading the file is shown as a warning.
void TTavrelThemeEditor::pastePicture()
{
    const QString file = choosePicture();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    QString error;
    if (!loadPicture(file, &error))
        TMessageBox::warning(this, Options().ApplicationTitle, error);
}

// Empties the editor's copy only; the theme keeps its picture until Apply. The background type is
// not changed, so the Picture tab stays in view for another picture to be loaded.
void TTavrelThemeEditor::clearPicture()
{
    m_picture = QImage();
    showPicture();
    UpdateControls();
}

void TTavrelThemeEditor::showPicture()
{
    // An empty pixmap clears the label, so the same line serves for showing and for removing the
    // picture.
    ThemeBitmap->setPixmap(m_picture.isNull() ? QPixmap() : QPixmap::fromImage(m_picture));
}

} // namespace zt
