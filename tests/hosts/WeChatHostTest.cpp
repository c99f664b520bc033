// The messaging app loaded into the test process with a recording extension: the
// calls each event causes, in order, and the views the extensions look for (blur
// views by height, the search bar's views by description, opaque host views).

#include "hosts/wechat/MoreViewController.h"
#include "hosts/wechat/NewMainFrameViewController.h"
#include "hosts/wechat/WeChatApplication.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/hosts/HostLaunch.h"
#include "tests/hosts/recording/CallRecorder.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace std::chrono_literals;

namespace {

namespace wechat = nv::hosts::wechat;
using Calls = std::vector<std::string>;

// Each test gets its own clock and touch driver, but the recorder and its hooks are shared by the
// whole process. From the second test on, the record calls in SetUp find their hooks in place and
// simply answer true.
class WeChatHost : public testing::Test {
public:
    void SetUp() override
    {
        // Comes first because record finds the classes by name and fails for one that is not
        // registered.
        wechat::registerClasses();
        auto& recorder = nv::test::CallRecorder::shared();
        ASSERT_TRUE(recorder.record("NewMainFrameViewController", sel::viewDidLoad));
        ASSERT_TRUE(recorder.record("MoreViewController", sel::reloadMoreView));
        ASSERT_TRUE(recorder.record("iConsoleWindow", sel::layoutSubviews));
        // Hooked on the base class, so a controller with its own viewWillAppear shows up only if
        // that method calls super.
        ASSERT_TRUE(recorder.record("UIViewController", sel::viewWillAppear));
        ASSERT_TRUE(recorder.record("UIViewController", sel::viewWillDisappear));
        recorder.recordNotification(UIApplicationDidBecomeActiveNotification);
        recorder.recordNotification(UIApplicationWillResignActiveNotification);
    }
    void TearDown() override
    {
        // The reset goes before the take, so calls caused by tearing the app down are thrown away
        // too and cannot leak into the next test.
        wechat::reset();
        nv::test::CallRecorder::shared().take();
    }

    void launch()
    {
        nv::test::launchHost(wechat::kApplicationClassName, time);
        // Activation is a step of its own after the launch, which is why the became-active
        // notification closes kLaunchCalls.
        nv::app::becomeActive();
    }
    UITabBarController& tabs() { return *wechat::screen().tabs; }
    // Gives the root page of a tab, counted from zero, even when other pages are pushed above it;
    // null when the tab holds no navigation controller.
    std::shared_ptr<UIViewController> page(long tab)
    {
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs().viewControllers().at(tab));
        return navigation ? navigation->viewControllers().front() : nullptr;
    }
    // Sends a touch to the button instead of setting the selected tab, then lets the clock run
    // until nothing is pending, so the calls of the whole transition are recorded on return. A
    // failed assertion here leaves only this helper, not the calling test.
    void tapTab(long tab)
    {
        ASSERT_TRUE(driver.tapView(*tabs().tabBar()->tabButtons().at(tab)).ok());
        time.runUntilIdle();
    }

    // Declared before the driver, whose callback uses it: members are destroyed in reverse order,
    // so the clock outlives the driver.
    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
};

// One step of a scenario: what triggers it and the exact list of calls it must leave, with nothing
// extra allowed.
struct EventRow {
    const char* event;
    std::function<void(WeChatHost&)> cause;
    Calls calls;
};

// Every tab's page loads at launch; the window's first layout follows.
const Calls kLaunchCalls{
    "NewMainFrameViewController viewDidLoad",
    "MoreViewController reloadMoreView",
    "UIViewController viewWillAppear: [UITabBarController]",
    "UIViewController viewWillAppear: [UINavigationController]",
    "UIViewController viewWillAppear: [NewMainFrameViewController]",
    "iConsoleWindow layoutSubviews",
    UIApplicationDidBecomeActiveNotification,
};

// The rows share one running app and build on each other: "foreground" needs the state
// "background" left, and "relaunch" starts from the tab chosen earlier. Moving a row can change
// what the others record.
TEST_F(WeChatHost, EachEventCausesItsCallsInOrder)
{
    const std::vector<EventRow> rows{
        {"launch", [](WeChatHost&) {}, kLaunchCalls},
        {"tab change", [](WeChatHost& t) { t.tapTab(3); },
         {"UIViewController viewWillDisappear: [UINavigationController]",
          "UIViewController viewWillDisappear: [NewMainFrameViewController]",
          "UIViewController viewWillAppear: [UINavigationController]", "UIViewController viewWillAppear: [MoreViewController]",
          "MoreViewController reloadMoreView"}},
        {"background",
         [](WeChatHost& t) {
             nv::app::resignActive();
             nv::app::enterBackground();
             t.time.runUntilIdle();
         },
         {UIApplicationWillResignActiveNotification}},
        {"foreground",
         [](WeChatHost& t) {
             nv::app::becomeActive();
             t.time.runUntilIdle();
         },
         {UIApplicationDidBecomeActiveNotification}},
        {"relaunch",
         [](WeChatHost& t) {
             nv::app::resignActive();
             nv::app::enterBackground();
             // The reset and the take drop the lines of leaving the old run, such as the
             // resign-active notification, so that only the new launch is compared with
             // kLaunchCalls.
             wechat::reset();
             nv::test::CallRecorder::shared().take();
             t.launch();
         },
         kLaunchCalls},
    };
    launch();
    for (const auto& row : rows) {
        // The launch has already happened before the loop, so its calls must not be cleared. For
        // the other rows the take removes leftovers before the cause runs.
        if (std::string_view(row.event) != "launch") {
            nv::test::CallRecorder::shared().take();
            row.cause(*this);
        }
        EXPECT_EQ(nv::test::CallRecorder::shared().take(), row.calls) << row.event;
    }
}

TEST_F(WeChatHost, TheWindowIsAnIConsoleWindowFirstLaidOutAfterTheFirstControllerLoaded)
{
    auto& recorder = nv::test::CallRecorder::shared();
    // Hooked here and not in SetUp, since the extra viewDidLoad lines would not match the exact
    // lists of the test above.
    ASSERT_TRUE(recorder.record("UIViewController", sel::viewDidLoad));
    launch();
    const Calls calls = recorder.take();
    // Searched by prefix because the recorder adds the receiver's class in brackets for
    // subclasses. The window's line has no brackets, as the hook sits on the window's own class.
    const auto firstLoad = std::find_if(calls.begin(), calls.end(),
                                        [](const auto& c) { return c.starts_with("UIViewController viewDidLoad"); });
    const auto firstWindowLayout = std::find(calls.begin(), calls.end(), "iConsoleWindow layoutSubviews");
    ASSERT_NE(firstLoad, calls.end());
    ASSERT_NE(firstWindowLayout, calls.end());
    // Both iterators point into the same list, so the smaller one is the earlier call. The two
    // assertions before it rule out a search that found nothing.
    EXPECT_LT(firstLoad, firstWindowLayout);
    EXPECT_STREQ(class_getName(wechat::screen().window->isa()), "iConsoleWindow");
    EXPECT_EQ(UIWindow::keyWindow(), wechat::screen().window);
}

TEST_F(WeChatHost, ExtensionsFindTheBlursAndTheSearchBarsViewsByDescription)
{
    launch();
    std::vector<CGFloat> blurHeights;
    int searchBackgrounds = 0;
    int fieldBackgrounds = 0;
    // The heights are collected in visiting order, so the expected 88 then 50 also fixes which
    // blur comes first. The two counters add 1 for each description that contains the text.
    nv::test::forEachView(wechat::screen().window, [&](const std::shared_ptr<UIView>& view) {
        const std::string text = objc::description(view);
        if (text.find("VisualEffect") != std::string::npos)
            blurHeights.push_back(view->frame().size.height);
        searchBackgrounds += text.find("UISearchBarBackground") != std::string::npos;
        fieldBackgrounds += text.find("TextFieldImageBackgroundView") != std::string::npos;
    });
    EXPECT_EQ(blurHeights, (std::vector<CGFloat>{88, 50})) << "the chat list's navigation bar, then the tab bar";
    EXPECT_EQ(searchBackgrounds, 1);
    EXPECT_EQ(fieldBackgrounds, 1);
}

TEST_F(WeChatHost, TheChatListShowsConversationsOnOpaqueViews)
{
    launch();
    auto chats = std::dynamic_pointer_cast<NewMainFrameViewController>(page(0));
    ASSERT_TRUE(chats);
    // As the table's header view, the search bar scrolls along with the rows.
    EXPECT_EQ(chats->table()->tableHeaderView(), chats->searchBar());
    // Also makes the index 1 used below valid.
    ASSERT_GE(chats->conversations().size(), 4u);
    EXPECT_EQ(chats->table()->numberOfRowsInSection(0), long(chats->conversations().size()));
    EXPECT_TRUE(nv::ui::findViewByText(chats->conversations()[1].name));
    EXPECT_TRUE(nv::ui::findViewByText(chats->conversations()[1].time));
    int avatars = 0;
    nv::test::forEachView(chats->table(), [&](const std::shared_ptr<UIView>& view) {
        auto cell = std::dynamic_pointer_cast<ConversationCell>(view);
        if (!cell)
            return;
        ++avatars;
        // A failed assertion inside the lambda ends the check of this one view; the walk goes on
        // to the next.
        ASSERT_TRUE(cell->avatarView()->image());
        // A view without a background colour is treated as clear, alpha 0, and so fails the check.
        EXPECT_EQ(cell->avatarView()->backgroundColor().value_or(UIColor::clearColor()).alpha, 1);
        EXPECT_EQ(cell->backgroundColor().value_or(UIColor::clearColor()).alpha, 1);
    });
    // Holds only if every conversation has a cell in the table, so the sample list has to fit on
    // the screen.
    EXPECT_EQ(avatars, long(chats->conversations().size()));
    for (const auto& view : {chats->view(), std::static_pointer_cast<UIView>(chats->table())})
        EXPECT_EQ(view->backgroundColor().value_or(UIColor::clearColor()).alpha, 1);
}

TEST_F(WeChatHost, ALayoutHookOnUIViewReachesTheHostsViews)
{
    // The hook stays installed after this test, while the set is a local variable. The hook
    // therefore goes through this static pointer and records nothing while it is null.
    static std::set<std::string>* seen = nullptr;
    std::set<std::string> classes;
    seen = &classes;
    static objc::IMP previous;
    static bool hooked = false;
    // Guards against a second installation when the test is repeated in one process: previous
    // would then point at the replacement itself, and each layout would call itself without end.
    if (!hooked)
        hooked = MSHookMessageEx(
            UIView::objcClass(), sel::layoutSubviews,
            [](objc::Object* self, SEL) {
                if (seen)
                    seen->insert(self->isa()->name());
                // Runs whether or not classes are being collected, because every later layout in
                // the process passes through here.
                objc::call(previous, self, sel::layoutSubviews);
            },
            &previous);
    ASSERT_TRUE(hooked);
    launch();
    // Cleared before the set goes out of scope, so a later layout cannot write into it.
    seen = nullptr;
    for (const char* name : {"iConsoleWindow", "ConversationCell", "UITableView", "UISearchBar", "UITabBar"})
        EXPECT_TRUE(classes.contains(name)) << name;
}

TEST_F(WeChatHost, LooksLikeTheMessagingApp)
{
    launch();
    for (long tab : {0L, 3L}) {
        const char* name = tab == 0 ? "wechat-chats" : "wechat-more";
        // Tab 0 is already showing after the launch, so only the other tab needs a tap.
        if (tab != 0)
            tapTab(tab);
        // Uses the virtual clock's time, so the picture does not depend on when the test is run.
        auto screen = nv::render::renderScreen(3, time.now());
        auto outcome = nv::golden::compareWithReference(screen.get(), "tests/hosts/golden", name);
        ASSERT_TRUE(outcome.ok()) << name << ": " << outcome.error().message;
        // A newly created reference counts as a pass, so the message tells whoever runs the test
        // that nothing was compared this time.
        if (*outcome == nv::golden::Outcome::Created)
            std::printf("created the reference tests/hosts/golden/%s.png\n", name);
    }
}

} // namespace
