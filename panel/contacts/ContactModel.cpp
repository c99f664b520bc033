/*
 * Turns an address-book contact into a row model and works out which call directions are set.
 * fromContact converts the numbers to contact keys first, because hasOwnBoard looks boards up and
 * compares their names by those keys.
 */
#include "panel/contacts/ContactModel.h"

#include "model/UIToolManager.h"
#include "platform/device/CNContactStore.h"
#include "platform/foundation/Text.h"

#include <algorithm>

namespace {

// Numbers this short are no caller's: a board is never looked up for them.
constexpr size_t kShortestNumber = 3;
// A board's uuid is at least this long.
constexpr size_t kShortestUUID = 11;

// The empty check matters: all_of is true for an empty range, so a contact without numbers would
// otherwise count as set.
bool everyNumberHasBoard(const std::vector<std::string>& numbers, bool isInComming)
{
    return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), [isInComming](const std::string& number) {
        return ContactModel::hasOwnBoard(number, isInComming);
    });
}

} // namespace

bool ContactModel::hasOwnBoard(const std::string& number, bool isInComming)
{
    if (!nv::text::utf16LengthReaches(number, kShortestNumber))
        return false;
    const auto board = UIToolManager::getModelForContact(number, isInComming);
    // The name has to equal the number, so a board that carries another name doesn't count as this
    // number's own.
    return board->uuid && nv::text::utf16LengthReaches(*board->uuid, kShortestUUID) && board->name == number;
}

std::shared_ptr<ContactModel> ContactModel::fromContact(const CNContact& contact)
{
    auto model = std::make_shared<ContactModel>();
    model->name = contact.familyName + contact.givenName;
    if (model->name.empty())
        model->name = kUnknownName;
    for (const auto& number : contact.phoneNumbers)
        model->numbers.push_back(UIToolManager::contactKeyForPhoneNumber(number.value.stringValue));
    model->isInComming = everyNumberHasBoard(model->numbers, true);
    model->isOutGoing = everyNumberHasBoard(model->numbers, false);
    return model;
}
