#pragma once

#include "core/Color.h"
#include "core/Encodings.h"
#include "core/ui/Forms.h"
#include "organiser/Stickers.h"

#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace zt {

class PanelWidget;
class TColorSwatch;
class TPlainTextField;

// The sticker editor, modal: the text on its sample, the colours, border, translucency and
// font, and the place and size. Its controls are the work in progress; Save (or Enter, also in
// the text) writes them into the sticker, gives an open sticker window the new settings at
// once and saves the stickers file. Close (or Escape) changes nothing.
class TfrmTavrelStickerDetails : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTavrelStickerDetails(TMyStickers &stickers, const QString &stickersFile, QWidget *parent = nullptr);
    ~TfrmTavrelStickerDetails() override;

    // A new sticker, with the design's defaults.
    void setNewMode();
    // The sticker at CurrentSticker; false (and new mode) when there is none.
    bool setEditMode();
    bool newMode() const { return m_new; }

    // The dialogs the editor asks; tests answer them. The colour chooser returns clNone on
    // Cancel, the font chooser nothing.
    std::function<TColor(TColor start)> chooseColour;
    std::function<std::optional<TFontSpec>(const TFontSpec &start)> chooseFont;
    // The screen the anchors place the sticker on: by default the one the sticker's window is
    // on, else the one holding its stored place, else the editor's.
    std::function<QRect()> screenGeometry;

    // The font the sticker gets (its colour is cTxtFontColor's at Apply).
    const TFontSpec &sampleFont() const { return m_font; }
    TStickerAnchor anchor() const;

    void load() override;
    void store() override { }

    QTabWidget *pcSticker;
    QWidget *ts1, *ts2, *ts3;
    PanelWidget *txtTextSample;
    TPlainTextField *txtText;
    TColorSwatch *cBkgColor, *cBrdColor, *cTxtFontColor;
    QPushButton *cmdBkColorSwap, *ThemeTxtFont;
    QSpinBox *cBrdWidth, *cAlpValue, *cWidth, *cHeight;
    QCheckBox *chkBorder, *chkTop, *chkMove, *chkAlpha, *chkActive;
    QToolButton *cmdThemeTxtFontUp, *cmdThemeTxtFontDown;
    PanelWidget *FontSample;
    QGroupBox *rgAnchor;
    // The anchor's six items, in the order of TStickerAnchor.
    QList<QRadioButton *> rgAnchorItems;
    QPushButton *cmdSave, *cmdClose;

protected:
    // Writes the controls into the sticker (a new one in new mode), places it by the anchor,
    // pushes it into its window and saves the stickers file.
    bool commit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTextPage();
    QWidget *buildInterfacePage();
    QWidget *buildSizePage();
    void pickColour(TColorSwatch *swatch);
    void swapColours();
    void selectFont();
    void changeFontSize(int step);
    // The samples again from the controls.
    void updateSample();
    QRect stickerScreen() const;

    TMyStickers &m_stickers;
    QString m_file;
    bool m_new = true;
    int m_id = -1; // the sticker under edit
    TFontSpec m_font;
    QButtonGroup *m_anchors;
};

// Makes the sticker windows' "Edit Sticker" and "New Sticker" open the editor; the program
// calls it once at start-up.
void InstallStickerEditor();

} // namespace zt
