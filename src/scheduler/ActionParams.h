#pragma once

#include "platform/ProgramRunner.h"

#include <QString>
#include <optional>

namespace zt {

// The show-message action's number (EventActIndex).
inline constexpr int kShowMessageAction = 2;

// A parameter read as an integer (blanks around it allowed), or `fallback` when it is not one.
int ParamInt(const QString &text, int fallback);

// The show-message action's close delay in seconds: Param3, 8 when it is not a number, kept
// within 1..60.
int MessageCloseSeconds(const QString &param3);

// The show-message parameter whose look does not read, and why: the font text (Param4) or the
// panel style (Param5) with an unreadable colour.
struct ParamError {
    const char *key;
    QString what;
};
std::optional<ParamError> MessageLookError(const QString &param4, const QString &param5);

// The run action's "Open as" choice (Param4).
enum class OpenAs { Normal, Maximized, Minimized, Hidden };
OpenAs ParseOpenAs(const QString &param4);

// What the run action starts for Param1..Param3: a program with its parameters split as a
// shell would split them (quotes group, no shell is involved), or for anything else (a
// document, a folder, an address) the desktop's opener "xdg-open" with Param1 alone. A
// relative Param1 is looked for in the start folder first, then on the search path.
ProgramStart RunCommandFor(const QString &file, const QString &parameters, const QString &directory);

// The program RunCommandFor starts for `file`: the path of an executable file (a relative one
// taken from `directory`), or a bare name found on the search path as it is; empty when
// `file` is something to open instead.
QString ProgramFor(const QString &file, const QString &directory);

} // namespace zt
