#pragma once

#include <QString>

namespace zt {

// "Total : N  ", the footer under the program's lists.
QString TotalText(int count);

} // namespace zt
