#include "core/ui/Program.h"

int main(int argc, char **argv)
{
    return zt::RunProgram(argc, argv);
}
