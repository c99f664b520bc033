/*
 * Reads and writes property-list files, working out the form of a file from its first bytes.
 * readFile opens the path and leaves the rest to readOpenFile, which streams XML to its parser but
 * collects a binary file whole. updateFile wraps a read, the caller's change and writeFile in one
 * hold of the file's lock.
 */
#include "platform/foundation/PropertyListFile.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/PropertyListXmlReader.h"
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
    // The parser sees only content, so its errors get the device path added here; the other errors
    // pass through unchanged.
    if (!value && value.error().kind == ErrorKind::Malformed)
        return value.error().within(devicePath);
    return value;
}

Result<Value> readOpenFile(int fd, const std::filesystem::path& pathForErrors)
{
    // The first bytes tell the forms apart. A binary file is read whole; an XML file
    // is parsed as it is read, so that it is never whole in memory.
    const TextSource rest = [fd, &pathForErrors](char* into, size_t room) {
        return files::readSome(fd, into, room, pathForErrors);
    };
    char start[8];
    size_t started = 0;
    // One read may return fewer bytes than asked for, so this repeats until the buffer is full or
    // a read of 0 marks the end of the file.
    while (started < sizeof start) {
        const size_t n = NV_TRY(rest(start + started, sizeof start - started));
        if (n == 0)
            break;
        started += n;
    }
    const std::span<const std::uint8_t> startBytes(reinterpret_cast<const std::uint8_t*>(start), started);
    // The descriptor has already moved past the start bytes, so they are handed over along with
    // the source for the rest. An empty file skips this branch and gets its Malformed error from
    // parse().
    if (started > 0 && !isBinary(startBytes))
        return readXml({start, started}, rest);
    Bytes bytes(startBytes.begin(), startBytes.end());
    const Bytes more = NV_TRY(files::readAll(fd, pathForErrors));
    bytes.insert(bytes.end(), more.begin(), more.end());
    return parse(bytes);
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
    // Held until the function returns, so the value read is still the one being replaced when the
    // write happens.
    const FileLock lock = NV_TRY(FileLock::acquire(devicePath));
    auto current = readFile(devicePath);
    std::optional<Value> content;
    if (current)
        content = std::move(current).value();
    // A failed read still reaches `change`, as an empty content. If it leaves the content empty,
    // nothing is written and the call succeeds, even when it answers Write.
    if (change(content) == Change::Keep || !content)
        return {};
    return writeFile(devicePath, *content, durability);
}

} // namespace nv::plist
