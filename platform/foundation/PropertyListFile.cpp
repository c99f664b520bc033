#include "platform/foundation/PropertyListFile.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/PropertyListXmlMarkupLines.h"
#include "platform/foundation/SystemError.h"
#include "platform/foundation/UniqueFd.h"

#include <fcntl.h>

namespace nv::plist {

Result<Value> readFile(std::string_view devicePath)
{
    const auto machinePath = devicefs::resolve(devicePath);
    const UniqueFd fd(::open(machinePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return systemError(errno, machinePath.string() + ": cannot open");
    auto value = readOpenFile(fd.get(), machinePath);
    if (!value && value.error().kind == ErrorKind::Malformed)
        return value.error().within(devicePath);
    return value;
}

Result<Value> readOpenFile(int fd, const std::filesystem::path& pathForErrors)
{
    // An XML file's markup lines are noted as it is read, so that parsing need not
    // read its long texts twice.
    XmlMarkupLines markup;
    const files::UnclearedBytes bytes = NV_TRY(files::readAllUncleared(fd, pathForErrors,
        [&markup](std::span<const std::uint8_t> piece) {
            markup.note({reinterpret_cast<const char*>(piece.data()), piece.size()});
        }));
    return parse(bytes.bytes(), &markup);
}

Result<void> writeFile(std::string_view devicePath, const Value& value, files::Durability durability,
    struct stat* written)
{
    return files::writeAtomicallyInPieces(devicePath, [&value](const files::ByteSink& sink) {
        writeXml(value, [&sink](std::string_view piece) {
            return sink({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
        });
    }, durability, written);
}

Result<void> updateFile(std::string_view devicePath, const std::function<Change(std::optional<Value>& content)>& change,
    files::Durability durability)
{
    const FileLock lock = NV_TRY(FileLock::acquire(devicePath));
    auto current = readFile(devicePath);
    std::optional<Value> content;
    if (current)
        content = std::move(current).value();
    if (change(content) == Change::Keep || !content)
        return {};
    return writeFile(devicePath, *content, durability);
}

} // namespace nv::plist
