/*
 * Keeps settings as text in two property-list files, each behind its own cache. A key picks its
 * file in fileFor and the file picks its cache in cacheFor; reads, saves and counter steps all
 * take this path, so they agree on where a key lives. Saves and counter steps change the
 * dictionary inside the callback given to the cache's update. A deliverable has to be named before
 * the first access.
 */
#include "model/MMLocalSettingManager.h"

#include "model/NivoraDeliverable.h"
#include "model/StoredText.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/Text.h"

namespace {

using nv::plist::Change;
using nv::plist::Dictionary;
using nv::plist::Value;

// The file's dictionary for a save: empty when the file is missing, unreadable, not
// a dictionary or has no keys.
Dictionary& dictionaryToChange(std::optional<Value>& content)
{
    // Content of another type is replaced as a whole: saving into a file that holds an array drops
    // the array.
    if (!content || !content->dictionary())
        content = Dictionary{};
    return *content->dictionary();
}

} // namespace

MMLocalSettingManager& MMLocalSettingManager::shared()
{
    static MMLocalSettingManager manager;
    return manager;
}

MMLocalSettingManager::MMLocalSettingManager()
    : m_settings(std::string(kSettingsFile))
    , m_previewImage(std::string(kPreviewImageFile))
{
}

std::string_view MMLocalSettingManager::fileFor(std::string_view key) const
{
    // Asked on every access, so a deliverable that never named itself fails at its
    // first setting, whatever the key.
    const bool hasPreviewImageFile = NivoraCurrentDeliverable() != NivoraDeliverable::extras;
    // In the extras the preview-image key falls through to the settings file like other keys.
    if (hasPreviewImageFile && key == MMSettingKey::homeScreenPreviewImage)
        return kPreviewImageFile;
    return kSettingsFile;
}

nv::plist::CachedFile& MMLocalSettingManager::cacheFor(std::string_view file)
{
    return file == kPreviewImageFile ? m_previewImage : m_settings;
}

void MMLocalSettingManager::saveValue(const std::optional<std::string>& value, const std::optional<std::string>& key)
{
    if (!value || !key)
        return;
    (void)cacheFor(fileFor(*key)).update([&](std::optional<Value>& content) {
        dictionaryToChange(content).set(*key, *value);
        return Change::Write;
    }, nv::files::Durability::Durable);
}

std::string MMLocalSettingManager::getValueForKey(std::string_view key)
{
    // Has to stay in scope until the text is copied out, because `dictionary` points into it.
    const auto content = cacheFor(fileFor(key)).current();
    const Dictionary* dictionary = content ? content->dictionary() : nullptr;
    return nivora::storedText(dictionary ? dictionary->find(key) : nullptr, nivora::kAbsentSettingText);
}

std::int64_t MMLocalSettingManager::nextCountForKey(std::string_view key)
{
    std::int64_t next = 1;
    (void)cacheFor(fileFor(key)).update([&](std::optional<Value>& content) {
        Dictionary& dictionary = dictionaryToChange(content);
        const std::string count = nivora::storedText(dictionary.find(key), nivora::kAbsentSettingText);
        const bool counted = count.find("null") == std::string::npos;
        // A stored "7" gives 8, written back as "8"; a stored "(null)" counts as 0 and gives 1.
        next = (counted ? nv::text::toInteger(count) : 0) + 1;
        dictionary.set(key, nv::text::fromInteger(next));
        return Change::Write;
    }, nv::files::Durability::Durable);
    return next;
}
