#pragma once

#include "clock/Theme.h"
#include "core/Encodings.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace zt {

class PanelWidget;
class TColorSwatch;

// The theme editor: the current theme's values and picture on six tabs. It edits a copy of
// the program's theme values; "Apply" (or Enter) writes them back, saves the theme file of the
// current theme name (SaveTheme: a picture too large is scaled down, a shipped theme is saved as
// a copy, and a message says so) and gives them to the clock, and the window stays open.
// "Close" (or Escape) drops what was not applied.
class TTavrelThemeEditor : public QDialog {
    Q_OBJECT
public:
    explicit TTavrelThemeEditor(QWidget *parent = nullptr);
    ~TTavrelThemeEditor() override;

    // Gives the program's theme values to the running clock; unset, Apply only saves.
    std::function<void()> applyTheme;
    // Where the shipped themes are, which Apply never writes over.
    ShippedPlaces shippedPlaces = DefaultShippedPlaces();
    // The dialogs the editor asks; tests answer them. The colour chooser returns clNone on
    // Cancel, the font and picture choosers nothing.
    std::function<TColor(TColor start)> chooseColour;
    std::function<std::optional<TFontSpec>(const TFontSpec &start)> chooseFont;
    std::function<QString()> choosePicture;

    // Theme values to controls, controls to the values under edit, and the enabling,
    // visibility and samples that follow from the controls.
    void LoadControls();
    void StoreControls();
    void UpdateControls();
    // StoreControls, then the values become the program's, are saved and applied; false
    // when the theme file could not be written (the values are applied all the same).
    bool apply();

    const TThemeValues &values() const { return m_values; }
    const TFontSpec &sampleFont() const { return m_font; }
    const QImage &picture() const { return m_picture; }
    // Loads a picture file into the image; false (the picture stays) when it cannot be read.
    bool loadPicture(const QString &fileName, QString *error = nullptr);

    // The tabs in their order.
    enum Tab { TabType, TabFont, TabDigital, TabAnalog, TabHands, TabPicture };

    QTabWidget *pcTheme;
    QPushButton *cmdApply, *cmdClose;
    QRadioButton *cmdTypeDigital, *cmdTypeAnalog;
    TColorSwatch *ThemeTxtFontColor;
    QPushButton *ThemeTxtFont;
    QToolButton *cmdThemeTxtFontUp, *cmdThemeTxtFontDown;
    PanelWidget *ThemeTxtFontSample;
    QCheckBox *ThemeTxtOutline, *ThemeTxtShadow;
    TColorSwatch *ThemeTxtOutlineColor, *ThemeTxtShadowColor;
    QSpinBox *ThemeTxtOutlineWidth, *ThemeTxtShadowX, *ThemeTxtShadowY;
    QComboBox *ThemeBkType, *ThemeBrdType;
    QWidget *grpBkColors;
    TColorSwatch *ThemeBkLightColor, *ThemeBkShadowColor, *ThemeBrdLightColor, *ThemeBrdShadowColor;
    QToolButton *cmdThemeBkColorSwap, *cmdThemeBrdColorSwap, *cmdMakeCircle, *cmdBitmapFit;
    PanelWidget *pnThemeBkSample;
    QLabel *lblThemeBkSample, *lblThemeBkShadowColor;
    QSpinBox *ThemeBrdWidth, *ThemeBrdRoundX, *ThemeBrdRoundY, *ThemeTxtOffsetX, *ThemeTxtOffsetY;
    QCheckBox *ThemeBrdRound;
    QSpinBox *cCanvasWidth, *cCanvasHeight;
    QCheckBox *cAClockShowDots, *cAClockShowNumbers, *cAClockOnly4Numbers, *cAClockUse3D, *cAClockRaised,
        *cAClockShowSeconds;
    TColorSwatch *cAClockDotColor, *cAClockLight, *cAClockShadow;
    QSpinBox *cAClockDotSize, *cAClockDotOffset, *cAClockNubmerOffset, *cAClockDialOffsetX,
        *cAClockDialOffsetY;
    QComboBox *cAClockDotType, *cAClockNumberType, *PictureMode;
    QLabel *ThemeBitmap;
    QPushButton *cmdLoad, *cmdClear;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTypeTab();
    QWidget *buildFontTab();
    QWidget *buildDigitalTab();
    QWidget *buildAnalogTab();
    QWidget *buildHandsTab();
    QWidget *buildPictureTab();

    // Controls bound to a theme key: each adds how it loads and stores itself.
    QSpinBox *spin(const char *name, qint32 TThemeValues::*field, int low, int high);
    QCheckBox *check(const char *name, const QString &caption, bool TThemeValues::*field);
    TColorSwatch *swatch(const char *name, TColor TThemeValues::*field);
    QComboBox *list(const char *name, qint32 TThemeValues::*field);

    void pickColour(TColorSwatch *swatch);
    void swapColours(TColorSwatch *a, TColorSwatch *b);
    void selectFont();
    void changeFontSize(int step);
    void makeCircle();
    void fitCanvas();
    void pastePicture();
    void clearPicture();
    void showPicture();
    void fillLists();

    TThemeValues m_values;
    TFontSpec m_font;
    QImage m_picture;
    QButtonGroup *m_type;
    std::vector<std::function<void()>> m_loads, m_stores;
    bool m_loading = false;
};

} // namespace zt
