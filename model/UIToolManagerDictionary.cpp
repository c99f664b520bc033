#include "model/UIToolManager.h"

#include "model/StoredText.h"
#include "platform/foundation/UUID.h"

#include <type_traits>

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

// Reads each field's text; from a dictionary given as changeable, the texts are
// moved out of it.
template <typename Record, typename AnyDictionary>
void fieldsFromDictionary(Record& record, AnyDictionary* dictionary)
{
    for (const auto& [key, field] : Record::kStoredFields) {
        auto* value = dictionary ? dictionary->find(key) : nullptr;
        if constexpr (std::is_const_v<AnyDictionary>)
            record.*field = nivora::storedText(value, nivora::kAbsentFieldText);
        else
            record.*field = nivora::takeStoredText(value, nivora::kAbsentFieldText);
    }
}

template <typename AnyDictionary>
std::shared_ptr<UIBoardModel> boardFromDictionary(AnyDictionary* dictionary)
{
    auto board = std::make_shared<UIBoardModel>();
    if (!dictionary)
        return board;
    fieldsFromDictionary(*board, dictionary);
    auto* items = dictionary->find("items");
    if (items && items->array()) {
        for (auto& element : *items->array()) {
            auto item = std::make_shared<UIBoardItemModel>();
            fieldsFromDictionary(*item, element.dictionary());
            board->items.push_back(std::move(item));
        }
    }
    return board;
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
    for (const auto& item : board.items)
        items.push_back(item ? fieldsToDictionary(*item) : fieldsToDictionary(UIBoardItemModel{}));
    dictionary.set("items", std::move(items));
    return dictionary;
}

std::shared_ptr<UIBoardModel> UIToolManager::dicToboardModel(const Dictionary* dictionary)
{
    return boardFromDictionary(dictionary);
}

std::shared_ptr<UIBoardModel> UIToolManager::dicToboardModel(Dictionary&& dictionary)
{
    return boardFromDictionary(&dictionary);
}
