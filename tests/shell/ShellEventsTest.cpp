// The shell extension's answers to the shell's events, with the shell's classes and
// the extension in one process.

#include "tests/shell/ShellExtensionFixture.h"

#include "hosts/springboard/ControlCenter.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellSelectors.h"
#include "model/MMLocalSettingManager.h"
#include "model/MMNotificationCenter.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "scene/OrloModelManager.h"
#include "shell/ShellEvents.h"
#include "shell/ShellNames.h"
#include "shell/ShellState.h"

#include <atomic>
#include <functional>
#include <thread>

namespace nv::test {
namespace {

namespace event = nv::device::control::event;
using nivora::shell::shellState;

// The question goes through message dispatch, so an installed replacement of the method runs with
// it. That makes asking an event in its own right: tests call this to trigger the extension as
// well as to read the answer.
bool askShowingHomescreen()
{
    return objc::send(nv::shell::shell().application, sel::isShowingHomescreen);
}

// Position 0 is the rearmost subview. A null view, a view with no superview and a view its
// superview doesn't list give -1, so comparing with 0 or 1 also proves that the view is attached.
long indexInSuperview(const std::shared_ptr<UIView>& view)
{
    const auto superview = view ? view->superview() : nullptr;
    if (!superview)
        return -1;
    const auto& siblings = superview->subviews();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == view)
            return static_cast<long>(i);
    return -1;
}

TEST_F(ShellExtension, LaunchInstallsEveryReplacementAndObservesTheFourNamesInOrder)
{
    // The count is what the install routine returned during suite setup, so adding or removing a
    // replacement means changing this number.
    EXPECT_EQ(installedHooks(), 13);
    auto registry = nv::plist::readFile(MMNotificationCenter::kRegistryPath);
    ASSERT_TRUE(registry && registry->array());
    std::vector<std::string> observed;
    // Reads the registry file, not the notification center object, so the test covers what was
    // written out. Joining name and selector in one string makes a failure print the pair, and
    // comparing whole vectors also catches a wrong order or an extra entry.
    for (const auto& entry : *registry->array())
        observed.push_back(*entry.dictionary()->find("aName")->string() + " -> "
                           + *entry.dictionary()->find("aSelector")->string());
    const std::vector<std::string> expected = {
        "com.dexmoor.cleanfeed.wallpapervideo.prefschanged -> receivedDYSetHomeScreenWallpaper",
        "noti_refreshLockScreen -> refreshLockScreen",
        "noti_beginCalling -> beginCalling",
        "noti_endCalling -> endCalling",
    };
    EXPECT_EQ(observed, expected);
    EXPECT_TRUE(shellState().screenOn);
}

TEST_F(ShellExtension, TheLockScreenShowsItsBoardAndUnlockingShowsTheHomeBoardBehindTheIcons)
{
    const auto lockBoard = boardView("1");
    ASSERT_TRUE(lockBoard);
    EXPECT_EQ(sceneHost("1"), nv::shell::shell().lockScreen->view());
    // Index 0 puts the board behind the lock screen's other subviews, where it can't cover them.
    EXPECT_EQ(indexInSuperview(lockBoard), 0);
    EXPECT_TRUE(manager().lockPlaying());
    EXPECT_FALSE(manager().homePlaying());

    event(event::kUnlock);
    EXPECT_FALSE(manager().lockPlaying());
    EXPECT_TRUE(manager().homePlaying());
    EXPECT_EQ(sceneHost("0"), nv::shell::shell().homeScreen->view());
    EXPECT_EQ(indexInSuperview(boardView("0")), 0);
    // Without a second subview, index 0 would prove nothing: a lone board is at 0 wherever it was
    // inserted. This makes sure there is something in front of it.
    EXPECT_GT(nv::shell::shell().homeScreen->view()->subviews().size(), 1u);

    event(event::kApplicationOpened, {"com.apple.Preferences"});
    EXPECT_FALSE(manager().homePlaying());
    event(event::kHome);
    EXPECT_TRUE(manager().homePlaying());
}

TEST_F(ShellExtension, RepeatedHomeScreenAnswersCauseNoCallsAfterTheFirstChange)
{
    event(event::kUnlock);
    ASSERT_TRUE(manager().homePlaying());
    // Something else pauses the home video; the same answer again must not replay
    // it, nor rebuild the scene.
    manager().pauseHomeVideo();
    // Keeps the pointer, since a rebuilt scene would have a different board view. With the refresh
    // setting at "1", an answer wrongly taken for a change would have a reason to rebuild, so the
    // comparison below can really fail.
    const auto board = boardView("0");
    setting(MMSettingKey::homeScreenNeedRefresh, "1");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(askShowingHomescreen());
    EXPECT_FALSE(manager().homePlaying());
    EXPECT_EQ(boardView("0"), board);
    // Settings outlast a test, and SetUp resets just the master switch and the call flag, so this
    // one has to be put back here.
    setting(MMSettingKey::homeScreenNeedRefresh, "0");
}

TEST_F(ShellExtension, TheScreenGoingOffPausesEverythingFromTheMainThread)
{
    ASSERT_TRUE(manager().lockPlaying());
    event(event::kLock); // already locked: the screen goes off
    EXPECT_FALSE(shellState().screenOn);
    EXPECT_FALSE(manager().lockPlaying());
    EXPECT_FALSE(manager().timerCanRun());
    event(event::kWake);
    EXPECT_TRUE(shellState().screenOn);
    EXPECT_TRUE(manager().lockPlaying());
}

TEST_F(ShellExtension, TheScreenHandlerRunsWholeOnTheMainThreadAfterTheShellsQueueMethod)
{
    // Wraps the extension's hook: what the screen-on flag holds when the hooked
    // method returns on the shell's queue.
    struct Seen {
        bool onMainThread = true;
        bool screenOnAtReturn = false;
    };
    // The replacement is a lambda without captures, as it has to serve as a plain function, so
    // what it records and the implementation it calls on to must have static storage.
    static Seen seen;
    static objc::IMP extensionHook;
    // Being a static initializer, the hook is installed once per process. A second installation
    // would store this wrapper as its own next implementation and recurse without end. It stays in
    // place for later tests, where it still passes the call on.
    static const bool wrapped = MSHookMessageEx(
        objc_getClass("SBScreenTimeTrackingController"), sel::_queue_setScreenOn_withContext,
        [](objc::Object* self, SEL, bool on, id context) {
            // The main queue is held until the flag was read, so whatever the
            // extension posts there runs after the read, however the threads go.
            auto released = std::make_shared<std::atomic<bool>>(false);
            // The block and the wrapper share ownership of the flag, so it lives until the later
            // of the two is done with it.
            dispatch_async(dispatch_get_main_queue(), [released] {
                while (!released->load())
                    std::this_thread::yield();
            });
            objc::call(extensionHook, self, sel::_queue_setScreenOn_withContext, on, context);
            // The read has to come before the release below. The other way round, the main queue
            // could run the extension's handler first and the flag would already show the new
            // state.
            seen = {nv::isMainThread(), shellState().screenOn};
            released->store(true);
        },
        &extensionHook);
    ASSERT_TRUE(wrapped);

    // SetUp leaves the screen on, so the flag is true before this event. It is still true when the
    // hooked method returns and false once the main queue has run; waking gives the mirror image,
    // false at return and true afterwards.
    event(event::kLock);
    EXPECT_FALSE(seen.onMainThread) << "the shell calls it on its own queue";
    EXPECT_TRUE(seen.screenOnAtReturn) << "the handler had not run there";
    EXPECT_FALSE(shellState().screenOn) << "it ran on the main thread afterwards";
    event(event::kWake);
    EXPECT_FALSE(seen.screenOnAtReturn);
    EXPECT_TRUE(shellState().screenOn);
}

// One round of the refresh test: the lock view's orientation, the text saved as the refresh
// setting, and whether a new board view is expected.
struct RefreshCase {
    const char* name;
    bool landscape;
    const char* needsRefresh;
    bool rebuilt;
};

TEST_F(ShellExtension, TheLockScreenIsBuiltAgainAfterTheScreenWentOffWhenLandscapeOrChanged)
{
    const RefreshCase cases[] = {
        {"portrait, unchanged", false, "0", false},
        {"landscape", true, "0", true},
        {"board changed", false, "1", true},
    };
    const auto lockView = nv::shell::shell().lockScreen->view();
    // Taken before the first case, because the landscape case swaps the sides and the checks at
    // the end of each round compare with the original size.
    const CGRect portrait = lockView->frame();
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.landscape) { // a rotation: the lock screen is laid out wider than tall
            lockView->setFrame(CGRectMake(0, 0, portrait.size.height, portrait.size.width));
            // Marking the view first is needed, since layoutIfNeeded does nothing for a view with
            // no layout pending. The pass then runs at once, so the hooked layout has seen the
            // wide frame before the screen goes off.
            lockView->setNeedsLayout();
            lockView->layoutIfNeeded();
            ASSERT_EQ(sceneHost("1"), lockView);
        }
        setting(MMSettingKey::lockScreenNeedRefresh, c.needsRefresh);
        // Read after the rotation, so a board replaced by the layout pass itself would not be
        // counted as the refresh's work.
        const auto before = boardView("1");
        ASSERT_TRUE(before);
        event(event::kLock);
        deliverNotifications(); // the refresh runs on the shell's own notification
        // Since the lock event the clock has moved 0.01 s in event(), 0.01 s in
        // deliverNotifications() and 0.1 s here, 0.12 s in all. The next settle brings it to 0.27
        // s, so the 0.2 s delay ends between the two checks.
        settle(0.1);
        EXPECT_EQ(boardView("1"), before) << "nothing before 0.2 s";
        settle(0.15);
        EXPECT_EQ(boardView("1") != before, c.rebuilt);
        // Nothing in the test turns the view back, so in the landscape case the portrait size must
        // have been restored by the code under test. The next round starts from that size.
        EXPECT_EQ(lockView->frame().size.width, portrait.size.width);
        EXPECT_EQ(lockView->frame().size.height, portrait.size.height);
        EXPECT_FALSE(manager().lockPlaying()) << "the screen is off: the rebuilt scene is paused";
        EXPECT_FALSE(manager().timerCanRun());
        event(event::kWake);
    }
}

TEST_F(ShellExtension, TheControlCenterOverTheHomeScreenShowsItsBoardAndPausesTheHomeVideoUntilItCloses)
{
    event(event::kUnlock);
    ASSERT_TRUE(manager().homePlaying());
    event(event::kControlCenter, {"open"});
    const auto board = boardView("2");
    ASSERT_TRUE(board);
    // The board sits between the dimmed background at 0 and the scroll view at 2, so it covers the
    // first and leaves the controls in front.
    EXPECT_EQ(indexInSuperview(board), 1) << "above the dimmed background";
    EXPECT_NE(objc::description(board->superview()->subviews().at(2)).find("CCUIScrollView"), std::string::npos);
    EXPECT_EQ(shellState().controlCenterView, board->superview());
    EXPECT_TRUE(manager().controlCenterPlaying());
    EXPECT_FALSE(manager().homePlaying());
    EXPECT_DOUBLE_EQ(board->alpha(), 1.0);

    event(event::kControlCenter, {"close"});
    EXPECT_FALSE(manager().controlCenterPlaying());
    EXPECT_TRUE(manager().homePlaying());
    // Closing hides the board through its alpha and leaves the scene in place, which is why the
    // next opening can show the same view object again.
    EXPECT_DOUBLE_EQ(board->alpha(), 0.0);

    event(event::kControlCenter, {"open"});
    EXPECT_EQ(boardView("2"), board) << "the second presentation reuses the scene";
    EXPECT_DOUBLE_EQ(board->alpha(), 1.0);
}

// A tree described by nesting: "S" is a control-center scroll view, "V" a plain view.
struct Node {
    bool scrollView;
    std::vector<Node> children;
};

// Builds the tree depth first and notes the parent of each scroll view. A parent with two scroll
// children is noted twice, which does no harm because the list serves only for lookups.
std::shared_ptr<UIView> makeTree(const Node& node, std::vector<std::shared_ptr<UIView>>& scrollViewParents)
{
    std::shared_ptr<UIView> view = node.scrollView ? UIView::create<CCUIScrollView>() : UIView::create();
    for (const Node& child : node.children) {
        auto made = makeTree(child, scrollViewParents);
        if (child.scrollView)
            scrollViewParents.push_back(view);
        view->addSubview(made);
    }
    return view;
}

TEST_F(ShellExtension, TheHostViewSearchCallsBackOncePerMatchAndAMatchEndsOnlyItsOwnLevel)
{
    const Node V{false, {}};
    struct Case {
        const char* name;
        Node tree;
        size_t expectedMatches;
    };
    const Node scroll{true, {Node{true, {}}}}; // a scroll view is not searched inside
    // In the last case the first branch is entered and gives match one. The scroll view beside it
    // then gives match two and ends the outer level, so the third child is never visited: 2, not
    // 3. Two scroll views side by side count once for the same reason.
    const Case cases[] = {
        {"none", Node{false, {V, Node{false, {V}}}}, 0},
        {"one at the top", Node{false, {V, scroll}}, 1},
        {"the second of one level is not seen", Node{false, {scroll, scroll}}, 1},
        {"two branches", Node{false, {Node{false, {scroll}}, Node{false, {V, scroll}}}}, 2},
        {"a deeper match before one of the outer level", Node{false, {Node{false, {scroll}}, scroll, Node{false, {scroll}}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<UIView>> parents;
        auto root = makeTree(c.tree, parents);
        std::vector<std::shared_ptr<UIView>> found;
        std::function<void(std::shared_ptr<UIView>)> collect = [&](std::shared_ptr<UIView> view) { found.push_back(view); };
        objc::send(nv::shell::shell().controlCenter, sel::getSub_success, root, collect);
        ASSERT_EQ(found.size(), c.expectedMatches);
        // The callback receives the view that holds the scroll view, not the scroll view itself,
        // so results are looked up among the recorded parents.
        for (const auto& view : found)
            EXPECT_NE(std::find(parents.begin(), parents.end(), view), parents.end());
    }
}

TEST_F(ShellExtension, AControlCenterWindowWithTwoScrollViewBranchesAttachesTwiceAndKeepsOneScene)
{
    const auto window = objc::send(nv::shell::shell().controlCenter, sel::window);
    // Added last, the new branch comes after the window's own one in the search, which decides
    // which match is first and which is last.
    auto secondBranch = UIView::create(window->bounds());
    secondBranch->addSubview(UIView::create<CCUIScrollView>(window->bounds()));
    window->addSubview(secondBranch);
    // An earlier test may have left a scene for this slot. Removing it makes the opening below
    // build a new one, in the first matching view.
    manager().removeModelViewWithIdentifier("2");

    event(event::kControlCenter, {"open"});
    EXPECT_EQ(shellState().controlCenterView, secondBranch) << "the last match is kept";
    size_t scenes = 0;
    for (const auto& record : manager().objects())
        scenes += record.identifier == "2";
    EXPECT_EQ(scenes, 1u);
    EXPECT_NE(sceneHost("2"), secondBranch) << "the second attach of the same width changes nothing";
    EXPECT_TRUE(manager().controlCenterPlaying());

    event(event::kControlCenter, {"close"});
    // The window belongs to the suite's one shell, so a branch left here would give later tests a
    // second match.
    secondBranch->removeFromSuperview();
}

TEST_F(ShellExtension, WithTheMasterSwitchOffEachScreenTakesItsSceneDownAtItsNextEvent)
{
    // A slot has a scene only after its screen was shown, so the home screen and the control
    // center are each visited once before the switch goes off.
    event(event::kUnlock);
    event(event::kControlCenter, {"open"});
    event(event::kControlCenter, {"close"});
    ASSERT_TRUE(boardView("0") && boardView("1") && boardView("2"));
    setting(MMSettingKey::customType, "0");

    event(event::kControlCenter, {"open"});
    EXPECT_FALSE(boardView("2"));
    EXPECT_TRUE(boardView("0")) << "the home screen has had no event yet";
    event(event::kControlCenter, {"close"});
    event(event::kLock);
    EXPECT_FALSE(boardView("0"));
    event(event::kWake);
    EXPECT_FALSE(boardView("1"));
    for (const char* identifier : {"0", "1", "2"})
        EXPECT_FALSE(sceneHost(identifier));

    // Only the lock screen gets an event after the switch is back on, so only its board is
    // checked.
    setting(MMSettingKey::customType, "1");
    event(event::kWake);
    EXPECT_TRUE(boardView("1")) << "back at the next lock-screen layout";
}

TEST_F(ShellExtension, AnEventBeforeTheHostViewWasRecordedSkipsOnlyTheAttach)
{
    event(event::kUnlock);
    const auto homeView = shellState().homeView;
    // With the old scene gone, a board can come back only through an attach, so its absence below
    // shows that this step was skipped. Opening an app first makes the later home event a real
    // change.
    manager().removeModelViewWithIdentifier("0");
    event(event::kApplicationOpened, {"com.apple.Preferences"});
    shellState().homeView = nullptr;

    event(event::kHome);
    EXPECT_TRUE(shellState().homeVisible);
    EXPECT_TRUE(manager().homePlaying());
    EXPECT_FALSE(boardView("0"));

    // The refresh with no lock view but a changed board still pauses everything.
    const auto lockView = shellState().lockView;
    shellState().lockView = nullptr;
    setting(MMSettingKey::lockScreenNeedRefresh, "1");
    // Called directly, without the notification, so no delivery is needed; 0.25 s of clock time
    // covers the 0.2 s delay.
    nivora::shell::refreshLockScreen();
    settle(0.25);
    EXPECT_FALSE(manager().homePlaying());
    EXPECT_FALSE(manager().timerCanRun());
    setting(MMSettingKey::lockScreenNeedRefresh, "0");
    // The shell state is shared by the process and SetUp doesn't restore its views, so later tests
    // depend on these two lines.
    shellState().lockView = lockView;
    shellState().homeView = homeView;
}

TEST_F(ShellExtension, TheCallRelaySetsTheCallFlagWhichPausesNothingByItself)
{
    ASSERT_TRUE(manager().lockPlaying());
    event(event::kCall, {"begin", "10086", "incoming"});
    // The flag is written by observers of system-wide notifications, which event() alone doesn't
    // wait for. Reading the setting without this step would race with their delivery.
    deliverNotifications();
    EXPECT_EQ(setting(MMSettingKey::isCalling), "1");
    EXPECT_TRUE(manager().lockPlaying()) << "the call screen covers the lock screen; nothing paused it";

    event(event::kCall, {"end"});
    deliverNotifications();
    EXPECT_EQ(setting(MMSettingKey::isCalling), "0");
}

TEST_F(ShellExtension, AfterACallOverTheHomeScreenTheHomeVideoWaitsForTheNextChange)
{
    event(event::kUnlock);
    ASSERT_TRUE(manager().homePlaying());
    event(event::kCall, {"begin", "10086", "outgoing"});
    deliverNotifications();
    EXPECT_FALSE(manager().homePlaying());
    event(event::kCall, {"end"}); // the shell answers "home" before the relay clears the flag
    deliverNotifications();
    EXPECT_EQ(setting(MMSettingKey::isCalling), "0");
    // The "home" answer came while the flag was still "1", so it was recorded as a change but
    // answered with a pause. Clearing the flag afterwards asks nothing again, so the video stays
    // paused until the home screen is left and entered once more.
    EXPECT_FALSE(manager().homePlaying());
    EXPECT_TRUE(askShowingHomescreen());
    EXPECT_FALSE(manager().homePlaying()) << "the same answer is no change";

    event(event::kApplicationOpened, {"com.apple.Preferences"});
    event(event::kHome);
    EXPECT_TRUE(manager().homePlaying());
}

TEST_F(ShellExtension, WhileTheCallFlagIsOnEveryHandlerPausesInsteadOfShowing)
{
    // Sets the flag without a call, so the pauses below come from the setting and not from a call
    // screen covering the others.
    setting(MMSettingKey::isCalling, "1");
    event(event::kUnlock);
    EXPECT_FALSE(manager().homePlaying());
    event(event::kControlCenter, {"open"});
    EXPECT_FALSE(manager().controlCenterPlaying());
    event(event::kControlCenter, {"close"});
    event(event::kLock);
    event(event::kWake);
    EXPECT_FALSE(manager().lockPlaying());
    EXPECT_FALSE(manager().timerCanRun());

    // A launch clears what a shell killed during a call left behind.
    nivora::shell::didFinishLaunching(nv::shell::shell().application);
    EXPECT_EQ(setting(MMSettingKey::isCalling), "0");
}

} // namespace
} // namespace nv::test
