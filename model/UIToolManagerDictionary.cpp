/*
 * Turns boards into property-list dictionaries and back. Both directions walk the record type's
 * own table of keys and members, so a field added to that table is stored and read with no change
 * here. The trip is not symmetrical: an absent field is written as "" and comes back as empty
 * text, not as absent.
 */
#include "model/UIToolManager.h"

#include "model/StoredText.h"
#include "platform/foundation/UUID.h"

namespace {

using nv::plist::Dictionary;
using nv::plist::Value;

template <typename Record>
Dictionary fieldsToDictionary(const Record& record)
{
    Dictionary dictionary;
    for (const auto& [key, field] : Record::kStoredFields)
        dictionary.set(key, (record.*field).value_or(""));
    return dictionary;
}

// A null dictionary is treated as one with no keys, so every field in the table still gets the
// absent-field text.
template <typename Record>
void fieldsFromDictionary(Record& record, const Dictionary* dictionary)
{
    for (const auto& [key, field] : Record::kStoredFields)
        record.*field = nivora::storedText(dictionary ? dictionary->find(key) : nullptr, nivora::kAbsentFieldText);
}

} // namespace

std::string UIToolManager::getUUID()
{
    return nv::uuid::randomString();
}

Dictionary UIToolManager::boardModelToDic(const UIBoardModel& board)
{
    Dictionary dictionary = fieldsToDictionary(board);
    nv::plist::Array items;
    // A null item is written as a blank one, which keeps the count and drawing order.
    for (const auto& item : board.items)
        items.push_back(item ? fieldsToDictionary(*item) : fieldsToDictionary(UIBoardItemModel{}));
    dictionary.set("items", std::move(items));
    return dictionary;
}

std::shared_ptr<UIBoardModel> UIToolManager::dicToboardModel(const Dictionary* dictionary)
{
    auto board = std::make_shared<UIBoardModel>();
    // Leaves the fields absent, unlike an empty dictionary, which would fill them with text.
    if (!dictionary)
        return board;
    fieldsFromDictionary(*board, dictionary);
    const Value* items = dictionary->find("items");
    if (items && items->array()) {
        for (const Value& element : *items->array()) {
            auto item = std::make_shared<UIBoardItemModel>();
            fieldsFromDictionary(*item, element.dictionary());
            board->items.push_back(std::move(item));
        }
    }
    return board;
}
