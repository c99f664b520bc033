/*
 * Decodes property lists from memory into Value trees. parse() sends text that is not binary to
 * the XML reader; binary input must first pass the nesting check, then libplist builds a node
 * tree, and fromNode copies that into plain values. The node tree is freed when parse() returns,
 * so nothing in the result may point into it.
 */
#include "platform/foundation/PropertyListSerialization.h"

#include "platform/foundation/PropertyListNesting.h"
#include "platform/foundation/PropertyListXmlReader.h"

#include <plist/plist.h>

#include <algorithm>
#include <climits>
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

// Declared ahead because containers and their elements convert each other recursively. The
// recursion uses the call stack, so its depth rests on the limit that parse() enforces beforehand.
Value fromNode(plist_t node);

Dictionary dictionaryFromNode(plist_t node)
{
    Dictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    // libplist allocates the iterator, and each key below, with malloc and leaves freeing them to
    // the caller. The items stay owned by the parent node and must not be freed here.
    std::unique_ptr<void, MallocDeleter> ownedIter(iter);
    while (true) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        std::unique_ptr<char, MallocDeleter> ownedKey(key);
        // A null item is the only sign that the iteration is over.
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
        // The length is passed explicitly, so a NUL inside the text does not cut it short.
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
        // All 64 bits set comes back as -1. An unsigned value above the signed maximum turns
        // negative in the same way.
        return static_cast<std::int64_t>(value);
    }
    // Value has no kind for UIDs, so one becomes an ordinary integer and can no longer be told
    // apart from it.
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
        // Both parts are joined into fractional seconds: 10 and 500000 give 10.5.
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
    // A node of no handled type becomes an empty string, not an error.
    return std::string();
}

} // namespace

bool isBinary(std::span<const std::uint8_t> start)
{
    // libplist takes a 32-bit length, so a larger size is clamped rather than cut to its low bits,
    // which could make a huge input look tiny.
    return plist_is_binary(reinterpret_cast<const char*>(start.data()),
                           static_cast<uint32_t>(std::min<size_t>(start.size(), UINT32_MAX)));
}

Result<Value> parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return Error{ErrorKind::Malformed, "empty property list"};
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // Must come before the narrowing below, which would otherwise drop the high bits and parse
    // only part of the input.
    if (bytes.size() > UINT32_MAX)
        return Error{ErrorKind::Refused, "property list larger than 4 GB"};
    const auto length = static_cast<uint32_t>(bytes.size());
    if (!isBinary(bytes))
        return parseXml({data, length});
    // Has to run before plist_from_bin, which is only to be given input whose depth and keys have
    // been checked.
    if (!binaryNestingWithin(bytes, kMaximumNesting))
        return Error{ErrorKind::Malformed, "malformed or too deeply nested property list"};
    plist_t raw = nullptr;
    plist_from_bin(data, length, &raw);
    // Failure is read from the pointer, which stays null when no tree was built; otherwise this
    // frees the whole tree on return.
    Node node(raw);
    if (!node)
        return Error{ErrorKind::Malformed, "malformed binary property list"};
    return fromNode(node.get());
}

} // namespace nv::plist
