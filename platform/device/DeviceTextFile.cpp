/*
 * Reads, replaces and appends to line-based device files, and converts between a line and its
 * tab-separated fields. Replacement goes through a temporary file, while appending writes straight
 * to the end of the existing one. Neither writer inspects its text, so callers run checkField() on
 * values before joining them.
 */
#include "platform/device/DeviceTextFile.h"

#include "platform/system/DeviceFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nv::device {

std::optional<std::vector<std::string>> readLines(std::string_view devicePath)
{
    std::ifstream in(devicefs::resolve(devicePath));
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    // Empty lines are kept, and a last line without a newline still counts.
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::move(line));
    return lines;
}

Result<void> writeLines(std::string_view devicePath, const std::vector<std::string>& lines)
{
    const auto path = NV_TRY(devicefs::resolveForWriting(devicePath));
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // mkstemp fills in the X characters in place, so this string then holds the real name for the
    // rename or unlink. Sharing the folder keeps the rename within one file system.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return Error{"cannot write " + std::string(devicePath) + ": " + std::strerror(errno)};
    ::fchmod(fd, 0644);
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    bool written = true;
    // A write may take only part of the text: if 4 of 10 bytes go out, the next round sends the
    // other 6. An interrupted call is retried, and any other failure ends the loop.
    for (size_t done = 0; done < text.size() && written;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Flushed before the rename, so that the final name does not point at contents still waiting
    // to reach the disk.
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    // After a failed write the rename is not attempted, so the previous file stays in place.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved before unlink, which may change errno.
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Error{"cannot write " + std::string(devicePath) + ": " + reason};
    }
    return {};
}

Result<void> appendLine(std::string_view devicePath, std::string_view line)
{
    const auto path = NV_TRY(devicefs::resolveForWriting(devicePath));
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // One write of a whole line to a file opened for appending keeps lines from
    // several processes whole.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error{"cannot append to " + std::string(devicePath) + ": " + std::strerror(errno)};
    const std::string text = std::string(line) + '\n';
    // A short write is reported, not continued, because a second write could land after another
    // process's line.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written)
        return Error{"cannot append to " + std::string(devicePath)};
    return {};
}

std::vector<std::string> splitFields(std::string_view line)
{
    std::vector<std::string> fields;
    for (;;) {
        const size_t tab = line.find('\t');
        // Without a tab the length is npos, which takes the rest of the line. An empty line
        // therefore yields one empty field, and two adjacent tabs yield an empty field between
        // them.
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string joinFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The separator goes before each field but the first, so splitFields() gets the same
        // fields back, empty ones included.
        if (i)
            line += '\t';
        line += fields[i];
    }
    return line;
}

Result<void> checkField(std::string_view what, std::string_view value)
{
    if (value.find_first_of("\t\r\n") != std::string_view::npos)
        return Error{std::string(what) + " cannot hold a tab or a line break: \"" + std::string(value) + "\""};
    return {};
}

} // namespace nv::device
