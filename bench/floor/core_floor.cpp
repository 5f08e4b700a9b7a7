// The least a Qt command-line program does: build a core application, print a line, end.
// bench/tool-speed.py times zentick-tool's short commands against it.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("core-floor 1");
    return 0;
}
