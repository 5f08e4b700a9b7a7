/*
 * Passes the command line to RunProgram and returns its exit code.
 */
#include "Program.h"

int main(int argc, char **argv)
{
    return zt::RunProgram(argc, argv);
}
