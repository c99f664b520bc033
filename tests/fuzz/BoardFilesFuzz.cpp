// The board files of a device holding any bytes: the template library, a slot file
// and the per-contact call boards, each read the way the extensions and the panel
// read them. The first input byte picks the file and the deliverable that reads it
// (the call screen's reader falls back to the general call board); the rest is the
// file's content.

#include "model/BoardFiles.h"
#include "model/NivoraDeliverable.h"
#include "model/ScreenSlots.h"
#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/DeviceFolder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Replaced by rename, as the system writes its files, so that a reader that caches
// by file identity sees each input as a new file.
void replaceFile(std::string_view devicePath, const std::uint8_t* data, std::size_t size)
{
    const auto target = nv::devicefs::resolve(devicePath);
    std::filesystem::create_directories(target.parent_path());
    auto temporary = target;
    temporary += ".fuzz";
    std::ofstream(temporary, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::filesystem::rename(temporary, target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const nv::test::DeviceFolder device;
    if (size == 0)
        return 0;
    static constexpr NivoraDeliverable kReaders[] = {NivoraDeliverable::shell, NivoraDeliverable::panel,
                                                     NivoraDeliverable::call, NivoraDeliverable::chat};
    NivoraSetDeliverable(kReaders[(data[0] / 3) % std::size(kReaders)]);
    const std::uint8_t pick = data[0] % 3;
    ++data;
    --size;
    if (pick == 0) {
        replaceFile(nivora::boardfiles::kTemplateLibrary, data, size);
        for (const auto& board : UIToolManager::getUIBoardModels())
            UIToolManager::boardModelToDic(*board);
    } else if (pick == 1) {
        replaceFile(nivora::screenSlot(UIBoardSlotHome).boardFile, data, size);
        UIToolManager::getHomeModel();
    } else {
        replaceFile(nivora::boardfiles::kContactBoards, data, size);
        for (bool incoming : {true, false})
            UIToolManager::getModelForContact("8613800138000", incoming);
    }
    return 0;
}
