#pragma once
// nivoractl's command groups ("settings", "boards", "slots", ...). Each group lives in
// a file of its own and is listed once in main.cpp.
//
// A command that cannot do what it was asked throws: CommandError for bad input
// (exit status 2; the command must not have changed any file yet), WriteError when a
// file could not be written (exit status 1).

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

struct CommandGroup {
    std::string_view name;
    // One line per command, for the usage text: "settings get KEY".
    std::string_view usage;
    // Runs the command; `arguments` start with the command's name ("get", ...).
    void (*run)(const std::vector<std::string>& arguments);
};

// Throws CommandError unless the command got exactly `count` arguments after its name.
void expectArguments(const std::vector<std::string>& arguments, size_t count, std::string_view usage);

// Text for one output line: backslash, tab, CR and LF written as \\, \t, \r, \n.
std::string printable(std::string_view text);

extern const CommandGroup settingsCommands;
extern const CommandGroup boardCommands;
extern const CommandGroup slotCommands;
extern const CommandGroup busCommands;
extern const CommandGroup notifyCommands;
extern const CommandGroup renderCommands;

// "demo DIR" makes its own device folder, so it runs without --root.
int runDemo(const std::vector<std::string>& arguments);
std::string_view demoUsage();

} // namespace nivoractl
