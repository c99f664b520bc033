/*
 * Makes row specifiers, either from a name and a cell type or from a property list item. For an
 * item, the cell type and the label are resolved at once and all its entries are copied, so the
 * identifier and the detail class name are looked up in that copy on request.
 */
#include "platform/preferences/PSSpecifier.h"

#include <array>
#include <utility>

namespace {

struct CellName {
    std::string_view text;
    PSCellType type;
};

constexpr std::array kCellNames{
    CellName{"PSGroupCell", PSCellType::Group},
    CellName{"PSLinkCell", PSCellType::Link},
    CellName{"PSLinkListCell", PSCellType::Link},
    CellName{"PSSwitchCell", PSCellType::Switch},
    CellName{"PSButtonCell", PSCellType::Button},
    CellName{"PSStaticTextCell", PSCellType::StaticText},
    CellName{"PSTitleValueCell", PSCellType::StaticText},
};

// A missing key and a value that is not text both give null, so callers treat them alike. The
// pointer refers into `item` and must not outlive it.
const std::string* stringEntry(const nv::plist::Dictionary& item, std::string_view key)
{
    const nv::plist::Value* value = item.find(key);
    return value ? value->string() : nullptr;
}

} // namespace

std::shared_ptr<PSSpecifier> PSSpecifier::create(std::string name, PSCellType cellType)
{
    auto specifier = objc::make<PSSpecifier>();
    specifier->m_name = std::move(name);
    specifier->m_cellType = cellType;
    return specifier;
}

std::optional<PSCellType> PSSpecifier::cellTypeNamed(std::string_view text)
{
    for (const auto& entry : kCellNames)
        if (entry.text == text)
            return entry.type;
    return std::nullopt;
}

std::shared_ptr<PSSpecifier> PSSpecifier::fromItem(const nv::plist::Value& item)
{
    const nv::plist::Dictionary* entries = item.dictionary();
    if (!entries)
        return nullptr;
    const std::string* cell = stringEntry(*entries, "cell");
    // A missing "cell" means static text, but an unknown name rejects the item: {label: "A"} makes
    // a row, while {cell: "Other"} gives nullptr.
    const auto type = cell ? cellTypeNamed(*cell) : std::optional(PSCellType::StaticText);
    if (!type)
        return nullptr;
    const std::string* label = stringEntry(*entries, "label");
    auto specifier = create(label ? *label : std::string(), *type);
    specifier->m_properties = *entries;
    return specifier;
}

std::string PSSpecifier::identifier() const
{
    if (const std::string* id = stringEntry(m_properties, "id"))
        return *id;
    // Rows without an "id" that share a label also share this identifier.
    return m_name;
}

std::optional<std::string> PSSpecifier::detailControllerClassName() const
{
    if (const std::string* detail = stringEntry(m_properties, "detail"))
        return *detail;
    return std::nullopt;
}
