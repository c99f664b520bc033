#pragma once
// The device's address book. Contacts are kept in a device file, one contact a line
// (given name, middle name, family name, then each phone number), in the store's
// order. Reading needs the user's permission; a refused store enumerates nothing.

#include "platform/foundation/Result.h"

#include <functional>
#include <string>
#include <vector>

struct CNPhoneNumber {
    std::string stringValue;
};

struct CNLabeledValue {
    std::string label;
    CNPhoneNumber value;
};

struct CNContact {
    std::string givenName;
    std::string middleName;
    std::string familyName;
    std::vector<CNLabeledValue> phoneNumbers;
};

inline constexpr const char* CNContactGivenNameKey = "givenName";
inline constexpr const char* CNContactMiddleNameKey = "middleName";
inline constexpr const char* CNContactFamilyNameKey = "familyName";
inline constexpr const char* CNContactPhoneNumbersKey = "phoneNumbers";
inline constexpr const char* CNLabelPhoneNumberMobile = "_$!<Mobile>!$_";

enum CNEntityType : int { CNEntityTypeContacts = 0 };

enum CNAuthorizationStatus : int {
    CNAuthorizationStatusNotDetermined = 0,
    CNAuthorizationStatusRestricted = 1,
    CNAuthorizationStatusDenied = 2,
    CNAuthorizationStatusAuthorized = 3,
};

// Which properties to read; the others come back empty.
struct CNContactFetchRequest {
    std::vector<std::string> keysToFetch;
};

class CNContactStore {
public:
    static constexpr const char* kStorePath = "/var/mobile/Library/AddressBook/contacts";

    static CNAuthorizationStatus authorizationStatusForEntityType(CNEntityType type);
    // Answers at once with the user's stored answer.
    void requestAccessForEntityType(CNEntityType type, const std::function<void(bool granted)>& completion) const;

    // Calls block for each contact in the store's order, synchronously, until it sets
    // *stop. A refused permission is an error and no contact is given.
    nv::Result<void> enumerateContactsWithFetchRequest(
        const CNContactFetchRequest& request, const std::function<void(const CNContact&, bool* stop)>& block) const;

    // The simulator's side: adds a contact at the end of the store.
    static nv::Result<void> addContact(const CNContact& contact);
};
