#pragma once

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <map>

namespace zt::cli {

// What a subcommand needs built before it runs. Fonts, pictures drawn with text and the
// desktop's palette need a GUI application, which costs most of a short command's run time;
// everything else runs on the core one.
enum class Needs { Core, Gui };

// A subcommand of zentick-tool. It receives the arguments after its own name and returns
// the process exit code; errors go to stderr with exit code 2.
struct Command {
    const char *name;
    const char *usage; // the synopsis line of --help
    std::function<int(const QStringList &args)> run;
    // What it does and prints, for --help: plain sentences, which --help wraps.
    const char *help = "";
    Needs needs = Needs::Core;
};

// Registers a command at static-initialisation time; each cmd_*.cpp defines its own.
struct Registration {
    explicit Registration(Command command);
};

// Every command this program holds, by name; the one of that name or nullptr.
const std::map<QString, Command> &commands();
const Command *findCommand(const QString &name);

// Qt's messages to stderr, without debug output and the offscreen platform's warning about a
// missing runtime folder: noise for scripts.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &msg);

void warn(const QString &message); // prints "zentick-tool: message" to stderr
int fail(const QString &message); // the same, and returns 2
void out(const QString &line); // one line to stdout, UTF-8
// A text for one output line: every CR LF, CR and LF made a blank.
QString oneLine(QString text);

// Takes "--name value" out of args; returns false and leaves args alone when absent.
bool takeOption(QStringList &args, const QString &name, QString *value);
bool takeFlag(QStringList &args, const QString &name);

// A local moment written "yyyy-mm-dd hh:nn:ss", the form every subcommand takes and prints.
bool parseMoment(const QString &text, QDateTime *moment);
QString momentText(const QDateTime &moment);
// Takes "--at MOMENT" out of args into *moment; false with *error set when it is unreadable,
// true and *moment untouched when the option is absent.
bool takeMoment(QStringList &args, QDateTime *moment, QString *error);

} // namespace zt::cli
