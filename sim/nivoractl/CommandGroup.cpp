/*
 * Picks a command from a group's table, checks its argument count and runs it, and builds the help
 * from the same table. runGroup() treats a group of one unnamed command apart, since no word then
 * names the command. commandLine() writes the usage line for both errors and help, so the two
 * agree.
 */
#include "sim/nivoractl/CommandGroup.h"

#include <ostream>

namespace nivoractl {
namespace {

// A group of one unnamed command takes its arguments directly.
bool isSingleCommand(const CommandGroup& group)
{
    return group.commands.size() == 1 && group.commands[0].name.empty();
}

// Empty parts are skipped so that no stray blanks appear: "boards" with "show" and "UUID" gives
// "nivoractl --root DIR boards show UUID", while "list" without arguments ends at its name.
std::string commandLine(const CommandGroup& group, const Command& command)
{
    std::string line = "nivoractl ";
    if (group.needsDeviceRoot)
        line += "--root DIR ";
    line += group.name;
    for (std::string_view part : {command.name, command.arguments})
        if (!part.empty())
            line += " " + std::string(part);
    return line;
}

// Joins the names for an error message: start, stop and status become "start, stop or status", and
// two names are joined by "or" alone.
std::string commandNames(const CommandGroup& group)
{
    std::string names;
    for (size_t i = 0; i < group.commands.size(); ++i) {
        if (i > 0)
            names += i + 1 == group.commands.size() ? " or " : ", ";
        names += group.commands[i].name;
    }
    return names;
}

// The result refers into the group's own table, so it stays valid as long as that table does.
const Command& commandNamed(const CommandGroup& group, const std::string& name)
{
    for (const Command& command : group.commands)
        if (command.name == name)
            return command;
    throw CommandError(std::string(group.name) + ": unknown command '" + name + "' (expected " + commandNames(group)
                       + ")");
}

} // namespace

void runGroup(const CommandGroup& group, const std::vector<std::string>& arguments)
{
    if (isSingleCommand(group)) {
        const Command& command = group.commands[0];
        const std::string usage = "usage: " + commandLine(group, command);
        // kAnyArgumentCount is ruled out first; as it is -1, its conversion to size_t would
        // otherwise give a huge count that no call could match.
        if (command.argumentCount != kAnyArgumentCount && arguments.size() != size_t(command.argumentCount))
            throw CommandError(usage);
        return command.run(arguments, usage);
    }
    if (arguments.empty())
        throw CommandError(std::string(group.name) + ": no command given (try nivoractl " + std::string(group.name)
                           + " --help)");
    const Command& command = commandNamed(group, arguments[0]);
    const std::string usage = "usage: " + commandLine(group, command);
    // The command sees only what follows its name: from "show X" it gets "X" as arguments[0].
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command.argumentCount != kAnyArgumentCount && rest.size() != size_t(command.argumentCount))
        throw CommandError(usage);
    command.run(rest, usage);
}

void printGroupHelp(std::ostream& out, const CommandGroup& group)
{
    out << group.name << ": " << group.summary << "\n";
    for (const Command& command : group.commands) {
        out << "  " << commandLine(group, command) << "\n";
        std::string_view help = command.help;
        // Prints one indented line per turn. When no line break is left, find() gives npos,
        // substr() takes the whole rest and the loop ends; a line break at the very end adds no
        // empty line.
        while (!help.empty()) {
            const size_t end = help.find('\n');
            out << "      " << help.substr(0, end) << "\n";
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        }
    }
    if (group.notes)
        out << group.notes();
}

std::string printable(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        // The backslash is escaped too, so a backslash followed by "t" in the text stays distinct
        // from a real tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace nivoractl
