#pragma once
// nivoractl's command groups ("settings", "boards", "slots", ...). Each group lives in
// a file of its own, holds a table of its commands, and is listed once in main.cpp.
// The table is the whole truth about a command: its name, its arguments, its help
// text and what runs it; dispatch, argument counts and --help are read from it.
//
// A command that cannot do what it was asked throws: CommandError for bad input
// (exit status 2; the command must not have changed any file yet), WriteError when a
// file could not be written (exit status 1).

#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nivoractl {

struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command that ran a program ends with that program's exit status.
struct ExitStatus {
    int code;
};

// Commands whose arguments vary check them themselves.
inline constexpr int kAnyArgumentCount = -1;

struct Command {
    // "get"; empty for a group that is a single command ("render SLOT ...").
    std::string_view name;
    // What follows the name on the command line: "KEY VALUE".
    std::string_view arguments;
    // How many arguments follow the name, or kAnyArgumentCount.
    int argumentCount;
    // What the command does, for --help; may be several lines.
    std::string_view help;
    // Runs the command with the arguments after its name; `usage` is its usage line,
    // for commands that refuse arguments themselves.
    void (*run)(const std::vector<std::string>& arguments, const std::string& usage);
};

struct CommandGroup {
    std::string_view name;
    std::string_view summary; // one line, for --help
    std::span<const Command> commands;
    // Works on a device folder given with --root; a group without one makes its own.
    bool needsDeviceRoot = true;
    // More help after the commands (the slot names, say); may be null.
    std::string (*notes)() = nullptr;
};

// Runs the command of the group that the arguments (after the group's name) name.
void runGroup(const CommandGroup& group, const std::vector<std::string>& arguments);

// The group's part of --help: summary, then each command's usage line and help.
void printGroupHelp(std::ostream& out, const CommandGroup& group);

// Text for one output line: backslash, tab, CR and LF written as \\, \t, \r, \n.
std::string printable(std::string_view text);

// The groups on the device's data, built into nivoractl itself.
extern const CommandGroup settingsCommands;
extern const CommandGroup boardCommands;
extern const CommandGroup slotCommands;
extern const CommandGroup notifyCommands;

// The groups that run a device or draw, built into the module of sim/nivoractl/
// CommandModule.h.
extern const CommandGroup busCommands;
extern const CommandGroup renderCommands;
extern const CommandGroup deviceCommands;
extern const CommandGroup demoCommands;

} // namespace nivoractl
