/*
 * Reads, lists and replaces files, and reports failed calls as errors that name the path. The
 * device-path functions resolve their path first and then work on the machine path. Both ways of
 * writing end in writeMachineFileAtomicallyInPieces(), which fills a temporary file, sets its
 * mode, flushes it if asked, closes it and renames it over the target, in that order. A failure
 * before the rename leaves the target alone and removes the temporary file.
 */
#include "platform/foundation/FileManager.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileSystemCalls.h"
#include "platform/foundation/SystemError.h"
#include "platform/foundation/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nv::files {
namespace {

namespace fs = std::filesystem;

template <typename Code>
Error failure(const fs::path& path, std::string_view what, const Code& error)
{
    return systemError(error, path.string() + ": " + std::string(what));
}

// Sorting is needed because directory_iterator promises no order. On a failure `error` is set and
// the names may be incomplete, so callers check it before using them.
std::vector<std::string> sortedNames(const fs::path& folder, std::error_code& error)
{
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Adds a name before what lies below it: for a folder "a" holding "b.mp4" it adds "a", then calls
// itself with the prefix "a/" and adds "a/b.mp4".
void listInto(const fs::path& folder, const std::string& prefix, std::vector<std::string>& out, std::error_code& error)
{
    const auto names = sortedNames(folder, error);
    if (error)
        return;
    for (const auto& name : names) {
        out.push_back(prefix + name);
        const fs::path child = folder / name;
        // symlink_status() looks at the link itself, so a link back to a parent folder cannot make
        // the walk endless.
        if (fs::is_directory(fs::symlink_status(child, error)) && !error)
            listInto(child, prefix + name + "/", out, error);
        if (error)
            return;
    }
}

} // namespace

bool exists(std::string_view devicePath)
{
    struct stat info;
    return ::stat(devicefs::resolve(devicePath).c_str(), &info) == 0;
}

bool isFolder(std::string_view devicePath)
{
    struct stat info;
    return ::stat(devicefs::resolve(devicePath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Result<Bytes> read(std::string_view devicePath) { return readMachineFile(devicefs::resolve(devicePath)); }

Result<void> writeAtomically(std::string_view devicePath, std::span<const std::uint8_t> bytes, Durability durability,
    struct stat* written)
{
    return writeMachineFileAtomically(NV_TRY(devicefs::resolveForWriting(devicePath)), bytes, durability, written);
}

Result<void> writeAtomicallyInPieces(std::string_view devicePath, const std::function<void(const ByteSink&)>& produce,
    Durability durability, struct stat* written)
{
    return writeMachineFileAtomicallyInPieces(NV_TRY(devicefs::resolveForWriting(devicePath)), produce, durability,
                                              written);
}

Result<std::vector<std::string>> listFolder(std::string_view devicePath)
{
    const fs::path folder = devicefs::resolve(devicePath);
    std::error_code error;
    auto names = sortedNames(folder, error);
    if (error)
        return failure(folder, "cannot list the folder", error);
    return names;
}

Result<std::vector<std::string>> listFolderRecursively(std::string_view devicePath)
{
    const fs::path folder = devicefs::resolve(devicePath);
    std::vector<std::string> paths;
    std::error_code error;
    listInto(folder, "", paths, error);
    if (error)
        return failure(folder, "cannot list the folder", error);
    return paths;
}

Result<void> createFolders(std::string_view devicePath)
{
    const fs::path folder = NV_TRY(devicefs::resolveForWriting(devicePath));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return failure(folder, "cannot create the folder", error);
    return {};
}

// Starts over when a signal interrupts the read. It may return fewer bytes than asked for, so a
// caller wanting all of them must loop as readAll() does.
Result<size_t> readSome(int fd, char* into, size_t room, const fs::path& pathForErrors)
{
    while (true) {
        const ssize_t n = ::read(fd, into, room);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            return failure(pathForErrors, "cannot read", errno);
    }
}

// Reads an open file to its end straight into a buffer, sized from the file's status
// and one byte more to see the end at once; a file that grows meanwhile is read on in
// larger steps.
Result<Bytes> readAll(int fd, const fs::path& pathForErrors)
{
    struct stat info;
    // A folder can be opened for reading, so it is turned away here with the error a read would
    // give.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        return failure(pathForErrors, "cannot read", EISDIR);
    // A 100-byte file gets 101 bytes: the first read can fill 100 and the second finds the end
    // without growing the buffer. A size of 0 starts at 65536, since some files, such as those in
    // /proc, report 0 and still have contents.
    Bytes buffer(info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 65536);
    size_t filled = 0;
    while (true) {
        // Must come before the read: asking for zero bytes returns 0, which would pass for the end
        // of the file.
        if (filled == buffer.size())
            buffer.resize(buffer.size() * 2);
        const size_t n = NV_TRY(readSome(fd, reinterpret_cast<char*>(buffer.data()) + filled, buffer.size() - filled,
                                         pathForErrors));
        if (n == 0) {
            buffer.resize(filled);
            return buffer;
        }
        filled += n;
    }
}

Result<Bytes> readMachineFile(const fs::path& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return failure(path, "cannot open", errno);
    return readAll(fd.get(), path);
}

fs::path hiddenSibling(const fs::path& file, std::string_view suffix)
{
    std::string name = ".";
    name.append(file.filename().string()).append(suffix);
    return file.parent_path() / name;
}

Result<void> writeMachineFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, Durability durability,
    struct stat* writtenFile)
{
    return writeMachineFileAtomicallyInPieces(path, [bytes](const ByteSink& sink) { sink(bytes); }, durability,
                                              writtenFile);
}

Result<void> writeMachineFileAtomicallyInPieces(const fs::path& path, const std::function<void(const ByteSink&)>& produce,
    Durability durability, struct stat* writtenFile)
{
    const FileSystemCalls& calls = fileSystemCalls();
    std::error_code folderError;
    fs::create_directories(path.parent_path(), folderError);
    if (folderError)
        return failure(path.parent_path(), "cannot create the folder", folderError);

    // rename() cannot cross file systems, so the temporary file is made in the target's own
    // folder. mkostemp() replaces the six X in this string, which then holds the real name.
    std::string temporary = hiddenSibling(path, ".XXXXXX").string();
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd)
        return failure(path, "cannot create a temporary file beside it", errno);
    // For failures before the rename. The error is built before this runs, so unlink() cannot
    // disturb the errno it reports.
    auto discard = [&](Error error) {
        ::unlink(temporary.c_str());
        return error;
    };
    int writeError = 0;
    produce([&](std::span<const std::uint8_t> piece) {
        // write() may take only part: after 10 of 100 bytes the loop goes on with the other 90. An
        // interrupted call changes neither `piece` nor `writeError` and is simply repeated.
        while (writeError == 0 && !piece.empty()) {
            const ssize_t n = calls.write(fd.get(), piece.data(), piece.size());
            if (n < 0 && errno != EINTR)
                writeError = errno;
            else if (n > 0)
                piece = piece.subspan(static_cast<size_t>(n));
        }
        return writeError == 0;
    });
    if (writeError != 0)
        return discard(failure(path, "cannot write", writeError));
    // mkostemp() creates the file with mode 0600, and fchmod() is not subject to the umask.
    if (::fchmod(fd.get(), 0644) != 0)
        return discard(failure(path, "cannot set the mode", errno));
    // Asked of the open file after its last byte; the rename changes its name, not its device or
    // inode.
    if (writtenFile && ::fstat(fd.get(), writtenFile) != 0)
        return discard(failure(path, "cannot write", errno));
    // Without the flush, a crash of the machine after the rename can leave the new
    // name pointing at a file whose bytes never reached the disk.
    if (durability == Durability::Durable && calls.fsync(fd.get()) != 0)
        return discard(failure(path, "cannot write", errno));
    // Closing can report a failed write (a full disk, a network file system).
    if (::close(fd.release()) != 0)
        return discard(failure(path, "cannot write", errno));
    if (calls.rename(temporary.c_str(), path.c_str()) != 0)
        return discard(failure(path, "cannot replace", errno));
    if (durability == Durability::Durable) {
        // The rename itself lives in the folder: until the folder is flushed, a crash
        // of the machine can bring back the previous file.
        UniqueFd folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // The new file is already in place and the temporary name is gone, so this error skips
        // discard.
        if (!folder || calls.fsync(folder.get()) != 0)
            return failure(path, "replaced, but the folder could not be flushed to the disk", errno);
    }
    return {};
}

} // namespace nv::files
