#pragma once
// The file manager: what the system does with files and folders of the device.
// Every path here is a device path ("/var/mobile/Library/Preferences/nivora"), resolved
// inside the device root (DeviceFileSystem.h); relative device paths start at the root
// too. Failures come back as errors naming the path and the reason; their kind
// tells a missing file (NotFound) from a denied one (Refused) and from any other
// failure of the system call (IO). Writes through a symbolic link that leads out of
// the device root are refused (DeviceFileSystem.h).

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nv::files {

bool exists(std::string_view devicePath);
bool isFolder(std::string_view devicePath);

// The whole file.
Result<Bytes> read(std::string_view devicePath);

// Whether a replaced file must survive a power loss or a crash of the machine. A
// durable write flushes the temporary file to the disk before the rename and the
// folder after it, which costs milliseconds a save: it is for files that hold a
// person's work (boards, settings), not for files the system makes again.
enum class Durability { Plain, Durable };

// Replaces the file in one step: the bytes go to a temporary file in the same folder,
// which is then renamed over the file, so a reader sees the old file or the new one,
// never a part. Missing folders on the way are created. The file gets mode 0644. A
// failed write leaves the previous file as it was and no temporary file behind.
// `written`, when given, receives the status of the file written (taken before the
// rename): its device and inode tell it from any later replacement.
Result<void> writeAtomically(std::string_view devicePath, std::span<const std::uint8_t> bytes,
    Durability durability = Durability::Plain, struct stat* written = nullptr);

// Takes the bytes of a file being written, piece by piece, in order; false once a
// write has failed (the file is then not replaced, and further pieces are ignored).
using ByteSink = std::function<bool(std::span<const std::uint8_t> piece)>;

// As writeAtomically, with the bytes handed to the sink by `produce` as they are made,
// so that a large file is written without first being built whole in memory.
Result<void> writeAtomicallyInPieces(std::string_view devicePath, const std::function<void(const ByteSink&)>& produce,
    Durability durability = Durability::Plain, struct stat* written = nullptr);

// The names in a folder, sorted by byte value so that every listing of the same
// folder has the same order. No "." or "..".
Result<std::vector<std::string>> listFolder(std::string_view devicePath);

// Every path below a folder, relative to it ("a", "a/b.mp4", "c.mp4"), folders
// included; depth first, each folder's entries sorted as in listFolder. Symbolic
// links are listed but not followed.
Result<std::vector<std::string>> listFolderRecursively(std::string_view devicePath);

// Creates the folder and any missing parent; an existing folder is fine.
Result<void> createFolders(std::string_view devicePath);

// The same operations on Linux paths, for tools that read files from outside the
// device (and for the device-path versions above).
Result<Bytes> readMachineFile(const std::filesystem::path& path);
Result<void> writeMachineFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
    Durability durability = Durability::Plain, struct stat* writtenFile = nullptr);
Result<void> writeMachineFileAtomicallyInPieces(const std::filesystem::path& path,
    const std::function<void(const ByteSink&)>& produce, Durability durability = Durability::Plain,
    struct stat* writtenFile = nullptr);
// Reads an open file from its current position to the end.
Result<Bytes> readAll(int fd, const std::filesystem::path& pathForErrors);

// What comes next of an open file: at most `room` bytes written to `into`; how many,
// 0 at its end.
Result<std::size_t> readSome(int fd, char* into, std::size_t room, const std::filesystem::path& pathForErrors);

// The hidden file beside a file, named after it: "." + its name + suffix
// (".boards.lock" beside "boards"). Lock files and temporary files live there.
std::filesystem::path hiddenSibling(const std::filesystem::path& file, std::string_view suffix);

} // namespace nv::files
