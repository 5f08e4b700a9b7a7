#include "options/ui/ThemesPage.h"

#include "core/Options.h"

namespace zt {

// The theme list comes later; the page keeps the current theme as it is.
TfraOptions7::TfraOptions7(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TfraOptions7"));
}

void TfraOptions7::load(const TOptions &) { }

void TfraOptions7::collect(TOptions &) { }

void TfraOptions7::setGridLines(bool) { }

} // namespace zt
