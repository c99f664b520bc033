/*
 * Checks the raw bytes of a binary property list before a parser sees them, by walking the object
 * graph from the top object. The trailer is validated first, because the later reads of the offset
 * table rely on its ranges. The walk then resolves each object to its list of references, keeps
 * its own stack on the heap, and records a nesting depth per finished object, failing at the first
 * bad offset, bad key, cycle or excess depth.
 */
#include "platform/foundation/PropertyListNesting.h"

#include <algorithm>
#include <vector>

namespace nv::plist {
namespace {

// Does no range check: callers make sure that at + width stays inside the bytes and that width is
// at most 8. The bytes 01 2C give 300.
std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes, size_t at, size_t width)
{
    std::uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

} // namespace

bool binaryNestingWithin(std::span<const std::uint8_t> binary, int limit)
{
    // Trailer: 6 unused bytes, offset size, reference size, object count, top object,
    // offset table position (the last three big-endian 64-bit).
    if (binary.size() < 8 + 32)
        return false;
    // At least 40 bytes are present here, so the subtraction cannot wrap.
    const size_t trailer = binary.size() - 32;
    const size_t offsetSize = binary[trailer + 6];
    const size_t refSize = binary[trailer + 7];
    const std::uint64_t objectCount = readBigEndian(binary, trailer + 8, 8);
    const std::uint64_t top = readBigEndian(binary, trailer + 16, 8);
    const std::uint64_t table = readBigEndian(binary, trailer + 24, 8);
    // The order matters: `table` is compared with `trailer` before it is subtracted from it.
    // Dividing by the offset size avoids a product that could overflow. Passing also bounds the
    // object count by the file size, which limits the two vectors allocated below, and rules out
    // an empty object table.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || top >= objectCount
        || table > trailer || objectCount > (trailer - table) / offsetSize)
        return false;

    // The length in the marker of the object at `offset` (or in the integer after it,
    // for 15 and more), and where the object's contents start.
    auto lengthOf = [&](size_t offset, std::uint64_t& length, size_t& contents) -> bool {
        // For a marker DF followed by 10 14, the low nibble 15 points to the integer after it: its
        // width is 1 byte, the length is 20 and the contents start at offset + 3.
        length = binary[offset] & 0x0f;
        contents = offset + 1;
        if (length != 0x0f)
            return true;
        if (contents >= table || (binary[contents] >> 4) != 0x1)
            return false;
        const size_t width = size_t(1) << (binary[contents] & 0x0f);
        if (width > 8 || contents + 1 + width > table)
            return false;
        length = readBigEndian(binary, contents + 1, width);
        contents += 1 + width;
        return true;
    };

    // The references an object holds: [first, first + count * refSize).
    struct Refs {
        size_t first = 0;
        std::uint64_t count = 0;
        std::uint64_t keys = 0; // a dictionary's first references are its keys
    };
    auto refsOf = [&](std::uint64_t object, Refs& refs) -> bool {
        const std::uint64_t offset = readBigEndian(binary, table + object * offsetSize, offsetSize);
        if (offset >= table)
            return false;
        const std::uint8_t marker = binary[offset];
        const int kind = marker >> 4;
        // Only arrays, sets and dictionaries hold references; any other object is a leaf with
        // none.
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            refs = {};
            return true;
        }
        std::uint64_t count = 0;
        size_t next = 0;
        if (!lengthOf(offset, count, next))
            return false;
        const std::uint64_t keys = kind == 0xD ? count : 0;
        // With 3 entries and 2-byte references, keys is 3 and count becomes 6, so 12 bytes must
        // fit before the offset table.
        if (kind == 0xD)
            count *= 2; // keys, then values
        if (count > (table - next) / refSize)
            return false;
        refs = {next, count, keys};
        return true;
    };

    // A dictionary key must be a string without a NUL character: the parser
    // underneath asserts on any other.
    auto isKeyText = [&](std::uint64_t object) -> bool {
        if (object >= objectCount)
            return false;
        const std::uint64_t offset = readBigEndian(binary, table + object * offsetSize, offsetSize);
        if (offset >= table)
            return false;
        const int kind = binary[offset] >> 4;
        std::uint64_t count = 0;
        size_t next = 0;
        if ((kind != 0x5 && kind != 0x6) || !lengthOf(offset, count, next))
            return false;
        // ASCII strings use one byte per character and UTF-16 strings two. The NUL test goes by
        // whole units, so 00 41 passes as "A" and only 00 00 fails.
        const size_t unit = kind == 0x5 ? 1 : 2;
        if (count > (table - next) / unit)
            return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (readBigEndian(binary, next + i * unit, unit) == 0)
                return false;
        }
        return true;
    };

    // Depth-first walk with an explicit stack; depth[o] is the nesting below o.
    enum : std::uint8_t { Unvisited, Open, Done };
    // Open means the object is on the stack, so meeting it again is a cycle. Done means its depth
    // is final and can be reused, so a subtree shared by many parents is walked once instead of
    // once per path.
    std::vector<std::uint8_t> state(objectCount, Unvisited);
    std::vector<int> depth(objectCount, 0);
    struct Frame {
        std::uint64_t object;
        Refs refs;
        std::uint64_t nextChild = 0;
    };
    std::vector<Frame> stack;
    Refs rootRefs;
    if (!refsOf(top, rootRefs))
        return false;
    stack.push_back({top, rootRefs});
    state[top] = Open;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.nextChild == frame.refs.count) {
            // Only a container with contents adds a level: an array of integers has depth 1, an
            // array holding that array 2, and an empty array 0.
            depth[frame.object] += frame.refs.count > 0 ? 1 : 0;
            if (depth[frame.object] > limit)
                return false;
            state[frame.object] = Done;
            // Copied out because pop_back() ends the life of `frame`; the parent then takes the
            // largest depth among its children.
            const int finished = depth[frame.object];
            stack.pop_back();
            if (!stack.empty())
                depth[stack.back().object] = std::max(depth[stack.back().object], finished);
            continue;
        }
        const std::uint64_t child = readBigEndian(binary, frame.refs.first + frame.nextChild * refSize, refSize);
        // Keys come first in the reference list, so the position alone tells a key from a value.
        // isKeyText checks the object number itself, as the general range check comes only later.
        if (frame.nextChild < frame.refs.keys && !isKeyText(child))
            return false;
        ++frame.nextChild;
        // The range test must come first, since it guards the index into `state`.
        if (child >= objectCount || state[child] == Open)
            return false;
        if (state[child] == Done) {
            depth[frame.object] = std::max(depth[frame.object], depth[child]);
            continue;
        }
        Refs refs;
        if (!refsOf(child, refs))
            return false;
        state[child] = Open;
        // This may move the frames in memory, so `frame` must not be used after it.
        stack.push_back({child, refs});
    }
    return true;
}

} // namespace nv::plist
