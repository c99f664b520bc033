/*
 * Reads and appends address-book records held as tab-separated lines, with reading gated on the
 * stored privacy answer. Enumeration parses one line at a time and hands each contact to the
 * caller's block before touching the next. Adding takes the opposite path, from contact to joined
 * line, and does not consult the privacy answer.
 */
#include "platform/device/CNContactStore.h"

#include "platform/device/DeviceTextFile.h"
#include "platform/device/Privacy.h"

#include <algorithm>

namespace {

bool wants(const CNContactFetchRequest& request, const char* key)
{
    // Compares text, not pointers, because the list holds std::string.
    return std::find(request.keysToFetch.begin(), request.keysToFetch.end(), key) != request.keysToFetch.end();
}

} // namespace

CNAuthorizationStatus CNContactStore::authorizationStatusForEntityType(CNEntityType)
{
    // Whatever the stored answer is, if it is not Allowed it is reported as denied.
    return nv::device::privacyAnswer(nv::device::PrivacyService::Contacts) == nv::device::PrivacyAnswer::Allowed
        ? CNAuthorizationStatusAuthorized
        : CNAuthorizationStatusDenied;
}

void CNContactStore::requestAccessForEntityType(CNEntityType type, const std::function<void(bool)>& completion) const
{
    if (completion)
        completion(authorizationStatusForEntityType(type) == CNAuthorizationStatusAuthorized);
}

nv::Result<void> CNContactStore::enumerateContactsWithFetchRequest(
    const CNContactFetchRequest& request, const std::function<void(const CNContact&, bool*)>& block) const
{
    if (authorizationStatusForEntityType(CNEntityTypeContacts) != CNAuthorizationStatusAuthorized)
        return nv::Error{"access to the contacts was refused"};
    // A store that cannot be read counts as empty, so the call succeeds without calling the block.
    for (const auto& line : nv::device::readLines(kStorePath).value_or(std::vector<std::string>{})) {
        if (line.empty())
            continue;
        auto fields = nv::device::splitFields(line);
        // Pads a short line so that fields[0] to fields[2] exist: "Ann" alone gives empty middle
        // and family names. Longer lines keep their phone numbers.
        fields.resize(std::max<size_t>(fields.size(), 3));
        CNContact contact;
        if (wants(request, CNContactGivenNameKey))
            contact.givenName = fields[0];
        if (wants(request, CNContactMiddleNameKey))
            contact.middleName = fields[1];
        if (wants(request, CNContactFamilyNameKey))
            contact.familyName = fields[2];
        // Labels are not stored, so each number comes back labelled as mobile.
        if (wants(request, CNContactPhoneNumbersKey))
            for (size_t i = 3; i < fields.size(); ++i)
                contact.phoneNumbers.push_back({CNLabelPhoneNumberMobile, {fields[i]}});
        bool stop = false;
        block(contact, &stop);
        if (stop)
            break;
    }
    return {};
}

nv::Result<void> CNContactStore::addContact(const CNContact& contact)
{
    std::vector<std::string> fields = {contact.givenName, contact.middleName, contact.familyName};
    for (const auto& number : contact.phoneNumbers)
        fields.push_back(number.value.stringValue);
    // Checked before anything is written, since a tab would shift the later fields and a line
    // break would split the record.
    for (const auto& field : fields)
        if (auto checked = nv::device::checkField("a contact field", field); !checked)
            return checked;
    return nv::device::appendLine(kStorePath, nv::device::joinFields(fields));
}
