#pragma once
// A fresh device, a virtual clock and a scene manager of its own for each test, as
// the shell extension has it, with helpers that store boards the way the panel does.

#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/ui/UIView.h"
#include "scene/OrloModelManager.h"
#include "tests/platform/media/MediaFixture.h"

#include <memory>
#include <string>

namespace nv::test {

class SceneTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        NivoraSetDeliverable(NivoraDeliverable::shell);
        manager = OrloModelManager::create();
    }
    void TearDown() override
    {
        manager.reset();
        MediaTest::TearDown();
    }

    // A board of the given items, applied to a slot code.
    static std::shared_ptr<UIBoardModel> applyBoard(int slotCode, std::vector<std::shared_ptr<UIBoardItemModel>> items)
    {
        auto board = nivora::newBoard("board", std::move(items));
        UIToolManager::applyUIBoardModel(*board, slotCode);
        return board;
    }

    // A video item of a clip installed in the device.
    std::shared_ptr<UIBoardItemModel> videoItem(const char* clip, const char* haveVolume = "1")
    {
        const std::string path = installClip(clip, std::string("/var/mobile/Media/DCIM/") + clip);
        auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
        video->videoUrl = "file://" + path;
        video->haveVolume = haveVolume;
        return video;
    }

    static std::shared_ptr<UIView> hostView(double width = 390, double height = 844)
    {
        return UIView::create<UIView>(CGRectMake(0, 0, width, height));
    }

    // Lets the players' items load (probed in the background) and become ready.
    void loadPlayers()
    {
        time.drainBackgroundQueues();
        time.runUntilIdle();
    }

    const std::vector<OrloModelManager::PlayerRecord>& players(int slot) const { return *manager->players()[slot]; }

    std::shared_ptr<OrloModelManager> manager;
};

} // namespace nv::test
