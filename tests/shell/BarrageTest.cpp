// The barrage overlay on the virtual clock: a tick every 10 ms from 1 s after
// creation, one point a tick, a new line only where a track has more than 50 points
// free at its right end.

#include "tests/shell/ShellExtensionFixture.h"

#include "platform/notify/NSNotificationCenter.h"
#include "shell/MMBarrage.h"
#include "shell/MMBarrageItem.h"
#include "shell/MMBarrageModel.h"

namespace nv::test {
namespace {

constexpr CGFloat kWidth = 390;
constexpr CGFloat kHeight = 200;

class Barrage : public ::testing::Test {
protected:
    // The overlay's first tick is counted from its creation here, so a test that calls this again
    // also starts a new one-second wait.
    void SetUp() override { overlay = UIView::create<MMBarrage>(CGRectMake(0, 0, kWidth, kHeight)); }
    void TearDown() override { overlay.reset(); }

    static VirtualTime& time() { return ShellExtension::time(); }
    // Only moves the clock, by 10 ms for each tick asked for; the overlay does its work as the
    // time passes.
    static void ticks(int count) { time().runFor(std::chrono::milliseconds(10) * count); }
    // Up to the first tick, 1 s after the overlay was made.
    static void untilFirstTick() { time().runFor(std::chrono::seconds(1)); }

    std::shared_ptr<MMBarrageModel> add(const std::string& text)
    {
        auto message = objc::make<MMBarrageModel>();
        message->message = text;
        overlay->addBarrage(message);
        return message;
    }

    // Lines are indexed in the order they entered, whatever their track. A message still waiting
    // has no item yet, so check handleIndex before asking for one.
    std::shared_ptr<MMBarrageItem> item(size_t index) const { return overlay->totalItemsArray().at(index); }
    static CGFloat right(const std::shared_ptr<MMBarrageItem>& view) { return CGRectGetMaxX(view->frame()); }

    // Declared before the overlay, so it is destroyed after it.
    DeviceFolder folder; // for the overlay's log lines
    std::shared_ptr<MMBarrage> overlay;
};

TEST_F(Barrage, WithoutATrackCountNothingEverShows)
{
    add("没有轨道");
    // Long enough for the first tick at 1 s and about 200 more, so the empty view is not just a
    // matter of waiting.
    time().runFor(std::chrono::seconds(3));
    EXPECT_TRUE(overlay->subviews().empty());
    EXPECT_EQ(overlay->handleIndex(), 0);
    EXPECT_FALSE(overlay->isSuspend()) << "the message waits; the overlay keeps ticking";
}

TEST_F(Barrage, ATrackCountBelowOneGivesOneTrackAsTallAsTheView)
{
    for (long count : {0L, -3L}) {
        SCOPED_TRACE(count);
        // Replaces the overlay by hand for each count. A second setTrackCount on the same overlay
        // would append tracks, and its one-second wait would already be over in the second round.
        SetUp();
        overlay->setTrackCount(count);
        EXPECT_EQ(overlay->trackCount(), 1);
        EXPECT_DOUBLE_EQ(overlay->lineH(), kHeight);
        add("一条");
        untilFirstTick();
        ASSERT_EQ(overlay->subviews().size(), 1u);
        EXPECT_EQ(item(0)->frame().origin.y, 0);
        EXPECT_EQ(item(0)->frame().size.height, kHeight);
    }
}

TEST_F(Barrage, TheFirstLineEntersAtTheFirstTickAndTheSecondOnceMoreThan50PointsAreFree)
{
    overlay->setTrackCount(1);
    add("第一条弹幕");
    add("第二条");
    // One tick short of the first, which falls at 1000 ms.
    time().runFor(std::chrono::milliseconds(990));
    EXPECT_TRUE(overlay->subviews().empty()) << "nothing before the first tick";
    ticks(1);
    ASSERT_EQ(overlay->handleIndex(), 1);
    EXPECT_EQ(item(0)->frame().origin.x, kWidth) << "enters just outside the right edge";
    EXPECT_EQ(item(0)->frame().size.width, overlay->fitWidth("第一条弹幕"));

    int waited = 0;
    // The limit of 1000 ticks turns a second line that never enters into a failed assertion below
    // instead of an endless loop.
    while (overlay->handleIndex() < 2 && waited < 1000) {
        ticks(1);
        ++waited;
    }
    ASSERT_EQ(overlay->handleIndex(), 2);
    const CGFloat room = kWidth - right(item(0));
    EXPECT_GT(room, 50);
    EXPECT_LE(room, 51) << "the first tick with room enough";
    EXPECT_EQ(item(1)->barrageModel()->track, 0);
}

TEST_F(Barrage, ATickThatLetsALineInEndsThereAndALeavingLineStopsTheRestOfItsTrack)
{
    overlay->setTrackCount(2);
    add("一");
    add("二");
    add("三");
    untilFirstTick(); // "一" enters track 0
    ticks(1);         // track 0 moves, has no room; "二" enters track 1 and the tick ends
    ASSERT_EQ(overlay->handleIndex(), 2);
    EXPECT_EQ(item(1)->barrageModel()->track, 1);
    EXPECT_EQ(item(1)->frame().origin.y, kHeight / 2);
    EXPECT_EQ(item(0)->frame().origin.x, kWidth - 1);
    EXPECT_EQ(item(1)->frame().origin.x, kWidth) << "not moved in the tick it entered";
    ticks(1);
    EXPECT_EQ(item(0)->frame().origin.x, kWidth - 2);
    EXPECT_EQ(item(1)->frame().origin.x, kWidth - 1);
    EXPECT_EQ(overlay->handleIndex(), 2) << "\"三\" waits for room";

    // "三" enters track 0 at the first tick with room there; track 1 does not move in
    // that tick.
    CGFloat trackOne = item(1)->frame().origin.x;
    while (overlay->handleIndex() < 3) {
        // Read before each tick, so after the loop it holds the position from just before the tick
        // that let "三" in.
        trackOne = item(1)->frame().origin.x;
        ticks(1);
    }
    ASSERT_EQ(item(2)->barrageModel()->track, 0);
    EXPECT_EQ(item(1)->frame().origin.x, trackOne);

    // A line about to leave: it goes, and the line behind it on its track stays put.
    item(0)->setFrame(CGRectMake(-item(0)->frame().size.width, 0, item(0)->frame().size.width, kHeight / 2));
    const CGFloat behind = item(2)->frame().origin.x;
    const CGFloat otherTrack = item(1)->frame().origin.x;
    // No message is waiting now, so no entry ends this tick early and it goes on to track 1 after
    // removing the line from track 0.
    ticks(1);
    EXPECT_FALSE(item(0)->superview());
    EXPECT_EQ(overlay->showItemsArray()[0].size(), 1u);
    EXPECT_EQ(item(2)->frame().origin.x, behind);
    EXPECT_EQ(item(1)->frame().origin.x, otherTrack - 1) << "the other track moves";
}

TEST_F(Barrage, OnceEveryLineHasLeftTheOverlayPausesAndANewMessageResumesIt)
{
    untilFirstTick();
    EXPECT_TRUE(overlay->isSuspend()) << "an overlay without messages pauses at its first tick";
    overlay->setTrackCount(1);
    add("短");
    // Resuming and entering are checked a tick apart: after this one the overlay runs again, and
    // by the next the line has entered.
    ticks(1);
    EXPECT_FALSE(overlay->isSuspend());
    ticks(1);
    ASSERT_EQ(overlay->handleIndex(), 1);
    // At one point a tick, the line needs the view's width plus its own to cross. The cast drops a
    // fraction, so a 30.5-point line gives 420 + 3 ticks; the extra three cover that fraction, the
    // line's removal and the pause.
    const int across = static_cast<int>(kWidth + item(0)->frame().size.width) + 3;
    ticks(across);
    EXPECT_TRUE(overlay->subviews().empty());
    EXPECT_TRUE(overlay->isSuspend());
    EXPECT_NE(systemLogText().find("弹幕显示完毕"), std::string::npos);

    add("再来");
    ticks(1);
    EXPECT_FALSE(overlay->isSuspend());
    ticks(1);
    EXPECT_EQ(overlay->subviews().size(), 1u);
    // Messages stay in this array after their lines have left, so the first one still counts.
    EXPECT_EQ(overlay->totalBarragesArray().size(), 2u);
    // add() sets only the text, so the ID was not supplied by the test.
    EXPECT_EQ(overlay->totalBarragesArray()[1]->ID.size(), 36u);
}

TEST_F(Barrage, ASecondTrackCountAppendsTracks)
{
    overlay->setTrackCount(2);
    overlay->setTrackCount(3);
    EXPECT_EQ(overlay->trackCount(), 3);
    // The two lists of the first call stay and three are added, while the track count and line
    // height follow the last call alone.
    EXPECT_EQ(overlay->showItemsArray().size(), 5u);
    EXPECT_DOUBLE_EQ(overlay->lineH(), kHeight / 3);
}

TEST_F(Barrage, ANewFrameRescalesTheTracksAndTheLinesAcrossIt)
{
    overlay->setTrackCount(2);
    add("一");
    add("二");
    untilFirstTick();
    // The first tick lets "二" in at x = 390 and the next 100 bring it to 290.
    ticks(1 + 100); // "二" on track 1, both moved on
    const CGRect second = item(1)->frame();
    ASSERT_EQ(item(1)->barrageModel()->track, 1);
    overlay->frameDidChange(overlay->frame(), CGRectMake(0, 0, kWidth * 2, 300));
    EXPECT_EQ(overlay->frame().size.width, kWidth * 2);
    EXPECT_DOUBLE_EQ(overlay->lineH(), 150);
    // The position keeps its share of the width: 290 of 390 becomes 580 of 780. The line's own
    // width stays as it was, while its top and height follow the new 150-point track.
    EXPECT_DOUBLE_EQ(item(1)->frame().origin.x, second.origin.x / kWidth * kWidth * 2);
    EXPECT_DOUBLE_EQ(item(1)->frame().origin.y, 150);
    EXPECT_EQ(item(1)->frame().size.width, second.size.width);
    EXPECT_DOUBLE_EQ(item(1)->frame().size.height, 150);
}

TEST_F(Barrage, SettingTheOpacityPostsWhetherTheOverlayShows)
{
    std::vector<std::string> posted;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForName(
        std::string(kLiveBarrageButtonStatusChange), nullptr, nullptr,
        [&](const std::shared_ptr<NSNotification>& notification) { posted.push_back(objc::description(notification->object())); });
    // Every call posts, even when the answer stays the same: 0.4 and 1.0 both give "1". Anything
    // above zero here counts as showing.
    for (double alpha : {0.0, 0.4, 1.0, 0.0})
        overlay->setAlpha(alpha);
    // The block holds a reference to the local vector, so it must be gone from the shared center
    // before the test returns.
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    EXPECT_EQ(posted, (std::vector<std::string>{"0", "1", "1", "0"}));
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.0);
}

} // namespace
} // namespace nv::test
