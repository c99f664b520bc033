#pragma once
// Finding a board of the template library by its uuid.

#include "model/UIBoardModel.h"

#include <memory>
#include <string_view>

namespace nivoractl {

// The first board of the library with exactly this uuid, or nullptr.
std::shared_ptr<UIBoardModel> findLibraryBoard(std::string_view uuid);

// The same, but a missing board is bad input: throws CommandError naming the command.
std::shared_ptr<UIBoardModel> libraryBoard(std::string_view uuid, std::string_view command);

} // namespace nivoractl
