#pragma once

#include "app/ui/ManagerFrame.h"

namespace zt {

class TMyStickers;

// The stickers page of the events manager. For now its header and an empty page; the list
// of stickers comes with the sticker list window.
class TfrmFrame3 : public TManagerFrame {
    Q_OBJECT
public:
    explicit TfrmFrame3(TMyStickers &stickers, QWidget *parent = nullptr);

private:
    [[maybe_unused]] TMyStickers &m_stickers;
};

} // namespace zt
