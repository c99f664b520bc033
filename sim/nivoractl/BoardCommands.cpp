// boards list | show UUID | import FILE | delete UUID

#include "model/UIToolManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "sim/nivoractl/BoardLookup.h"
#include "sim/nivoractl/CommandGroup.h"

#include <iostream>

namespace nivoractl {
namespace {

// printable() escapes tabs and line breaks inside a uuid or name, so each board stays on one line
// and the tab between the two fields is the only raw one. A missing uuid or name prints as empty.
void list(const std::vector<std::string>&, const std::string&)
{
    for (const auto& board : UIToolManager::getUIBoardModels())
        std::cout << printable(board->uuid.value_or("")) << "\t" << printable(board->name.value_or("")) << "\n";
}

void show(const std::vector<std::string>& arguments, const std::string&)
{
    // A missing board has already thrown inside libraryBoard(), so the pointer can be dereferenced
    // below.
    const auto board = libraryBoard(arguments[0], "boards show");
    std::cout << nv::plist::toXml(UIToolManager::boardModelToDic(*board));
}

// Reading, parsing and both checks come before the library is touched, so refused input leaves it
// as it was. Each step needs the result of the one before.
void import(const std::vector<std::string>& arguments, const std::string&)
{
    const std::string& file = arguments[0];
    auto bytes = nv::files::readMachineFile(file);
    if (!bytes)
        throw CommandError("boards import: " + bytes.error().message);
    auto content = nv::plist::parse(*bytes);
    if (!content)
        throw CommandError("boards import: " + file + ": " + content.error().message);
    if (!content->dictionary())
        throw CommandError("boards import: " + file + ": not a board dictionary");
    const auto board = UIToolManager::dicToboardModel(content->dictionary());
    // Also a precondition for the rest of the function, which dereferences the board's uuid
    // without testing it again.
    if (!board->isValid())
        throw CommandError("boards import: " + file + ": the board's uuid must be longer than 10 characters");

    // Saved as the board editor saves: into the template library, replacing the board
    // with the same uuid or first in the list.
    UIToolManager::updateUIBoardModel(*board);
    // The update is judged by reading the library back: the board must be found under its uuid and
    // give the same dictionary as the one imported. Either mismatch is reported as a failed write.
    const auto saved = findLibraryBoard(*board->uuid);
    if (!saved || UIToolManager::boardModelToDic(*saved) != UIToolManager::boardModelToDic(*board))
        throw WriteError("boards import: could not write the template library");
    std::cout << "imported " << *board->uuid << "\t" << printable(board->name.value_or("")) << "\n";
}

void remove(const std::vector<std::string>& arguments, const std::string&)
{
    const auto board = libraryBoard(arguments[0], "boards delete");
    // The lookup above found a board, so the count is at least 1 and before - 1 cannot wrap round.
    // The deletion counts as done when the list read back is exactly one shorter.
    const size_t before = UIToolManager::getUIBoardModels().size();
    UIToolManager::deleteUIBoardModel(*board);
    if (UIToolManager::getUIBoardModels().size() != before - 1)
        throw WriteError("boards delete: could not write the template library");
    std::cout << "deleted " << arguments[0] << "\n";
}

// runGroup() checks the argument count before it calls a function, so show, import and remove may
// read arguments[0] without a test.
constexpr Command kCommands[] = {
    {"list", "", 0, "prints the uuid and name of every board of the template library, newest first, one a line", list},
    {"show", "UUID", 1, "prints the library's board with that uuid as a property list", show},
    {"import", "FILE", 1,
     "saves the board dictionary of the property-list FILE into the template library as the board\n"
     "editor saves it: in place of the board with the same uuid, or first; its uuid must be longer\n"
     "than 10 characters",
     import},
    {"delete", "UUID", 1, "removes the board with that uuid from the template library", remove},
};

} // namespace

const CommandGroup boardCommands{"boards", "the template library of saved boards", kCommands};

} // namespace nivoractl
