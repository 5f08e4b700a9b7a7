#pragma once

#include <QString>

namespace zt {

// The program's name as windows, the tray and the tooltip show it.
inline constexpr char kProgramName[] = "Zentick";

// The project's version as the build sets it, e.g. "0.1.0".
QString ProgramVersion();

// The application title and the version, e.g. "Zentick 0.1.0": the tray icon's hint and the
// tooltip's foot line.
QString TitleAndVersion();

} // namespace zt
