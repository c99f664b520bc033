/*
 * An insertion-ordered map on a flat vector: lookups scan it from the front, and set() searches
 * before it appends, which keeps keys unique. The list constructor goes through set() too, so a
 * repeated key keeps its first place and its last value.
 */
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <utility>

namespace nv::plist {

// Defined here because Entry is still incomplete inside the header's class: it holds a Value,
// which can itself hold a Dictionary.
Dictionary::Dictionary() = default;
Dictionary::Dictionary(std::initializer_list<Entry> entries)
{
    for (const auto& entry : entries)
        set(entry.key, entry.value);
}
Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary&) = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

const Value* Dictionary::find(std::string_view key) const
{
    for (const auto& entry : m_entries)
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}

Value* Dictionary::find(std::string_view key)
{
    return const_cast<Value*>(std::as_const(*this).find(key));
}

// Adding a new key may move the entries, so pointers from find() or begin() do not survive it.
void Dictionary::set(std::string_view key, Value value)
{
    if (Value* existing = find(key))
        *existing = std::move(value);
    else
        m_entries.push_back(Entry{std::string(key), std::move(value)});
}

bool Dictionary::remove(std::string_view key)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

size_t Dictionary::size() const { return m_entries.size(); }
const Dictionary::Entry* Dictionary::begin() const { return m_entries.data(); }
const Dictionary::Entry* Dictionary::end() const { return m_entries.data() + m_entries.size(); }

// Order counts: the same pairs inserted in another order compare unequal.
bool operator==(const Dictionary& a, const Dictionary& b) { return a.m_entries == b.m_entries; }

} // namespace nv::plist
