// boards list | show UUID | import FILE | delete UUID

#include "model/UIToolManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "sim/nivoractl/BoardLookup.h"
#include "sim/nivoractl/CommandGroup.h"

#include <iostream>

namespace nivoractl {
namespace {

constexpr std::string_view kUsage = "  boards list\n"
                                    "  boards show UUID\n"
                                    "  boards import FILE\n"
                                    "  boards delete UUID\n";

void list(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 0, "boards list");
    for (const auto& board : UIToolManager::getUIBoardModels())
        std::cout << printable(board->uuid.value_or("")) << "\t" << printable(board->name.value_or("")) << "\n";
}

void show(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 1, "boards show UUID");
    const auto board = libraryBoard(arguments[1], "boards show");
    std::cout << nv::plist::toXml(UIToolManager::boardModelToDic(*board));
}

void import(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 1, "boards import FILE");
    const std::string& file = arguments[1];
    auto bytes = nv::files::readMachineFile(file);
    if (!bytes)
        throw CommandError("boards import: " + bytes.error().message);
    auto content = nv::plist::parse(*bytes);
    if (!content)
        throw CommandError("boards import: " + file + ": " + content.error().message);
    if (!content->dictionary())
        throw CommandError("boards import: " + file + ": not a board dictionary");
    const auto board = UIToolManager::dicToboardModel(content->dictionary());
    if (!board->isValid())
        throw CommandError("boards import: " + file + ": the board's uuid must be longer than 10 characters");

    // Saved as the board editor saves: into the template library, replacing the board
    // with the same uuid or first in the list.
    UIToolManager::updateUIBoardModel(*board);
    const auto saved = findLibraryBoard(*board->uuid);
    if (!saved || UIToolManager::boardModelToDic(*saved) != UIToolManager::boardModelToDic(*board))
        throw WriteError("boards import: could not write the template library");
    std::cout << "imported " << *board->uuid << "\t" << printable(board->name.value_or("")) << "\n";
}

void remove(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 1, "boards delete UUID");
    const auto board = libraryBoard(arguments[1], "boards delete");
    const size_t before = UIToolManager::getUIBoardModels().size();
    UIToolManager::deleteUIBoardModel(*board);
    if (UIToolManager::getUIBoardModels().size() != before - 1)
        throw WriteError("boards delete: could not write the template library");
    std::cout << "deleted " << arguments[1] << "\n";
}

void run(const std::vector<std::string>& arguments)
{
    const std::string& command = arguments[0];
    if (command == "list")
        return list(arguments);
    if (command == "show")
        return show(arguments);
    if (command == "import")
        return import(arguments);
    if (command == "delete")
        return remove(arguments);
    throw CommandError("boards: unknown command '" + command + "' (expected list, show, import or delete)");
}

} // namespace

const CommandGroup boardCommands{"boards", kUsage, run};

} // namespace nivoractl
