#include "app/ui/StickersFrame.h"

#include "core/Language.h"
#include "organiser/Stickers.h"

#include <QVBoxLayout>

namespace zt {

TfrmFrame3::TfrmFrame3(TMyStickers &stickers, QWidget *parent)
    : TManagerFrame("frmFrame3", Lang("events", "Stickers"), parent)
    , m_stickers(stickers)
{
    body()->addStretch();
}

} // namespace zt
