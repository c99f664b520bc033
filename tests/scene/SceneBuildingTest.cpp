/*
 * Builds stored boards into host views through the scene manager and checks when a slot is
 * rebuilt, how frames are scaled, which view each kind of item gets and what removal leaves
 * behind. A test stores a board for a slot with applyBoard, calls build with a host and compares
 * the returned text with the views, the manager's records and its players. Whether a call builds
 * depends on the refresh flag in the settings and on the host's width against the width recorded
 * for the slot. Tests that build one slot again at the same width therefore set the flag first.
 */
#include "tests/scene/SceneFixture.h"

#include "platform/media/AVPlayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIWindow.h"

namespace nv::test {
namespace {

class SceneBuildingTest : public SceneTest {
protected:
    // Returns the manager's answer as text: "success" after a build, "home 无需刷新" when the home
    // slot was left as it was, and "model 无效" for a board that cannot be used. The slot is passed
    // as text, "0" being the home screen.
    std::string build(const std::shared_ptr<UIView>& host, const char* slot = "0")
    {
        return manager->addModelViewToSuperView(host, slot);
    }
    static std::string homeFlag()
    {
        return MMLocalSettingManager::shared().getValueForKey(MMSettingKey::homeScreenNeedRefresh);
    }
};

TEST_F(SceneBuildingTest, AnUnchangedSlotIsNotRebuiltEvenForAnotherHostOfTheSameWidth)
{
    applyBoard(0, {nivora::newItem("文字", 10, 20, 100, 40)});
    auto host = hostView();
    ASSERT_EQ(build(host), "success");
    const auto boardView = host->subviews().at(0);
    EXPECT_TRUE(host->layer()->masksToBounds());

    EXPECT_EQ(build(host), "home 无需刷新");
    // The height differs but the width is the same, and the width alone is compared.
    auto otherHost = hostView(390, 500);
    EXPECT_EQ(build(otherHost), "home 无需刷新");
    EXPECT_TRUE(otherHost->subviews().empty());
    EXPECT_TRUE(otherHost->layer()->masksToBounds()) << "clipping is set on every call";
    ASSERT_EQ(manager->objects().size(), 1u);
    // The record still points to the view in the first host; the second host was clipped but given
    // no board.
    EXPECT_EQ(manager->objects()[0].boardView, boardView);
}

TEST_F(SceneBuildingTest, TheNeedsRefreshFlagForcesARebuildAndIsClearedByIt)
{
    applyBoard(0, {nivora::newItem("文字", 0, 0, 100, 40)});
    auto host = hostView();
    ASSERT_EQ(build(host), "success");
    const auto first = host->subviews().at(0);

    // Host and width are the same as before, so the flag is the one reason left for a rebuild.
    MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::homeScreenNeedRefresh));
    EXPECT_EQ(build(host), "success");
    // The build resets the flag, so one request leads to one rebuild and not to one on each later
    // call.
    EXPECT_EQ(homeFlag(), "0");
    ASSERT_EQ(host->subviews().size(), 1u) << "the previous board view is taken out";
    EXPECT_NE(host->subviews()[0], first);
}

TEST_F(SceneBuildingTest, ALandscapeHostScalesItemFramesDividingFirstAndATurnedHostIsRebuilt)
{
    // The second item's numbers come out different in every coordinate when
    // multiplied first.
    applyBoard(0, {nivora::newItem("文字", 100, 200, 300, 100), nivora::newItem("文字", 5, 7, 50, 56)});
    auto host = hostView(390, 844);
    ASSERT_EQ(build(host), "success");
    // In portrait the stored numbers are used as they are.
    EXPECT_EQ(host->subviews()[0]->subviews()[0]->frame(), CGRectMake(100, 200, 300, 100));

    host->setFrame(CGRectMake(0, 0, 844, 390));
    ASSERT_EQ(build(host), "success") << "a new width rebuilds without the flag";
    // A view reports its frame from its layer's position and size, so the expected
    // frames are read back through a view as well.
    const auto asViewFrame = [](const CGRect& frame) { return UIView::create<UIView>(frame)->frame(); };
    // Horizontal values are divided by the short side and multiplied by the long one, vertical
    // values the other way round. For the first item x becomes 100 / 390 * 844, about 216.4, and y
    // becomes 200 / 844 * 390, about 92.4.
    const double W = 844, H = 390;
    const auto& items = host->subviews()[0]->subviews();
    EXPECT_EQ(items[0]->frame(), asViewFrame(CGRectMake(100 / H * W, 200 / W * H, 300 / H * W, 100 / W * H)));
    const CGRect frame = items[1]->frame();
    EXPECT_EQ(frame, asViewFrame(CGRectMake(5 / H * W, 7 / W * H, 50 / H * W, 56 / W * H)));
    // Shows that the comparison above can tell the two orders apart. They differ by rounding
    // alone, so with other numbers both could give the same frame and the check would prove
    // nothing.
    const CGRect multipliedFirst = asViewFrame(CGRectMake(5 * W / H, 7 * H / W, 50 * W / H, 56 * H / W));
    EXPECT_NE(frame.origin.x, multipliedFirst.origin.x);
    EXPECT_NE(frame.origin.y, multipliedFirst.origin.y);
    EXPECT_NE(frame.size.width, multipliedFirst.size.width);
    EXPECT_NE(frame.size.height, multipliedFirst.size.height);
}

TEST_F(SceneBuildingTest, NumbersTypedBeyondReasonAreBuiltAndDrawnWithoutHarm)
{
    // 1e999 is too large for a double, 1e9 is finite but far beyond any screen, and nan compares
    // unequal to everything, itself included.
    for (const char* number : {"1e999", "1e9", "-1e999", "nan"}) {
        std::vector<std::shared_ptr<UIBoardItemModel>> items;
        for (const char* kind : {"文字", "图片", "视频"}) {
            auto item = nivora::newItem(kind, 0, 0, 100, 100);
            // Goes through the numeric text fields by pointer to member, so each of them gets the
            // same extreme text.
            for (auto field : {&UIBoardItemModel::x, &UIBoardItemModel::y, &UIBoardItemModel::w, &UIBoardItemModel::h,
                               &UIBoardItemModel::fontSize, &UIBoardItemModel::cornerRadius,
                               &UIBoardItemModel::borderWidth})
                (*item).*field = number;
            item->text = "很大";
            items.push_back(item);
        }
        applyBoard(0, items);
        // Each round uses a host of the same width, so from the second round on the build would be
        // skipped without the flag.
        MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::homeScreenNeedRefresh));
        auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 844, 390)); // landscape divides by the numbers too
        window->setHidden(false);
        auto host = hostView(844, 390);
        window->addSubview(host);
        ASSERT_EQ(build(host), "success") << number;
        // An extreme number must not cost an item its view: all three kinds are still there.
        EXPECT_EQ(host->subviews().at(0)->subviews().size(), 3u) << number;
        auto picture = nv::render::renderWindow(*window, 3, time.now());
        // A cairo surface keeps an error once it has met one, so a single check after drawing is
        // enough to see it.
        EXPECT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS) << number;
    }
}

TEST_F(SceneBuildingTest, TheRecordedWidthIsReadBackInSinglePrecisionAgainstTheExactWidth)
{
    applyBoard(0, {nivora::newItem("文字", 0, 0, 10, 10)});
    // 390.5 is a single-precision number: the slot is left as it is.
    auto exact = hostView(390.5, 844);
    ASSERT_EQ(build(exact), "success");
    // The record holds the width in double precision; precision is lost when it is read back for
    // the comparison.
    EXPECT_EQ(manager->objects().at(0).W, 390.5);
    EXPECT_EQ(build(exact), "home 无需刷新");

    // 390.1 is not: read back in single precision it is 390.1000061..., which never
    // equals the width, so every call rebuilds.
    auto inexact = hostView(390.1, 844);
    ASSERT_EQ(build(inexact), "success");
    EXPECT_EQ(manager->objects().at(0).W, 390.1) << "recorded as the exact width";
    EXPECT_EQ(build(inexact), "success");

    // A width that differs from the recorded one only beyond single precision is a
    // new width.
    auto whole = hostView(390, 844);
    ASSERT_EQ(build(whole), "success");
    // Single-precision numbers near 390 are about 0.00003 apart, so 390.00001 would round to 390.
    // The host's width is not rounded before the comparison, so the two still differ and the slot
    // is rebuilt.
    EXPECT_EQ(build(hostView(390.00001, 844)), "success");
}

TEST_F(SceneBuildingTest, TheBoardGoesBehindTheHostContentExceptInTheControlCenter)
{
    // Slot code -1 stores the board for all four slots built below.
    applyBoard(-1, {nivora::newItem("文字", 0, 0, 10, 10)});
    for (const char* slot : {"0", "1", "2", "3"}) {
        // Two views stand in for the host's own content. With two of them, index 1 in the control
        // center shows that the board lies between them and not simply on top.
        auto host = hostView();
        host->addSubview(UIView::create<UIView>());
        host->addSubview(UIView::create<UIView>());
        ASSERT_EQ(build(host, slot), "success") << slot;
        const size_t expected = std::string(slot) == "2" ? 1 : 0;
        EXPECT_EQ(host->subviews().at(expected)->restorationIdentifier(), std::optional<std::string>(slot)) << slot;
        // For the other slots index 1 holds one of the host's own views, so the manager's control
        // center view must be a different one.
        EXPECT_EQ(manager->getCCScreenModelView() == host->subviews().at(1), std::string(slot) == "2") << slot;
    }
}

TEST_F(SceneBuildingTest, EachItemKindGetsItsViewInOrderAndOnlyVideosGetPlayers)
{
    auto label = nivora::newItem("文字", 0, 0, 100, 40);
    label->text = "你好";
    label->textAlignment = "2";
    label->fontSize = "20";
    auto picture = nivora::newItem("图片", 0, 50, 100, 100);
    // A picture of 2 by 2 pixels with four bytes each, 16 bytes in all.
    auto pixels = UIImage::withPixels(2, 2, 8, std::vector<std::uint8_t>(16, 0xff));
    ASSERT_TRUE(pixels.ok());
    picture->imageBase64Str = UIToolManager::imageToBase64String(**pixels);
    // Placed before the video on purpose: the skipped item leaves no gap, so the fourth item's
    // view is found at index 2.
    auto unknown = nivora::newItem("贴纸", 0, 0, 10, 10);
    applyBoard(0, {label, picture, unknown, videoItem("three-seconds.mp4")});

    auto host = hostView();
    ASSERT_EQ(build(host), "success");
    const auto& views = host->subviews().at(0)->subviews();
    ASSERT_EQ(views.size(), 3u) << "an item of no known kind gets no view";
    const auto* builtLabel = dynamic_cast<UILabel*>(views[0].get());
    ASSERT_NE(builtLabel, nullptr);
    EXPECT_EQ(builtLabel->text(), "你好");
    EXPECT_EQ(builtLabel->textAlignment(), NSTextAlignment::Right);
    // Zero means no limit on the number of lines.
    EXPECT_EQ(builtLabel->numberOfLines(), 0);
    // The item's uuid is carried by the view, which ties a built view to its item.
    EXPECT_EQ(builtLabel->accessibilityIdentifier(), label->uuid);
    const auto* builtImage = dynamic_cast<UIImageView*>(views[1].get());
    ASSERT_NE(builtImage, nullptr);
    ASSERT_NE(builtImage->image(), nullptr);
    EXPECT_EQ(views[2]->layer()->sublayers().size(), 1u) << "the player layer";

    // Four items but one record, because records are made for videos alone.
    ASSERT_EQ(players(0).size(), 1u);
    EXPECT_EQ(players(0)[0].isPlaying, "1");
    EXPECT_EQ(players(0)[0].identifier, "0");
    EXPECT_TRUE(manager->homePlaying()) << "a build leaves the slot playing";
}

TEST_F(SceneBuildingTest, ImageTextsShorterThanElevenCharactersAreIgnoredAndUndecodableOnesShowAnEmptyImage)
{
    auto shortText = nivora::newItem("图片", 0, 0, 10, 10);
    shortText->imageBase64Str = "QUJDREVGRw"; // ten characters
    auto junk = nivora::newItem("图片", 0, 0, 10, 10);
    junk->imageBase64Str = "QUJDREVGR0h"; // eleven characters of bytes that are no picture
    applyBoard(0, {shortText, junk});

    auto host = hostView();
    ASSERT_EQ(build(host), "success");
    const auto& views = host->subviews().at(0)->subviews();
    // The two cases end differently: a text that is too short leaves the image null, while one
    // that fails to decode gives an image of width 0. The cast to a reference throws if the view
    // is of another type, so no separate check is needed.
    EXPECT_EQ(dynamic_cast<UIImageView&>(*views[0]).image(), nullptr);
    const auto empty = dynamic_cast<UIImageView&>(*views[1]).image();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width(), 0);
}

TEST_F(SceneBuildingTest, TheSoundFlagSetsThePlayerVolume)
{
    // The text works as a switch and not as a level: "1.0" gives full volume, but "0.5" gives
    // silence just like "0".
    applyBoard(0, {videoItem("three-seconds.mp4", "0"), videoItem("one-second.mp4", "1.0"), videoItem("three-seconds-audio.mp4", "0.5")});
    ASSERT_EQ(build(hostView()), "success");
    ASSERT_EQ(players(0).size(), 3u);
    EXPECT_EQ(players(0)[0].player->volume(), 0.0f);
    EXPECT_EQ(players(0)[1].player->volume(), 1.0f);
    EXPECT_EQ(players(0)[2].player->volume(), 0.0f);
}

TEST_F(SceneBuildingTest, AnInvalidBoardRemovesThePreviousSceneOfTheSlot)
{
    applyBoard(0, {videoItem("three-seconds.mp4")});
    auto host = hostView();
    ASSERT_EQ(build(host), "success");

    // An empty uuid marks the board as unusable.
    UIBoardModel cleared;
    cleared.uuid = "";
    UIToolManager::applyUIBoardModel(cleared, 0);
    // Host and width have not changed, so the flag makes sure the call gets as far as looking at
    // the board.
    MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::homeScreenNeedRefresh));
    EXPECT_EQ(build(host), "model 无效");
    // The old scene goes although nothing takes its place: the view, the record, the players and
    // the playing state are all cleared.
    EXPECT_TRUE(host->subviews().empty());
    EXPECT_TRUE(manager->objects().empty());
    EXPECT_TRUE(players(0).empty());
    EXPECT_FALSE(manager->homePlaying());
}

TEST_F(SceneBuildingTest, RemovingASlotWithoutASceneStillPausesItAndEmptiesItsPlayers)
{
    // The scene belongs to slot 1, so slot 0 has nothing to remove.
    applyBoard(1, {nivora::newItem("文字", 0, 0, 10, 10)});
    auto host = hostView();
    ASSERT_EQ(build(host, "1"), "success");
    const auto before = host->subviews();
    // Sets the home slot playing although it has no scene, so that the pause below has a visible
    // effect.
    manager->playHomeVideo();
    ASSERT_TRUE(manager->homePlaying());

    manager->removeModelViewWithIdentifier("0");
    EXPECT_EQ(host->subviews(), before);
    EXPECT_FALSE(manager->homePlaying()) << "the pause operation ran";
    EXPECT_TRUE(players(0).empty());
    // Slot 1 is the lock screen, and removing slot 0 must not pause it.
    EXPECT_TRUE(manager->lockPlaying());
}

TEST_F(SceneBuildingTest, WithoutAControlCenterSceneAFreshDetachedViewIsHandedOut)
{
    const auto view = manager->getCCScreenModelView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), nullptr);
    // The first view is still held here, so the second cannot reuse its address and a difference
    // proves that a new view was made.
    EXPECT_NE(view, manager->getCCScreenModelView());
}

} // namespace
} // namespace nv::test
