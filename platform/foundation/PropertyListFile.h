#pragma once
// Property-list files of the device. Reading accepts the XML and the binary form;
// writing always produces XML and replaces the file atomically (temporary file in the
// same folder, then rename). Paths are device paths.

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

#include <functional>
#include <optional>
#include <string_view>

namespace nv::plist {

// The file's value; an error names the file when it is missing (NotFound),
// unreadable (IO, Refused), or empty, truncated or not a property list (Malformed).
Result<Value> readFile(std::string_view devicePath);

// The value of an open file, read from its current position: IO errors as
// files::readAll gives them, a parse error (Malformed) as parse() does.
Result<Value> readOpenFile(int fd, const std::filesystem::path& pathForErrors);

// `durability` and `written` as in files::writeAtomically. The text goes to the file
// as it is made (writeXml), never whole in memory.
Result<void> writeFile(std::string_view devicePath, const Value& value,
    files::Durability durability = files::Durability::Plain, struct stat* written = nullptr);

enum class Change { Write, Keep };

// One read-change-write cycle under the file's advisory lock (FileLock.h), so that
// cycles of several processes on the same file run one after another and none is
// lost. `change` gets the current value (nullopt when the file is missing or
// unreadable), may modify or replace it, and says whether to write it back. Readers
// that only read need no lock.
Result<void> updateFile(std::string_view devicePath, const std::function<Change(std::optional<Value>& content)>& change,
    files::Durability durability = files::Durability::Plain);

} // namespace nv::plist
