#pragma once
// A fresh device folder and a virtual clock for a benchmark, in the shell extension's
// variant of the model, with boards stored the way the panel stores them.

#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/support/VirtualTime.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace nv::bench {

class BenchDevice {
public:
    BenchDevice()
        : m_root(std::filesystem::temp_directory_path() / ("nivora-scene-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        devicefs::setRoot(m_root);
        NivoraSetDeliverable(NivoraDeliverable::shell);
    }
    ~BenchDevice()
    {
        time.drainBackgroundQueues();
        std::filesystem::remove_all(m_root);
    }

    // Copies a file into the device and returns its "file://" URL.
    std::string install(const std::filesystem::path& file, const std::string& devicePath)
    {
        const auto target = devicefs::resolve(devicePath);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
        return "file://" + devicePath;
    }

    // An item with rounded, bordered corners, so a build sets every layer property.
    static std::shared_ptr<UIBoardItemModel> item(std::string_view kind, double x, double y, double w, double h)
    {
        auto item = nivora::newItem(kind, x, y, w, h);
        item->cornerRadius = "8";
        item->borderWidth = "1";
        return item;
    }

    static void apply(long slotCode, std::vector<std::shared_ptr<UIBoardItemModel>> items)
    {
        UIToolManager::applyUIBoardModel(*nivora::newBoard("bench", std::move(items)), slotCode);
    }

    test::VirtualTime time;

private:
    std::filesystem::path m_root;
};

inline std::filesystem::path fixtureClip(const char* name)
{
    const char* source = std::getenv("NIVORA_SOURCE_DIR");
    return std::filesystem::path(source ? source : NIVORA_SOURCE_DIR_DEFAULT) / "tests" / "media-fixtures" / name;
}

} // namespace nv::bench
