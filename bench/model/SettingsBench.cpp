// getValueForKey on an unchanged settings file of 40 keys, beside a bare stat() of the
// same file and a full read and parse of it (what every read would cost without the
// cache). Then one save into that file (lock, read, change, write), plain (argument 0)
// or flushed to the disk as the settings store saves (argument 1), in wall-clock time:
// a flush waits for the disk without using the processor.

#include "model/MMLocalSettingManager.h"
#include "model/NivoraDeliverable.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/PropertyListFile.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

std::string g_lastKey;

// The device folder goes when the benchmark ends.
struct TemporaryRoot {
    std::filesystem::path path;
    ~TemporaryRoot()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};
TemporaryRoot g_root;

// A device folder whose settings file holds 40 keys: the real ones, then counters and
// version flags up to 40.
const std::string& settingsPath()
{
    static const std::string path = [] {
        const auto root = std::filesystem::temp_directory_path() / ("nv-settings-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        g_root.path = root;
        nv::devicefs::setRoot(root);
        NivoraSetDeliverable(NivoraDeliverable::shell);
        nv::plist::Dictionary settings;
        for (auto key : {MMSettingKey::customType, MMSettingKey::douyinOneStep, MMSettingKey::notShowAlbum,
                         MMSettingKey::homeScreenNeedRefresh, MMSettingKey::lockScreenNeedRefresh,
                         MMSettingKey::controlCenterNeedRefresh, MMSettingKey::settingsNeedRefresh,
                         MMSettingKey::weChatNeedRefresh, MMSettingKey::callScreenNeedRefresh, MMSettingKey::doubleTapLock,
                         MMSettingKey::removeDockBackground, MMSettingKey::removeHomePageControl,
                         MMSettingKey::removeSettingsTableLine, MMSettingKey::magSafeEnable,
                         MMSettingKey::magSafeWirelessEnable, MMSettingKey::connectCallPauseVideoEnable,
                         MMSettingKey::hideAppName, MMSettingKey::closeShortcutsBanner, MMSettingKey::isCalling})
            settings.set(key, "1");
        settings.set(MMSettingKey::incomingCallUrl, "file:///var/mobile/Media/DCIM/100APPLE/IMG_0001.MOV");
        settings.set(MMSettingKey::outgoingCallUrl, "file:///var/mobile/Media/DCIM/100APPLE/IMG_0002.MOV");
        settings.set(MMSettingKey::incomingCallVolume, "1");
        settings.set(MMSettingKey::outgoingCallVolume, "0");
        settings.set(MMSettingKey::version, "1.4.3");
        settings.set("1.4.3", "1");
        for (int i = 0; settings.size() < 40; ++i) {
            g_lastKey = "COUNTER_" + std::to_string(i);
            settings.set(g_lastKey, std::to_string(i));
        }
        (void)nv::plist::writeFile(MMLocalSettingManager::kSettingsFile, settings);
        return nv::devicefs::resolve(MMLocalSettingManager::kSettingsFile).string();
    }();
    return path;
}

void BM_GetValueForKey(benchmark::State& state)
{
    settingsPath();
    auto& settings = MMLocalSettingManager::shared();
    // The last key of the file: the longest lookup.
    const std::string key = g_lastKey;
    if (settings.getValueForKey(key).empty())
        state.SkipWithError("the settings file was not written");
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.getValueForKey(key));
}
BENCHMARK(BM_GetValueForKey);

void BM_GetValueForKeyAbsent(benchmark::State& state)
{
    settingsPath();
    auto& settings = MMLocalSettingManager::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.getValueForKey("NIVORA_NOT_A_KEY"));
}
BENCHMARK(BM_GetValueForKeyAbsent);

void BM_BareStat(benchmark::State& state)
{
    const std::string& path = settingsPath();
    struct stat info;
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(path.c_str(), &info));
}
BENCHMARK(BM_BareStat);

void BM_ReadAndParseSettingsFile(benchmark::State& state)
{
    settingsPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(nv::plist::readFile(MMLocalSettingManager::kSettingsFile));
}
BENCHMARK(BM_ReadAndParseSettingsFile);

void BM_SaveValue(benchmark::State& state)
{
    settingsPath();
    const auto durability = state.range(0) ? nv::files::Durability::Durable : nv::files::Durability::Plain;
    std::int64_t count = 0;
    for (auto _ : state) {
        auto saved = nv::plist::updateFile(MMLocalSettingManager::kSettingsFile, [&](std::optional<nv::plist::Value>& content) {
            content->dictionary()->set(g_lastKey, std::to_string(++count));
            return nv::plist::Change::Write;
        }, durability);
        if (!saved)
            state.SkipWithError(saved.error().message.c_str());
    }
}
BENCHMARK(BM_SaveValue)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
