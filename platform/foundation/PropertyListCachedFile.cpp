#include "platform/foundation/PropertyListCachedFile.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"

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
    if (const auto generation = devicefs::rootGeneration(); generation != m_rootGeneration) {
        m_rootGeneration = generation;
        m_machinePath = devicefs::resolve(m_devicePath).string();
        forget();
    }
    struct stat info;
    if (::stat(m_machinePath.c_str(), &info) != 0) {
        forget();
        return nullptr;
    }
    if (m_identity != identityOf(info))
        reload();
    return m_value;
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
    auto bytes = files::readAll(fd.get(), m_machinePath);
    if (bytes) {
        if (auto value = parse(*bytes))
            m_value = std::make_shared<const Value>(std::move(value).value());
    }
    m_identity = identityOf(info);
    m_pinned = std::move(fd);
}

} // namespace nv::plist
