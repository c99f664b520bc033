#pragma once
// A contact as the contact screen lists it: its name, its numbers as contact keys (the
// number without "+", "-", "(", ")" and spaces, as the call screen records a caller)
// and whether every number has an incoming, and an outgoing, call board of its own.

#include <memory>
#include <string>
#include <vector>

struct CNContact;

class ContactModel {
public:
    static constexpr const char* kUnknownName = "未知联系人";

    std::string name;
    std::vector<std::string> numbers;
    bool isInComming = false;
    bool isOutGoing = false;

    // The contact read from the address book, its flags from the call-board file now.
    static std::shared_ptr<ContactModel> fromContact(const CNContact& contact);
    // Whether the number has a board of the direction stored under its own key.
    static bool hasOwnBoard(const std::string& number, bool isInComming);
};
