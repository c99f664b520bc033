#pragma once
// The device services keep their small records (battery, contacts, photo catalogue,
// privacy answers, opened URLs) as UTF-8 text files in the device folder, one record
// per line with tab-separated fields, so that the simulator, a test and a person
// with a text editor can all read and write them. Writes replace the file atomically.

#include "platform/foundation/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::device {

// The lines of a device file, or nullopt when it does not exist or cannot be read.
std::optional<std::vector<std::string>> readLines(std::string_view devicePath);

// Replaces the file with these lines (folders are created), through a temporary
// file in the same folder and a rename.
Result<void> writeLines(std::string_view devicePath, const std::vector<std::string>& lines);

// Appends one line, creating the file and its folders when needed.
Result<void> appendLine(std::string_view devicePath, std::string_view line);

std::vector<std::string> splitFields(std::string_view line);
std::string joinFields(const std::vector<std::string>& fields);

// A field may hold any text but a tab or a line break.
Result<void> checkField(std::string_view what, std::string_view value);

} // namespace nv::device
