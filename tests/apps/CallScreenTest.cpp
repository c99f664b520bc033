// The call screen with the call extension in one process, on the virtual clock: the
// two call videos through a call's states, the recorded number, the suppressed
// backgrounds, the ringtone picker, and a contact's own call board.

#include "apps/call/CallScreenHooks.h"
#include "apps/call/CallVideos.h"
#include "hosts/incall/CallScreen.h"
#include "hosts/incall/PHAudioCallViewController.h"
#include "hosts/incall/TKTonePickerViewController.h"
#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/media/CMTime.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIVisualEffectView.h"
#include "tests/platform/media/TestClips.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace nv::test {
namespace {

namespace event = nv::device::control::event;
using nivora::call::callVideoState;

constexpr const char* kNumber = "+86 (138) 0013-8000";
// The digits of the number above. Calls are made with the written form and boards are saved under
// this one, so the board tests also depend on the conversion.
constexpr const char* kContact = "8613800138000";

class CallScreenWithExtension : public ::testing::Test {
protected:
    // Runs once, since the registered classes and the extension stay for the whole process. The
    // classes must be registered before objc_getClass can find the application class, and the
    // extension starts before the application reports that it has launched.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<DeviceFolder>();
        s_time = std::make_unique<VirtualTime>();
        nv::incall::registerCallScreenClasses();
        nivora::call::startCallExtension(); // as the host loads its extensions
        auto application = objc::makeAs<UIApplication>(objc_getClass("InCallService"));
        UIApplication::setSharedApplication(application);
        objc::send(application, sel::applicationDidFinishLaunching, id(application));
        const fs::path media = s_folder->root() / "var/mobile/Media";
        fs::create_directories(media);
        for (const char* clip : {"one-second.mp4", "three-seconds.mp4"})
            fs::copy_file(clipPath(clip), media / clip, fs::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite()
    {
        // Taken down in the reverse order of the setup.
        s_time.reset();
        s_folder.reset();
    }
    // Some tests also call this at the start of each table row, so it must be repeatable: it
    // selects the folder, drops the extension's video state, deletes the settings and the contact
    // boards, and moves the log mark. Removing a file that does not exist is no error.
    void SetUp() override
    {
        s_folder->select();
        NivoraSetDeliverable(NivoraDeliverable::call);
        callVideoState() = {}; // each test starts as a fresh call-screen process
        for (const char* file : {"/var/mobile/Library/Preferences/nivora", "/var/mobile/Library/Preferences/callmodels.plist",
                                 "/var/mobile/Library/Preferences/callmodel"})
            fs::remove(devicefs::resolve(file));
        m_logStart = systemLogText().size();
    }
    // Ends a call that a test left open, perhaps because it failed midway. The extra second then
    // lets any start still waiting on its half-second delay run out before the next test.
    void TearDown() override
    {
        if (nv::incall::currentCallController())
            call({"end"});
        s_time->drainBackgroundQueues();
        s_time->runFor(1s);
    }

    static void set(std::string_view key, const std::string& value)
    {
        MMLocalSettingManager::shared().saveValue(value, std::string(key));
    }
    static std::string clipUrl(const char* clip) { return std::string("file:///var/mobile/Media/") + clip; }
    // Both call videos: a three-second clip incoming, a one-second clip outgoing.
    static void setCallVideos()
    {
        set(MMSettingKey::incomingCallUrl, clipUrl("three-seconds.mp4"));
        set(MMSettingKey::outgoingCallUrl, clipUrl("one-second.mp4"));
    }
    static void call(const nv::device::control::EventArguments& arguments)
    {
        // Fails when the event is not delivered, though like any ASSERT in a helper it does not
        // stop the calling test.
        ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kCall, arguments));
    }
    static void runFor(nv::Duration duration)
    {
        s_time->drainBackgroundQueues(); // players' items load in the background
        s_time->runFor(duration);
    }
    // Just the text added since the last SetUp, so expected counts apply to one row and not to the
    // whole run.
    std::string log() const { return systemLogText().substr(m_logStart); }
    static size_t count(const std::string& text, const std::string& line)
    {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    }
    // A missing player counts as not playing, so callers need no check of their own.
    static bool playing(const std::shared_ptr<AVPlayer>& player) { return player && player->rate() == 1.0f; }
    // Needs a call in progress, because the current controller is dereferenced without a check.
    static std::shared_ptr<UIView> callView() { return nv::incall::currentCallController()->view(); }

    // A contact's own board for a direction: one video item, the whole screen.
    static void saveContactBoard(const char* contact, bool isInComming)
    {
        // Saved for one direction only, with the one-second clip; the item fills a screen of 390
        // by 844.
        auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
        video->videoUrl = clipUrl("one-second.mp4");
        UIToolManager::saveModelForContact(*nivora::newBoard(contact, {video}), isInComming);
    }
    static std::shared_ptr<UIView> boardView()
    {
        for (const auto& view : callView()->subviews())
            if (view->restorationIdentifier() == "call_boardView")
                return view;
        // Null means that the call shows no board, which some tests expect.
        return nullptr;
    }
    static bool boardPlays(const std::shared_ptr<UIView>& board)
    {
        // Expects the board's first item to be the video, with its player layer as the first
        // sublayer. An item without a sublayer makes `at` throw.
        const auto& layers = board->subviews().at(0)->layer()->sublayers();
        auto playerLayer = std::dynamic_pointer_cast<AVPlayerLayer>(layers.at(0));
        return playerLayer && playing(playerLayer->player());
    }

    static inline std::unique_ptr<DeviceFolder> s_folder;
    static inline std::unique_ptr<VirtualTime> s_time;
    size_t m_logStart = 0;
};

TEST_F(CallScreenWithExtension, EachDirectionPlaysItsVideoHalfASecondAfterTheCallBeginsAndEndingRemovesBoth)
{
    struct Row {
        const char* direction;
        bool incoming;
        const char* ending;
        const char* beginLine;
        const char* playLine;
    };
    // Each direction is paired with a different way of ending, so both endings are covered.
    const Row rows[] = {
        {"incoming", true, "hangup", "************来电话了", "************来电播放"},
        {"outgoing", false, "end", "************正在拨打电话-", "************去电播放"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        // Starts the row as a new process would, with no views, players or settings of the row
        // before.
        SetUp();
        setCallVideos();
        call({row.direction, kNumber});
        auto& state = callVideoState();
        // Copies, so the views can still be examined after the call has ended and the state has
        // let go of them. `state` is a reference and shows the live values.
        const auto incomingView = state.incomingView, outgoingView = state.outgoingView;
        ASSERT_TRUE(incomingView && outgoingView);
        const auto& subviews = callView()->subviews();
        ASSERT_GE(subviews.size(), 2u);
        EXPECT_EQ(subviews[0], outgoingView) << "both at the back, the outgoing one behind";
        EXPECT_EQ(subviews[1], incomingView);
        EXPECT_EQ(count(log(), "************viewDidLoad"), 1u);
        EXPECT_EQ(count(log(), row.beginLine), 1u);

        // Checked at 0.4 s and at 0.6 s, on either side of the half-second start. Before it
        // neither video runs and both views are visible; after it the view of the other direction
        // is hidden.
        runFor(400ms);
        EXPECT_FALSE(playing(state.incomingPlayer) || playing(state.outgoingPlayer));
        EXPECT_FALSE(incomingView->isHidden() || outgoingView->isHidden());
        runFor(200ms);
        EXPECT_EQ(playing(state.incomingPlayer), row.incoming);
        EXPECT_EQ(playing(state.outgoingPlayer), !row.incoming);
        EXPECT_EQ(incomingView->isHidden(), !row.incoming);
        EXPECT_EQ(outgoingView->isHidden(), row.incoming);
        EXPECT_EQ(count(log(), row.playLine), 1u);

        // The video loops through the did-play-to-end notification.
        const auto player = row.incoming ? state.incomingPlayer : state.outgoingPlayer;
        // The clip has already run for about 0.1 s, so this takes it to 3.6 s: past the end of the
        // three-second clip once and of the one-second clip three times.
        runFor(3500ms);
        EXPECT_TRUE(playing(player));

        call({row.ending});
        EXPECT_FALSE(playing(player));
        // Checked on the kept copies: the views have left the screen, and the line below shows
        // that the state has released them with their players.
        EXPECT_FALSE(incomingView->superview() || outgoingView->superview());
        EXPECT_FALSE(state.incomingView || state.incomingPlayer || state.outgoingView || state.outgoingPlayer);
        EXPECT_EQ(count(log(), "************（自己）挂断电话"), row.incoming ? 1u : 0u) << "state 7 logs nothing";
    }
}

TEST_F(CallScreenWithExtension, TheSameStateActsOnceAndStatesThreeAndFiveChangeNothing)
{
    setCallVideos();
    call({"incoming", kNumber});
    auto controller = nv::incall::currentCallController();
    // A repeated layout pass and a second message with state 1 are what could start things twice.
    // Both come before the delayed start is due, so a duplicate would show in the log counts.
    objc::send(controller, sel::viewDidLayoutSubviews);
    objc::send(controller, sel::setCurrentState_animated, static_cast<unsigned short>(1), true);
    runFor(1s);
    EXPECT_EQ(count(log(), "************来电话了"), 1u);
    EXPECT_EQ(count(log(), "************来电播放"), 1u);

    auto& state = callVideoState();
    for (const char* step : {"alerting", "hold"}) {
        SCOPED_TRACE(step);
        call({step});
        // Longer than the half-second delay, so a delayed reaction to the step would show as well.
        runFor(600ms);
        EXPECT_TRUE(playing(state.incomingPlayer));
        EXPECT_TRUE(state.incomingView && state.incomingView->superview());
    }
}

TEST_F(CallScreenWithExtension, ConnectingPausesBothVideosOnlyWithThePauseSwitchOn)
{
    // A switch never set, here the empty text, behaves like "0"; only "1" pauses.
    const std::pair<const char*, bool> rows[] = {{"", false}, {"0", false}, {"1", true}};
    for (const auto& [pauseSwitch, pauses] : rows) {
        SCOPED_TRACE(std::string("switch \"") + pauseSwitch + "\"");
        SetUp();
        setCallVideos();
        set(MMSettingKey::connectCallPauseVideoEnable, pauseSwitch);
        call({"outgoing", kNumber});
        runFor(600ms);
        ASSERT_TRUE(playing(callVideoState().outgoingPlayer));
        call({"connect"});
        // The one-second clip is about 0.2 s in, far from its end, so a stopped player here means
        // a pause and not a finished clip.
        runFor(100ms);
        EXPECT_EQ(playing(callVideoState().outgoingPlayer), !pauses);
        EXPECT_EQ(count(log(), "************接通电话"), 1u);
        call({"end"});
    }
}

TEST_F(CallScreenWithExtension, AVideoNeedsSevenUrlCharactersAndItsVolumeIsTheIntegerOfItsText)
{
    struct Row {
        const char* url;
        const char* volume;
        bool video;
        float playerVolume;
    };
    // Seven characters are enough for a video and six are not. The volume is text: "0" and the
    // empty text both give a silent player. Where there is no video, the expected volume is not
    // looked at.
    const Row rows[] = {
        {"file:/a", "1", true, 1.0f},   // 7 characters
        {"file:/", "1", false, 0.0f},   // 6 characters
        {"file:/a", "0", true, 0.0f},
        {"file:/a", "", true, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.url) + " volume \"" + row.volume + "\"");
        SetUp();
        set(MMSettingKey::incomingCallUrl, row.url);
        set(MMSettingKey::incomingCallVolume, row.volume);
        call({"incoming", kNumber});
        const auto& state = callVideoState();
        EXPECT_EQ(bool(state.incomingView), row.video);
        ASSERT_EQ(bool(state.incomingPlayer), row.video);
        if (row.video) {
            EXPECT_EQ(state.incomingPlayer->volume(), row.playerVolume);
        }
        // SetUp deleted the settings and this test stores just the incoming URL, so nothing may
        // appear for the other direction.
        EXPECT_FALSE(state.outgoingView || state.outgoingPlayer) << "no outgoing URL stored";
        call({"end"});
    }
}

TEST_F(CallScreenWithExtension, AStateBeforeAnyCallScreenLoadedItsViewRemovesTheVideosWithALogLine)
{
    // Made directly instead of through a call event, so no call screen has loaded its view and the
    // extension has no videos to act on.
    auto controller = objc::make<PHAudioCallViewController>(); // its view never loaded
    // State 4 would otherwise count as the connection. Here it must take the closing path, which
    // the two log counts tell apart.
    objc::send(controller, sel::setCurrentState_animated, static_cast<unsigned short>(4), true);
    EXPECT_EQ(count(log(), "************关闭"), 1u);
    EXPECT_EQ(count(log(), "************接通电话"), 0u);
    // Asked without touching view(), which in UIKit would load the view and spoil the check.
    EXPECT_FALSE(controller->isViewLoaded());
}

TEST_F(CallScreenWithExtension, EveryFormOfANumberIsStoredAsItsDigits)
{
    // With and without the plus sign, spaces, brackets and hyphens; each spelling must end up as
    // the same digits.
    for (const char* number : {kNumber, "8613800138000", "+8613800138000", "86-138-0013-8000"}) {
        SCOPED_TRACE(number);
        call({"incoming", number});
        EXPECT_EQ(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::phoneNumber), kContact);
        call({"end"});
    }
}

TEST_F(CallScreenWithExtension, TheCallScreensOwnPictureAndBlurAreSuppressed)
{
    call({"incoming", kNumber});
    int imageViews = 0, effectViews = 0;
    for (const auto& view : callView()->subviews()) {
        if (auto image = std::dynamic_pointer_cast<UIImageView>(view)) {
            ++imageViews;
            EXPECT_FALSE(image->image()) << "the host's backdrop picture is never made";
        }
        if (auto blur = std::dynamic_pointer_cast<UIVisualEffectView>(view)) {
            ++effectViews;
            EXPECT_FALSE(blur->effect());
        }
    }
    // The counts show that the checks in the loop really ran: the picture view and the blur view
    // are still there, but empty.
    EXPECT_EQ(imageViews, 1);
    EXPECT_EQ(effectViews, 1);
}

TEST_F(CallScreenWithExtension, TheRingtonePickerAlwaysOffersNone)
{
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kRingtonePicker, {}));
    auto picker = nv::incall::tonePicker();
    ASSERT_TRUE(picker && !picker->rowTitles().empty());
    // The event carries no arguments, so the row comes from the extension and not from a request.
    EXPECT_EQ(picker->rowTitles().front(), "无") << "the host asked for no none row";
}

TEST_F(CallScreenWithExtension, ADelayedStartWhoseCallScreenWentDoesNothingAndNoCallScreenIsKeptAlive)
{
    setCallVideos();
    call({"incoming", kNumber});
    // A weak pointer, since a strong one in the test would itself keep the call screen alive and
    // make the check below meaningless.
    std::weak_ptr<PHAudioCallViewController> controller = nv::incall::currentCallController();
    runFor(200ms);
    call({"end"});
    EXPECT_TRUE(controller.expired()) << "nothing the extension keeps holds the ended call's screen";

    // A new call within the first call's half second: only its own start runs.
    call({"outgoing", kNumber});
    runFor(350ms); // the first call's start is due now, the second's not yet
    // At 200 + 350 = 550 ms the first call's start has come and must have done nothing: no
    // incoming line in the log, and the incoming view not yet hidden by the second call's start.
    // The next 200 ms lead to 750 ms, past the second start.
    EXPECT_FALSE(playing(callVideoState().outgoingPlayer));
    EXPECT_FALSE(callVideoState().incomingView->isHidden());
    EXPECT_EQ(count(log(), "************来电播放"), 0u);
    runFor(200ms);
    EXPECT_TRUE(playing(callVideoState().outgoingPlayer));
}

TEST_F(CallScreenWithExtension, AContactsBoardIsShownInPlaceOfTheSingleVideoOfItsDirection)
{
    setCallVideos();
    // Saved for incoming calls only, which the first row of the table below relies on.
    saveContactBoard(kContact, true);
    // A general call board, which the manager's lookup would fall back to.
    UIToolManager::applyUIBoardModel(*nivora::newBoard("来电", {nivora::newItem(kUIBoardItemKindText, 0, 0, 10, 10)}),
                                     UIBoardSlotCall);

    call({"incoming", kNumber});
    auto board = boardView();
    ASSERT_TRUE(board);
    // Index 0 is the backmost view.
    EXPECT_EQ(callView()->subviews().at(0), board) << "behind the call screen's interface and its videos";
    // Already hidden when the call begins, before the half second is over, so the single video
    // never covers the board.
    EXPECT_TRUE(callVideoState().incomingView->isHidden());
    runFor(600ms);
    EXPECT_TRUE(boardPlays(board));
    EXPECT_FALSE(playing(callVideoState().incomingPlayer));
    EXPECT_TRUE(callVideoState().outgoingView->isHidden());
    // Twice the length of the board's one-second clip, so it must have started over to be still
    // running.
    runFor(2s);
    EXPECT_TRUE(boardPlays(board)) << "the board's video loops";

    call({"connect"});
    EXPECT_TRUE(boardPlays(board)) << "the pause switch is off";
    call({"hangup"});
    // The test's own pointer keeps the board alive; it must merely be gone from the screen.
    EXPECT_FALSE(board->superview());

    struct Row {
        const char* what;
        std::vector<std::string> call;
    };
    const Row noBoard[] = {
        {"the same contact calling out, with no outgoing board", {"outgoing", kNumber}},
        {"another number", {"incoming", "10086"}},
    };
    for (const Row& row : noBoard) {
        SCOPED_TRACE(row.what);
        call(row.call);
        // The general board stored above would be found by the manager's own lookup, so its
        // absence shows that the call screen asks for a board of this contact and direction first.
        EXPECT_FALSE(boardView()) << "no board, not even the general call board";
        runFor(600ms);
        // With no board, the single video of the call's direction takes over after its usual
        // delay.
        EXPECT_TRUE(playing(callVideoState().incomingPlayer) || playing(callVideoState().outgoingPlayer));
        call({"end"});
    }
}

TEST_F(CallScreenWithExtension, ConnectingPausesTheBoardWithThePauseSwitchAndASecondCallBuildsItAgain)
{
    // False stands for outgoing, the direction of both calls here.
    saveContactBoard(kContact, false);
    set(MMSettingKey::connectCallPauseVideoEnable, "1");
    call({"outgoing", kNumber});
    const auto first = boardView();
    ASSERT_TRUE(first);
    runFor(600ms);
    call({"connect"});
    // Checked right after the connection with no time passed, so the pause is immediate.
    EXPECT_FALSE(boardPlays(first));
    call({"end"});

    call({"outgoing", kNumber});
    const auto second = boardView();
    // Both call screens have the same size, and the manager skips a build when the size is
    // unchanged. A board here means that the first scene was cleared when its call ended.
    ASSERT_TRUE(second) << "the scene of the first call does not stand in for the second";
    // `first` still holds the old view, so the new one cannot have the same address by chance.
    EXPECT_NE(second, first);
    runFor(600ms);
    EXPECT_TRUE(boardPlays(second));
}

} // namespace
} // namespace nv::test
