#include "platform/ui/TrayIcon.h"
#include "support/App.h"

#include <QImage>
#include <gtest/gtest.h>

namespace zt::test {
namespace {

// The built-in clock faces are drawn when shown, at whatever size the tray asks for, and
// offered at the sizes a tray picks from.
TEST(TrayIcon, BuiltInFacesAreDrawnAtEverySizeAsked)
{
    app();
    const QColor face(255, 120, 90), hands(60, 0, 0);
    const QIcon icon = TrayIcon::builtInIcon(face, hands);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(),
        QList<QSize>({QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)}));
    for (int side : {16, 20, 22, 32, 48, 64}) {
        SCOPED_TRACE(side);
        const QImage image = icon.pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the corner is outside the face
        EXPECT_EQ(image.pixelColor(side * 3 / 10, side * 7 / 10), face); // away from ring and hands
        EXPECT_LT(image.pixelColor(side / 2, side / 2 - side / 5).red(), 128); // the upright hand (dark)
    }
    // Disabled, it is greyed as the style greys any other icon.
    const QColor greyed = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage().pixelColor(9, 22);
    EXPECT_NE(greyed, face);
    EXPECT_LT(greyed.hsvSaturation(), face.hsvSaturation());
}

} // namespace
} // namespace zt::test
