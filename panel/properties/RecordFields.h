#pragma once
// A record's stored text field found by its dictionary key (boards and items list
// theirs in kStoredFields); null for a key the record does not have.

#include <optional>
#include <string>
#include <string_view>

namespace nivora::panel {

template <typename Record>
std::optional<std::string>* recordField(Record& record, std::string_view key)
{
    for (const auto& [name, member] : Record::kStoredFields)
        if (name == key)
            return &(record.*member);
    return nullptr;
}

} // namespace nivora::panel
