/*
 * Stores photo-library assets as four-field lines: identifier, kind, storage and path. Adding
 * validates the path, creates an identifier and appends a line; reading turns the lines back into
 * records. The words written for kind and storage must match those the reader accepts, or the new
 * asset would be skipped.
 */
#include "platform/device/PhotoCatalogue.h"

#include "platform/device/DeviceTextFile.h"

#include <cstdio>
#include <random>

namespace nv::device {
namespace {

std::string newIdentifier()
{
    // Each thread seeds its own generator once, so no lock is needed.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const uint64_t high = random();
    const uint64_t low = random();
    char text[64];
    // Spreads 128 random bits over groups of 8, 4, 4, 4 and 12 hex digits: the first three come
    // from high, the last two from low.
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX/L0/001", static_cast<unsigned>(high >> 32),
        static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
        static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace

std::vector<PhotoRecord> readPhotoCatalogue()
{
    std::vector<PhotoRecord> records;
    for (const auto& line : readLines(kPhotoCataloguePath).value_or(std::vector<std::string>{})) {
        const auto fields = splitFields(line);
        // The count is tested first, so the indexing after it stays in range.
        if (fields.size() != 4 || (fields[1] != "video" && fields[1] != "image")
            || (fields[2] != "device" && fields[2] != "cloud") || fields[3].empty())
            continue;
        records.push_back({fields[0], fields[1] == "video" ? PhotoKind::Video : PhotoKind::Image,
            fields[2] == "device" ? PhotoStorage::OnDevice : PhotoStorage::CloudOnly, fields[3]});
    }
    return records;
}

Result<PhotoRecord> addToPhotoCatalogue(PhotoKind kind, std::string_view devicePath, PhotoStorage storage)
{
    // Emptiness is tested first because front() needs at least one character.
    if (devicePath.empty() || devicePath.front() != '/')
        return Error{"a photo-library file needs an absolute device path, not \"" + std::string(devicePath) + "\""};
    // A tab in the path would make a fifth field, and readPhotoCatalogue() would drop the line.
    if (auto checked = checkField("a photo-library path", devicePath); !checked)
        return checked.error();
    PhotoRecord record{newIdentifier(), kind, storage, std::string(devicePath)};
    const std::string line = joinFields({record.identifier, kind == PhotoKind::Video ? "video" : "image",
        storage == PhotoStorage::OnDevice ? "device" : "cloud", record.path});
    if (auto appended = appendLine(kPhotoCataloguePath, line); !appended)
        return appended.error();
    return record;
}

} // namespace nv::device
