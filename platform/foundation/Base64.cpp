/*
 * Turns bytes into Base64 text and back. Encoding packs three bytes into 24 bits and cuts them
 * into four 6-bit indexes into the alphabet; decoding looks characters up in a table built from
 * that same alphabet at compile time and reverses the packing. Both handle an incomplete last
 * group after their main loop.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace nv::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeDecodingTable()
{
    std::array<int, 256> table{};
    // -1 marks characters outside the alphabet; decode() relies on it being negative.
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kDecoding = makeDecodingTable();

} // namespace

std::string encode(std::span<const std::uint8_t> bytes, LineBreaks lineBreaks)
{
    std::string text;
    // Room for the text with a two-character break per 64: 48 bytes give 64 characters, so 66,
    // plus 4 spare.
    text.reserve((bytes.size() + 2) / 3 * 4 * 66 / 64 + 4);
    size_t onLine = 0;
    auto put = [&](char c) {
        // The break goes in before the 65th character, not after the 64th, so a text ending on a
        // full line gets none.
        if (lineBreaks == LineBreaks::Every64Characters && onLine == 64) {
            text += "\r\n";
            onLine = 0;
        }
        text.push_back(c);
        ++onLine;
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            put(kAlphabet[(group >> shift) & 0x3f]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = bytes[i] << 16;
        if (rest == 2)
            group |= bytes[i + 1] << 8;
        put(kAlphabet[(group >> 18) & 0x3f]);
        put(kAlphabet[(group >> 12) & 0x3f]);
        put(rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=');
        put('=');
    }
    return text;
}

std::optional<Bytes> decode(std::string_view text)
{
    Bytes bytes(text.size() / 4 * 3 + 3);
    std::uint8_t* out = bytes.data();
    auto putGroup = [&out](std::uint32_t group) {
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
        out += 3;
    };
    const auto value = [](char c) { return kDecoding[static_cast<unsigned char>(c)]; };
    std::uint32_t group = 0;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        // Text is mostly whole groups of four alphabet characters: take those at once.
        // Any other character (a line break, "=") is left to the careful path below.
        if (count == 0 && i + 4 <= text.size()) {
            const int a = value(text[i]), b = value(text[i + 1]), c = value(text[i + 2]), d = value(text[i + 3]);
            // One -1 among the four makes the combined value negative, so a single test covers
            // them.
            if ((a | b | c | d) >= 0) {
                putGroup(static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d));
                i += 4;
                continue;
            }
        }
        const char c = text[i++];
        if (c == '=')
            break;
        const int v = value(c);
        if (v < 0)
            continue;
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            putGroup(group);
            group = 0;
            count = 0;
        }
    }
    if (count == 1)
        return std::nullopt;
    // Two characters carry 12 bits, of which the upper 8 are a byte: "TQ" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77, "M". Three carry 18 bits, so the lowest 2 are dropped.
    if (count == 2) {
        *out++ = static_cast<std::uint8_t>(group >> 4);
    } else if (count == 3) {
        *out++ = static_cast<std::uint8_t>(group >> 10);
        *out++ = static_cast<std::uint8_t>(group >> 2);
    }
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

} // namespace nv::base64
