// Each deliverable's copy of the model reads and writes the files of its own variant,
// and a copy whose deliverable was never named refuses to run at all.

#include "model/BoardFiles.h"
#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/foundation/HomeDirectory.h"
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nivora::test::ModelTest;
using nv::plist::Dictionary;
namespace boardfiles = nivora::boardfiles;

const std::string kWeChatContainer = std::string(boardfiles::kContainersFolder) + "3D-WECHAT";
// The home folder of the process under test: a container that is not the messaging app's.
const std::string kOwnHome = std::string(boardfiles::kContainersFolder) + "9Z-OWN-HOME";
const std::string kCallSlotUUID = "33333333-3333-4333-8333-333333333333";

UIBoardModel namedBoard(std::string name, std::string uuid = "11111111-1111-4111-8111-111111111111")
{
    UIBoardModel board;
    board.name = std::move(name);
    board.uuid = std::move(uuid);
    return board;
}

class DeliverableVariant : public ModelTest {
protected:
    void emptyDevice()
    {
        for (const auto& entry : std::filesystem::directory_iterator(root()))
            std::filesystem::remove_all(entry.path());
        writePlist(kWeChatContainer + "/" + std::string(boardfiles::kContainerMetadata),
                   Dictionary{{"MCMMetadataIdentifier", "com.tencent.xin"}});
    }
    bool holdsPreviewImage(std::string_view file)
    {
        auto content = readPlist(file);
        return content && content->dictionary() && content->dictionary()->contains(MMSettingKey::homeScreenPreviewImage);
    }
    void TearDown() override
    {
        nv::setHomeDirectory("/var/mobile");
        ModelTest::TearDown();
    }
};

TEST_F(DeliverableVariant, EachVariantUsesItsOwnFiles)
{
    const std::string inWeChatContainer = kWeChatContainer + "/Documents/wxmodel";
    const std::string inOwnHome = kOwnHome + "/Documents/wxmodel";
    const std::string shared = "/var/mobile/Library/Preferences/wxmodel";
    struct Variant {
        NivoraDeliverable deliverable;
        const char* name;
        std::string weChatSlot;            // the messaging-app slot file it writes and reads
        std::string_view previewImageFile; // where "HOMESCREEN_PREVIEW_IMAGE" is kept
        bool contactFallsBackToCallSlot;
    };
    const Variant variants[] = {
        {NivoraDeliverable::shell, "shell", shared, MMLocalSettingManager::kPreviewImageFile, false},
        {NivoraDeliverable::settingsApp, "settings app", shared, MMLocalSettingManager::kPreviewImageFile, false},
        {NivoraDeliverable::chat, "chat", inOwnHome, MMLocalSettingManager::kPreviewImageFile, false},
        {NivoraDeliverable::call, "call", shared, MMLocalSettingManager::kPreviewImageFile, true},
        {NivoraDeliverable::extras, "extras", shared, MMLocalSettingManager::kSettingsFile, false},
        {NivoraDeliverable::panel, "panel", inWeChatContainer, MMLocalSettingManager::kPreviewImageFile, false},
    };
    for (const Variant& v : variants) {
        emptyDevice();
        NivoraSetDeliverable(v.deliverable);
        nv::setHomeDirectory(kOwnHome);

        UIToolManager::applyUIBoardModel(namedBoard(v.name), UIBoardSlotWeChat);
        for (const std::string& candidate : {inWeChatContainer, inOwnHome, shared})
            EXPECT_EQ(exists(candidate), candidate == v.weChatSlot) << v.name << ": " << candidate;
        EXPECT_EQ(UIToolManager::getWXModel()->name, v.name);

        MMLocalSettingManager::shared().saveValue("preview", std::string(MMSettingKey::homeScreenPreviewImage));
        for (std::string_view file : {MMLocalSettingManager::kPreviewImageFile, MMLocalSettingManager::kSettingsFile})
            EXPECT_EQ(holdsPreviewImage(file), file == v.previewImageFile) << v.name << ": " << file;
        EXPECT_EQ(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::homeScreenPreviewImage), "preview");

        UIToolManager::applyUIBoardModel(namedBoard("general", kCallSlotUUID), UIBoardSlotCall);
        UIToolManager::saveModelForContact(namedBoard("111"), true);
        const auto unknownContact = UIToolManager::getModelForContact("222", true);
        EXPECT_EQ(unknownContact->uuid, v.contactFallsBackToCallSlot ? std::optional(kCallSlotUUID) : std::nullopt)
            << v.name;
    }
}

// A fresh process for each statement (the "threadsafe" style re-runs the test binary),
// so no earlier test has named a deliverable yet; a device folder of its own, so
// nothing lands in the working folder should a statement run on.
using DeliverableVariantDeathTest = nv::test::DeviceRootTest;

TEST_F(DeliverableVariantDeathTest, AnyUseBeforeTheDeliverableIsNamedLogsOneLineAndAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* oneLine = "^[^\n]*NivoraSetDeliverable[^\n]*\n$";
    EXPECT_DEATH(NivoraCurrentDeliverable(), oneLine);
    EXPECT_DEATH(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::customType), oneLine);
    EXPECT_DEATH(MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::customType)), oneLine);
    EXPECT_DEATH(UIToolManager::getWXModel(), oneLine);
    EXPECT_DEATH(UIToolManager::applyUIBoardModel(namedBoard("all"), UIBoardSlotAll), oneLine);
    EXPECT_DEATH(UIToolManager::getModelForContact("111", true), oneLine);
}

} // namespace
