#include "platform/device/PhotoPosters.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/SystemError.h"
#include "platform/foundation/Text.h"
#include "platform/system/DeviceFileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace nv::device {
namespace {

// Identifiers may hold any text but a tab or a line break: every byte other than a
// letter, a digit, "-" or "_" becomes "%XX", so that each asset gets a folder name of
// its own that is never "." or ".." and holds no "/".
std::string folderName(const std::string& identifier)
{
    return nv::text::percentEscaped(identifier, "-_");
}

std::string assetFolder(const PhotoRecord& asset)
{
    return std::string(kPhotoPosterFolder) + "/" + folderName(asset.identifier);
}

std::string posterName(const PhotoFileIdentity& identity)
{
    return std::to_string(identity.size) + "-" + std::to_string(identity.modifiedSeconds) + "."
        + std::to_string(identity.modifiedNanoseconds) + ".jpg";
}

bool isWholeJpeg(const Bytes& bytes)
{
    return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[bytes.size() - 2] == 0xFF
        && bytes.back() == 0xD9;
}

} // namespace

Result<PhotoFileIdentity> photoFileIdentity(const PhotoRecord& asset)
{
    const auto file = devicefs::resolve(asset.path);
    struct stat info;
    if (::stat(file.c_str(), &info) != 0)
        return systemError(errno, file.string() + ": cannot look at the file");
    return PhotoFileIdentity{static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::optional<Bytes> readPhotoPoster(const PhotoRecord& asset, const PhotoFileIdentity& identity)
{
    auto bytes = files::read(assetFolder(asset) + "/" + posterName(identity));
    if (!bytes || !isWholeJpeg(*bytes))
        return std::nullopt;
    return std::move(bytes).value();
}

Result<void> keepPhotoPoster(const PhotoRecord& asset, const PhotoFileIdentity& identity, std::span<const std::uint8_t> jpeg)
{
    const std::string folder = assetFolder(asset);
    const std::string name = posterName(identity);
    if (auto written = files::writeAtomically(folder + "/" + name, jpeg); !written)
        return written.error();
    // Posters of earlier states of the file are of no more use. Hidden names are
    // files still being written by another request.
    for (const auto& other : files::listFolder(folder).valueOr(std::vector<std::string>{}))
        if (other != name && other.front() != '.')
            ::unlink(devicefs::resolve(folder + "/" + other).c_str());
    return {};
}

} // namespace nv::device
