/*
 * Looks up, stores and removes boards kept per contact in one property-list file, with one list
 * for incoming and one for outgoing calls. Lookups read the file through the cache and convert the
 * first entry with a matching name. Changes run inside an update callback that edits a copy of one
 * list, puts it back under its key and reports whether to write. Saving removes the old entry
 * before appending, so repeated saves for a contact do not pile up.
 */
#include "model/BoardFiles.h"
#include "model/NivoraDeliverable.h"
#include "model/StoredText.h"
#include "model/UIToolManager.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"

namespace {

using nv::plist::Array;
using nv::plist::Change;
using nv::plist::Dictionary;
using nv::plist::Value;
namespace boardfiles = nivora::boardfiles;

std::string_view listKey(bool isInComming)
{
    return isInComming ? boardfiles::kIncomingList : boardfiles::kOutgoingList;
}

// The direction's list; a missing list (or one that is not a list) is empty.
const Array& listOf(const Dictionary* file, bool isInComming)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const Array kEmpty;
    const Value* list = file ? file->find(listKey(isInComming)) : nullptr;
    return list && list->array() ? *list->array() : kEmpty;
}

// Read as a board reads its name.
bool namedBy(const Value& entry, std::string_view contactKey)
{
    const Dictionary* fields = entry.dictionary();
    // An entry that is not a dictionary, or lacks a name, is compared by the absent-field text
    // instead of being skipped.
    const std::optional<std::string> name
        = nivora::storedText(fields ? fields->find("name") : nullptr, nivora::kAbsentFieldText);
    return name && *name == contactKey;
}

// Removes the first entry named by the key; false when there is none.
bool removeFirstNamed(Array& list, std::string_view contactKey)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (namedBy(*it, contactKey)) {
            // Erasing invalidates the iterator, so the loop has to end here.
            list.erase(it);
            return true;
        }
    }
    return false;
}

// The first entry of the direction's list named by the key; nullptr when the file is
// missing or none is.
const Value* findContactEntry(const Dictionary* file, std::string_view contactKey, bool isInComming)
{
    // The pointer returned leads into the file's own list, so callers must keep the file value
    // alive while they use it.
    for (const Value& entry : listOf(file, isInComming))
        if (namedBy(entry, contactKey))
            return &entry;
    return nullptr;
}

} // namespace

std::shared_ptr<UIBoardModel> UIToolManager::getModelForContact(std::string_view contactKey, bool isInComming)
{
    const bool fallsBackToCallSlot = NivoraCurrentDeliverable() == NivoraDeliverable::call;
    // A missing file gives the empty board at once, even in the call deliverable. The fallback
    // below is for a file that exists but yields no match, including one that cannot be read.
    if (!nv::files::exists(boardfiles::kContactBoards))
        return std::make_shared<UIBoardModel>();
    const auto file = boardfiles::readCachedFile(boardfiles::kContactBoards);
    if (const Value* entry = findContactEntry(file ? file->dictionary() : nullptr, contactKey, isInComming))
        return dicToboardModel(entry->dictionary());
    if (fallsBackToCallSlot)
        return getCallModel();
    return std::make_shared<UIBoardModel>();
}

bool UIToolManager::hasModelForContact(std::string_view contactKey, bool isInComming)
{
    const auto file = boardfiles::readCachedFile(boardfiles::kContactBoards);
    return findContactEntry(file ? file->dictionary() : nullptr, contactKey, isInComming) != nullptr;
}

void UIToolManager::deleteModelForContact(std::string_view contactKey, bool isInComming)
{
    (void)boardfiles::updateCachedFile(boardfiles::kContactBoards, [&](std::optional<Value>& content) {
        // A missing file stays missing; a damaged one is left for what it is.
        if (!content || !content->dictionary())
            return Change::Keep;
        // Works on a copy, as the source may be the shared empty list. The copy must be set back
        // under its key to take effect.
        Array list = listOf(content->dictionary(), isInComming);
        removeFirstNamed(list, contactKey);
        // Set and written even when no entry matched.
        content->dictionary()->set(listKey(isInComming), std::move(list));
        return Change::Write;
    }, nv::files::Durability::Durable);
}

void UIToolManager::saveModelForContact(const UIBoardModel& board, bool isInComming)
{
    const Value stored = boardModelToDic(board);
    // An absent name becomes "", the same text the dictionary form stores, so a second save of an
    // unnamed board replaces the first.
    const std::string contactKey = board.name.value_or("");
    (void)boardfiles::updateCachedFile(boardfiles::kContactBoards, [&](std::optional<Value>& content) {
        if (!content) {
            if (nv::files::exists(boardfiles::kContactBoards))
                return Change::Keep; // damaged: leave it rather than drop every contact
            // The other direction gets no key here; a later read treats that as an empty list.
            content = Dictionary{{std::string(listKey(isInComming)), Array{stored}}};
            return Change::Write;
        }
        if (!content->dictionary())
            return Change::Keep;
        Array list = listOf(content->dictionary(), isInComming);
        // The order matters: removing after the append could take out the new entry. With A and B
        // stored, saving A again leaves B, A.
        removeFirstNamed(list, contactKey);
        list.push_back(stored);
        content->dictionary()->set(listKey(isInComming), std::move(list));
        return Change::Write;
    }, nv::files::Durability::Durable);
}

std::string UIToolManager::contactKeyForPhoneNumber(std::string_view phoneNumber)
{
    // "+1 (23) 4-5" becomes "12345". Other characters, such as dots or letters, are kept, so keys
    // match only if both sides were made the same way.
    std::string key;
    for (char c : phoneNumber)
        if (c != '+' && c != '-' && c != '(' && c != ')' && c != ' ')
            key.push_back(c);
    return key;
}
