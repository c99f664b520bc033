#pragma once
// The tiny clips committed under tests/media-fixtures (made by make-clips.sh there).

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace nv::test {

inline std::filesystem::path clipPath(std::string_view name)
{
    const char* source = std::getenv("NIVORA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "media-fixtures" / name;
}

} // namespace nv::test
