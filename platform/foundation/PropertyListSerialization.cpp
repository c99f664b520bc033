#include "platform/foundation/PropertyListSerialization.h"

#include "platform/foundation/PropertyListNesting.h"
#include "platform/foundation/PropertyListXmlText.h"

#include <plist/plist.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace nv::plist {
namespace {

struct NodeDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

struct MallocDeleter {
    void operator()(void* p) const { std::free(p); }
};

Value fromNode(plist_t node);

Dictionary dictionaryFromNode(plist_t node)
{
    Dictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    std::unique_ptr<void, MallocDeleter> ownedIter(iter);
    while (true) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        std::unique_ptr<char, MallocDeleter> ownedKey(key);
        if (!item)
            return dictionary;
        dictionary.set(key ? key : "", fromNode(item));
    }
}

Array arrayFromNode(plist_t node)
{
    Array array;
    array.reserve(plist_array_get_size(node));
    plist_array_iter iter = nullptr;
    plist_array_new_iter(node, &iter);
    std::unique_ptr<void, MallocDeleter> ownedIter(iter);
    while (true) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter, &item);
        if (!item)
            return array;
        array.push_back(fromNode(item));
    }
}

Value fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        return dictionaryFromNode(node);
    case PLIST_ARRAY:
        return arrayFromNode(node);
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return std::string(text ? text : "", text ? length : 0);
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        // libplist keeps every integer unsigned; negative ones come back as their
        // two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return static_cast<std::int64_t>(value);
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return Date{seconds + microseconds / 1e6};
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return Data{Bytes(begin, begin + (bytes ? length : 0))};
    }
    case PLIST_NONE:
        break;
    }
    return std::string();
}

plist_t toNode(const Value& value)
{
    switch (value.type()) {
    case Type::String:
        return plist_new_string(xmlCharacters(*value.string()).c_str());
    case Type::Integer:
        return plist_new_uint(static_cast<uint64_t>(*value.integer()));
    case Type::Real:
        return plist_new_real(*value.real());
    case Type::Boolean:
        return plist_new_bool(*value.boolean() ? 1 : 0);
    case Type::Data: {
        const Bytes& bytes = value.data()->bytes;
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Type::Date: {
        double seconds = std::floor(value.date()->secondsSinceReferenceDate);
        double fraction = value.date()->secondsSinceReferenceDate - seconds;
        seconds = std::clamp(seconds, double(INT32_MIN), double(INT32_MAX));
        return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(std::lround(fraction * 1e6)));
    }
    case Type::Array: {
        plist_t node = plist_new_array();
        for (const Value& item : *value.array())
            plist_array_append_item(node, toNode(item));
        return node;
    }
    case Type::Dictionary: {
        plist_t node = plist_new_dict();
        for (const auto& entry : *value.dictionary())
            plist_dict_set_item(node, xmlCharacters(entry.key).c_str(), toNode(entry.value));
        return node;
    }
    }
    return plist_new_string("");
}

} // namespace

Result<Value> parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return Error{ErrorKind::Malformed, "empty property list"};
    if (bytes.size() > UINT32_MAX)
        return Error{ErrorKind::Refused, "property list larger than 4 GB"};
    const char* data = reinterpret_cast<const char*>(bytes.data());
    auto length = static_cast<uint32_t>(bytes.size());
    const bool binary = plist_is_binary(data, length);
    std::optional<std::string> resolved;
    if (!binary && (resolved = resolveCarriageReturns({data, length}))) {
        data = resolved->data();
        length = static_cast<uint32_t>(resolved->size());
        bytes = {reinterpret_cast<const std::uint8_t*>(data), length};
    }
    const bool shallow = binary ? binaryNestingWithin(bytes, kMaximumNesting) : xmlNestingWithin(bytes, kMaximumNesting);
    if (!shallow)
        return Error{ErrorKind::Malformed, "malformed or too deeply nested property list"};
    plist_t raw = nullptr;
    if (binary)
        plist_from_bin(data, length, &raw);
    else
        plist_from_xml(data, length, &raw);
    Node node(raw);
    if (!node)
        return Error{ErrorKind::Malformed, binary ? "malformed binary property list" : "malformed XML property list"};
    return fromNode(node.get());
}

std::string toXml(const Value& value)
{
    Node node(toNode(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    std::string text(xml ? xml : "", xml ? length : 0);
    plist_to_xml_free(xml);
    return escapeCarriageReturns(std::move(text));
}

} // namespace nv::plist
