#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding).

#include "platform/foundation/Bytes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nv::base64 {

enum class LineBreaks {
    None,
    // A carriage return and line feed after every 64 characters, between lines only
    // (no line break at the very end).
    Every64Characters,
};

std::string encode(std::span<const std::uint8_t> bytes, LineBreaks lineBreaks);

// Decodes the text, ignoring every character outside the Base64 alphabet (line
// breaks, spaces, anything else); decoding ends at the first "=". nullopt when the
// alphabet characters cannot form bytes (a single character left over).
std::optional<Bytes> decode(std::string_view text);

} // namespace nv::base64
