#pragma once

namespace zt {

// The program's entry: start-up, the message loop, shutdown. Returns the exit code.
int RunProgram(int argc, char **argv);

} // namespace zt
