#include "platform/foundation/PropertyListCachedFile.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"

#include <fcntl.h>

namespace nv::plist {

CachedFile::CachedFile(std::string devicePath)
    : m_devicePath(std::move(devicePath))
{
}

CachedFile::Identity CachedFile::identityOf(const struct stat& info)
{
    return {info.st_dev,         info.st_ino,          info.st_size,         info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

void CachedFile::forget()
{
    m_identity.reset();
    m_pinned.reset();
    m_value.reset();
}

std::shared_ptr<const Value> CachedFile::current()
{
    std::lock_guard lock(m_mutex);
    refresh();
    return m_value;
}

void CachedFile::refresh()
{
    if (const auto generation = devicefs::rootGeneration(); generation != m_rootGeneration) {
        m_rootGeneration = generation;
        m_machinePath = devicefs::resolve(m_devicePath).string();
        forget();
    }
    struct stat info;
    if (::stat(m_machinePath.c_str(), &info) != 0) {
        forget();
        return;
    }
    if (m_identity != identityOf(info))
        reload();
}

Result<void> CachedFile::update(const std::function<Change(std::optional<Value>& content)>& change,
    files::Durability durability)
{
    std::lock_guard lock(m_mutex);
    const FileLock fileLock = NV_TRY(FileLock::acquire(m_devicePath));
    // Under the file's lock no other cycle can replace the file until this one ends.
    refresh();
    std::optional<Value> content;
    if (m_value && m_value.use_count() == 1)
        content = std::move(*m_value);
    else if (m_value)
        content = *m_value;
    // From here the cache may no longer hold the file's value.
    forget();
    if (change(content) == Change::Keep || !content)
        return {};
    struct stat written;
    NV_TRY(writeFile(m_devicePath, *content, durability, &written));
    adopt(std::move(*content), written);
    return {};
}

void CachedFile::adopt(Value content, const struct stat& written)
{
    UniqueFd fd(::open(m_machinePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!fd || ::fstat(fd.get(), &info) != 0 || info.st_dev != written.st_dev || info.st_ino != written.st_ino)
        return; // replaced meanwhile by a writer that does not lock: read it afresh
    m_value = std::make_shared<Value>(std::move(content));
    m_identity = identityOf(info);
    m_pinned = std::move(fd);
}

void CachedFile::reload()
{
    forget();
    UniqueFd fd(::open(m_machinePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!fd || ::fstat(fd.get(), &info) != 0)
        return;
    // The identity is taken from the open file, so it belongs to exactly the bytes read
    // even when a writer replaces the path meanwhile.
    if (auto value = readOpenFile(fd.get(), m_machinePath))
        m_value = std::make_shared<Value>(std::move(value).value());
    m_identity = identityOf(info);
    m_pinned = std::move(fd);
}

} // namespace nv::plist
