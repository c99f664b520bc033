#pragma once
// The settings store: every switch, flag, counter and small value the processes share,
// as text under text keys in property-list dictionary files that every process reads
// and writes directly. "HOMESCREEN_PREVIEW_IMAGE" lives in a file of its own (except
// in the shell extras, whose copy only knows the settings file).
//
// Reads see every write, by any process, at once: the parsed file is cached, but the
// cache is checked against the file's identity on every read (one stat(), see
// nv::plist::CachedFile), since extensions read flags from layout passes many times a
// second. Saves are read-change-write cycles under the file's advisory lock, so saves
// from several processes at the same moment are all kept; they go through the same
// cache, which starts from the parsed file and keeps what was written.

#include "model/MMSettingKeys.h"
#include "platform/foundation/PropertyListCachedFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class MMLocalSettingManager {
public:
    static constexpr std::string_view kSettingsFile = "/var/mobile/Library/Preferences/nivora";
    static constexpr std::string_view kPreviewImageFile = "/var/mobile/Library/Preferences/nivorapreviewimage";

    static MMLocalSettingManager& shared();

    // Stores the value under the key. Nothing happens when either is absent. A missing,
    // unreadable or empty file starts as an empty dictionary; a failed write is silent.
    void saveValue(const std::optional<std::string>& value, const std::optional<std::string>& key);

    // The stored text, or "" when the file is missing or the key absent. Never fails.
    std::string getValueForKey(std::string_view key);

    // Advances a counter of one-step boards in one locked cycle and returns its new
    // value: the stored count (a value containing "null" counts as 0) plus one, which
    // is stored back as decimal text.
    std::int64_t nextCountForKey(std::string_view key);

private:
    MMLocalSettingManager();
    std::string_view fileFor(std::string_view key) const;
    nv::plist::CachedFile& cacheFor(std::string_view file);

    nv::plist::CachedFile m_settings;
    nv::plist::CachedFile m_previewImage;
};
