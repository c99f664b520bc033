/*
 * Finds a board by walking the list that UIToolManager gives at each lookup; libraryBoard() builds
 * on findLibraryBoard() and turns its null result into a CommandError.
 */
#include "sim/nivoractl/BoardLookup.h"

#include "model/UIToolManager.h"
#include "sim/nivoractl/CommandGroup.h"

namespace nivoractl {

std::shared_ptr<UIBoardModel> findLibraryBoard(std::string_view uuid)
{
    // A board without a uuid compares unequal to every text, even an empty one.
    for (auto& board : UIToolManager::getUIBoardModels())
        if (board->uuid == uuid)
            return board;
    return nullptr;
}

std::shared_ptr<UIBoardModel> libraryBoard(std::string_view uuid, std::string_view command)
{
    auto board = findLibraryBoard(uuid);
    if (!board)
        throw CommandError(std::string(command) + ": no board with uuid '" + std::string(uuid) + "' in the template library");
    return board;
}

} // namespace nivoractl
