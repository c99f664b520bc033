#pragma once
// A property-list file read through a cache that is checked against the file on every
// call, for values that are read far more often than they change (settings read from
// layout passes many times a second).
//
// The cache remembers the identity of the file it parsed: device, inode, size,
// modification and change times. Each call costs one stat() of the path; only when the
// identity differs is the file read and parsed again. Writers replace files by rename,
// which always gives a new inode, so a write by any process is seen by the next call.
// The cache keeps the parsed file open, which pins its inode: the number cannot be
// handed to a newer file while the cache still refers to it, so two versions of the
// file can never share an identity. Size and times catch files edited in place.
//
// A change goes through update(): the read-change-write cycle of updateFile, which
// starts from the cached value when the file is still the one parsed (moved out of
// the cache when no reader holds it, so a large file is neither read, parsed nor
// copied), and keeps what it wrote as the cached value, so the next read costs a
// stat.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/UniqueFd.h"

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace nv::plist {

class CachedFile {
public:
    explicit CachedFile(std::string devicePath);

    // The file's current value; nullptr when it is missing or not a property list.
    // Safe to call from several threads.
    std::shared_ptr<const Value> current();

    // One read-change-write cycle under the file's advisory lock, as updateFile does
    // (PropertyListFile.h), `durability` as there. `change` must not read this cache.
    Result<void> update(const std::function<Change(std::optional<Value>& content)>& change,
        files::Durability durability = files::Durability::Plain);

private:
    struct Identity {
        dev_t device;
        ino_t inode;
        off_t size;
        std::int64_t modifiedSeconds, modifiedNanoseconds;
        std::int64_t changedSeconds, changedNanoseconds;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    static Identity identityOf(const struct stat& info);
    void forget();
    void refresh();
    void reload();
    // After a write of `content` as the file `written`: the cache holds it, when the
    // path still leads to that file.
    void adopt(Value content, const struct stat& written);

    std::mutex m_mutex;
    const std::string m_devicePath;
    std::uint64_t m_rootGeneration = 0;
    std::string m_machinePath;
    std::optional<Identity> m_identity; // of the file that m_value was parsed from
    UniqueFd m_pinned;
    // Not const itself, so that update() can move it out when no reader holds it.
    std::shared_ptr<Value> m_value;
};

} // namespace nv::plist
