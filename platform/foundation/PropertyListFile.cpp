#include "platform/foundation/PropertyListFile.h"

#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"

namespace nv::plist {

Result<Value> readFile(std::string_view devicePath)
{
    const Bytes bytes = NV_TRY(files::read(devicePath));
    auto value = parse(bytes);
    if (!value)
        return value.error().within(devicePath);
    return value;
}

Result<void> writeFile(std::string_view devicePath, const Value& value, files::Durability durability)
{
    const std::string xml = toXml(value);
    return files::writeAtomically(devicePath, {reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()}, durability);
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
