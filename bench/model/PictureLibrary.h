#pragma once
// A template library of picture boards, as a person's library grows: each board holds
// one picture of 1 MB (about 1.3 MB of Base64 text) and fills the screen.

#include "model/BoardFiles.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/MemoryPolicy.h"
#include "tests/support/DeviceFolder.h"

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace nv::bench {

inline constexpr size_t kPictureBytes = 1'000'000;

inline std::shared_ptr<UIBoardModel> pictureBoard(int index)
{
    static const std::string picture = [] {
        std::mt19937 random(7);
        nv::Bytes bytes(kPictureBytes);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        return nv::base64::encode(bytes, nv::base64::LineBreaks::None);
    }();
    auto item = nivora::newItem(kUIBoardItemKindImage, 0, 0, 390, 844);
    item->imageBase64Str = picture;
    return nivora::newBoard("board " + std::to_string(index), {item});
}

// A device folder holding a library of `boards` picture boards, newest first as saves
// leave them. The process uses memory as the device's applications do, which read the
// library (MemoryPolicy.h).
class Library {
public:
    explicit Library(int boards)
    {
        nv::memory::keepFreedMemoryForReuse();
        NivoraSetDeliverable(NivoraDeliverable::panel);
        nv::plist::Array entries;
        for (int i = boards - 1; i >= 0; --i)
            entries.push_back(UIToolManager::boardModelToDic(*pictureBoard(i)));
        if (!nv::plist::writeFile(nivora::boardfiles::kTemplateLibrary, entries))
            throw std::runtime_error("cannot write the template library");
        m_path = nv::devicefs::resolve(nivora::boardfiles::kTemplateLibrary).string();
    }
    const std::string& path() const { return m_path; }
    // Replaces the file by the same bytes, as another process's save would: the next
    // read finds a changed file.
    void touch() const
    {
        const auto bytes = nv::files::read(nivora::boardfiles::kTemplateLibrary).value();
        (void)nv::files::writeAtomically(nivora::boardfiles::kTemplateLibrary, bytes);
    }

private:
    nv::test::DeviceFolder m_folder;
    std::string m_path;
};

} // namespace nv::bench
