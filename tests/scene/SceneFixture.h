#pragma once
// A fresh device, a virtual clock and a scene manager of its own for each test, as
// the shell extension has it, with helpers that store boards the way the panel does.

#include "model/MMLocalSettingManager.h"
#include "model/NivoraDeliverable.h"
#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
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

    static std::shared_ptr<UIBoardItemModel> item(const char* kind, double x, double y, double w, double h)
    {
        auto item = std::make_shared<UIBoardItemModel>();
        item->name = kind;
        item->uuid = UIToolManager::getUUID();
        item->x = nv::text::fromNumber(x);
        item->y = nv::text::fromNumber(y);
        item->w = nv::text::fromNumber(w);
        item->h = nv::text::fromNumber(h);
        item->alpha = "1";
        return item;
    }

    // A board of the given items, applied to a slot code with its needs-refresh flag set.
    static std::shared_ptr<UIBoardModel> applyBoard(int slotCode, std::vector<std::shared_ptr<UIBoardItemModel>> items)
    {
        auto board = std::make_shared<UIBoardModel>();
        board->name = "board";
        board->uuid = UIToolManager::getUUID();
        board->alpha = "1.0";
        board->backgroundColorStr = "242,242,242,0.0";
        board->items = std::move(items);
        UIToolManager::applyUIBoardModel(*board, slotCode);
        return board;
    }

    // A video item of a clip installed in the device.
    std::shared_ptr<UIBoardItemModel> videoItem(const char* clip, const char* haveVolume = "1")
    {
        const std::string path = installClip(clip, std::string("/var/mobile/Media/DCIM/") + clip);
        auto video = item("视频", 0, 0, 390, 844);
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
