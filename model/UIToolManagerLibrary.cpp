/*
 * Keeps the template library, a single property-list array of board dictionaries. Listing converts
 * the entries to new board objects. Updating and deleting edit the stored array inside a callback,
 * matching entries by uuid, and report whether the file is to be written.
 */
#include "model/BoardFiles.h"
#include "model/StoredText.h"
#include "model/UIToolManager.h"

#include "platform/foundation/PropertyListFile.h"

namespace {

using nv::plist::Array;
using nv::plist::Change;
using nv::plist::Value;
namespace boardfiles = nivora::boardfiles;

// Identifiers compare as exact text, read as a board reads its uuid; an absent one
// matches nothing.
bool sameUUID(const Value& entry, const UIBoardModel& board)
{
    const nv::plist::Dictionary* fields = entry.dictionary();
    const std::optional<std::string> stored
        = nivora::storedText(fields ? fields->find("uuid") : nullptr, nivora::kAbsentFieldText);
    return stored && board.uuid && *stored == *board.uuid;
}

} // namespace

std::vector<std::shared_ptr<UIBoardModel>> UIToolManager::getUIBoardModels()
{
    std::vector<std::shared_ptr<UIBoardModel>> boards;
    const auto library = boardfiles::readCachedFile(boardfiles::kTemplateLibrary);
    if (!library || !library->array())
        return boards;
    // Entries that are not dictionaries are passed over in the listing but stay in the file.
    for (const Value& entry : *library->array())
        if (entry.dictionary())
            boards.push_back(dicToboardModel(entry.dictionary()));
    return boards;
}

void UIToolManager::updateUIBoardModel(const UIBoardModel& board)
{
    const Value stored = boardModelToDic(board);
    (void)boardfiles::updateCachedFile(boardfiles::kTemplateLibrary, [&](std::optional<Value>& content) {
        // Anything other than a list with entries in it is replaced by a list of this one board.
        if (!content || !content->array() || content->array()->empty()) {
            content = Array{stored};
            return Change::Write;
        }
        // Every entry with the uuid is replaced, not just the first.
        bool replaced = false;
        for (Value& entry : *content->array()) {
            if (sameUUID(entry, board)) {
                // Assigned in place, so an edited template keeps its position in the list.
                entry = stored;
                replaced = true;
            }
        }
        // With A and B stored, a new C gives C, A, B. A board without a uuid matches no entry and
        // so is added on each call.
        if (!replaced)
            content->array()->insert(content->array()->begin(), stored);
        return Change::Write;
    }, nv::files::Durability::Durable);
}

void UIToolManager::deleteUIBoardModel(const UIBoardModel& board)
{
    (void)boardfiles::updateCachedFile(boardfiles::kTemplateLibrary, [&](std::optional<Value>& content) {
        if (!content || !content->array())
            return Change::Keep;
        Array& entries = *content->array();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (sameUUID(*it, board)) {
                // The return follows at once because erasing invalidates the iterator; later
                // duplicates of the uuid stay.
                entries.erase(it);
                return Change::Write;
            }
        }
        // Without a match there is nothing to change, so no write is asked for.
        return Change::Keep;
    }, nv::files::Durability::Durable);
}
