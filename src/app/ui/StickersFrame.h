#pragma once

#include "app/ui/ManagerFrame.h"
#include "core/ui/Lists.h"

#include <functional>
#include <vector>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace zt {

class TMyStickers;
struct TMySticker;
class TfrmTavrelStickerDetails;

// The stickers page of the events manager: one row per sticker, by ID, with a tick that shows
// or hides the sticker at once (the manager saves the stickers when it closes), and Add, Edit
// and Delete through the sticker editor. Stickers deleted from their own window this run are
// left out: they are gone at the next start and are never written again.
class TfrmFrame3 : public TManagerFrame {
    Q_OBJECT
public:
    explicit TfrmFrame3(TMyStickers &stickers, QWidget *parent = nullptr);
    ~TfrmFrame3() override;

    QToolButton *cmdFresh, *cmdAdd, *cmdEdit, *cmdDelete;
    QTableWidget *lvcStickers;
    QLabel *pFoot;

    // Runs the sticker editor; modally unless replaced (tests answer it there).
    std::function<void(TfrmTavrelStickerDetails &)> runEditor;

    // The rows again from the collection, in its order; the row at the selected row's place is
    // selected again when it still exists. Each ticked row's sticker gets its window.
    void RefreshStickers();
    void AddSticker();
    void EditSticker();
    // Removes the selected sticker (after the question when ConfirmActions is on) and writes
    // the stickers file.
    void DeleteSticker();
    // The ID of the selected row's sticker; -1 when nothing is selected.
    int SelectedStickerID() const;
    // The stickers listed: all but those deleted from their window.
    int ListedCount() const;

    // A click on a column header: the same column again flips the order, another starts
    // descending (so the names' first click sorts ascending).
    void sortByColumn(int column);

    void setGridLines(bool on) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillRows(const std::vector<int> &ids, int selectRow);
    void paintRow(int row, const TMySticker &sticker);
    void rowTicked(QTableWidgetItem *item);
    void rowSelected();
    void updateButtons();
    void openEditor(bool newMode);

    TMyStickers &m_stickers;
    TListSort m_sort;
    bool m_filling = false;
    // While the manager builds its pages the ticks show no windows.
    bool m_building = true;
};

} // namespace zt
