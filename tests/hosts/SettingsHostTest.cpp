// The Settings app loaded into the test process with a recording extension: the
// calls each event of the app causes, in order, and what the extensions rely on
// (one page wrapper for the navigation controller, host views reached by a layout
// hook, descriptions naming classes, preference bundles opened from their rows).

#include "hosts/preferences/PSUIPrefsListController.h"
#include "hosts/preferences/PreferencesApplication.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TouchDriver.h"
#include "tests/hosts/HostLaunch.h"
#include "tests/hosts/recording/CallRecorder.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
namespace settings = nv::hosts::settings;
using nv::plist::Array;
using nv::plist::Dictionary;
using Calls = std::vector<std::string>;

// Runs the Settings application in the test process on virtual time, drives it with taps and
// lifecycle calls, and checks either the recorded calls or the state of its views. SetUp registers
// the classes and marks the methods to record, launch() brings the app up to active, and a test
// then taps through driver and lets time run before it reads navigation(). The recorder is shared
// by the process, so take(), which returns the list and empties it, separates one event from the
// next and one test from another.
class SettingsHost : public nv::test::DeviceRootTest {
public:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        // The recorder is given class names, so the classes have to be registered before the first
        // record() call.
        settings::registerClasses();
        auto& recorder = nv::test::CallRecorder::shared();
        ASSERT_TRUE(recorder.record("PSUIPrefsListController", sel::specifiers));
        ASSERT_TRUE(recorder.record("PSUIPrefsListController", sel::viewDidLoad));
        // This method is recorded on the subclass and on UIViewController, so one appearance of
        // the root page gives two lines: the subclass's first, then the inherited one with the
        // receiver's class in brackets.
        ASSERT_TRUE(recorder.record("PSUIPrefsListController", sel::viewWillAppear));
        ASSERT_TRUE(recorder.record("UIViewController", sel::viewWillAppear));
        ASSERT_TRUE(recorder.record("UIViewController", sel::viewWillDisappear));
        ASSERT_TRUE(recorder.record("UIViewControllerWrapperView", sel::layoutSubviews));
        recorder.recordNotification(UIApplicationDidBecomeActiveNotification);
        recorder.recordNotification(UIApplicationWillResignActiveNotification);
    }
    // The host is reset before the base class tears its part down, and the list is emptied after
    // the reset so that calls left over from this test cannot show up in the next.
    void TearDown() override
    {
        settings::reset();
        nv::test::CallRecorder::shared().take();
        DeviceRootTest::TearDown();
    }

    // launchHost returns once the run loop is idle, so the first page has appeared and been laid
    // out before becomeActive() posts its notification; that is why the notification ends
    // kLaunchCalls.
    void launch()
    {
        nv::test::launchHost(settings::kApplicationClassName, time);
        nv::app::becomeActive();
    }
    UINavigationController& navigation() { return *settings::screen().navigation; }

    // Installs the test list bundle under an entry, as a package installs a panel.
    void installPanel(const std::string& label)
    {
        // The right side has no leading slash because joining an absolute path with operator/
        // would drop root(). The copy needs this full path, while the property lists below are
        // written by device path, starting at /Library.
        const fs::path bundle = root() / "Library/PreferenceBundles/testpanel.bundle";
        fs::create_directories(bundle);
        fs::copy_file(TEST_LIST_BUNDLE_PATH, bundle / "TestPanel", fs::copy_options::overwrite_existing);
        const std::string folder = "/Library/PreferenceBundles/testpanel.bundle";
        ASSERT_TRUE(nv::plist::writeFile(folder + "/Info.plist", Dictionary{{"NSPrincipalClass", "NVTestListController"},
                                                                            {"CFBundleExecutable", "TestPanel"}})
                        .ok());
        ASSERT_TRUE(nv::plist::writeFile(folder + "/Root.plist",
                                         Dictionary{{"items", Array{Dictionary{{"cell", "PSGroupCell"}},
                                                                    Dictionary{{"cell", "PSSwitchCell"}, {"label", "面板开关"}}}}})
                        .ok());
        // The entry names the bundle without its folder or extension: testpanel stands for
        // testpanel.bundle. The label becomes the row's text in the root list.
        ASSERT_TRUE(nv::plist::writeFile("/Library/PreferenceEntries/testpanel.plist",
                                         Dictionary{{"label", label}, {"bundle", "testpanel"}})
                        .ok());
    }

    nv::test::VirtualTime time;
    // The driver spends its gesture time through this callback, so touches advance the same
    // virtual clock as the app. It refers to time, which is declared first and therefore outlives
    // it.
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
};

struct EventRow {
    const char* event;
    std::function<void(SettingsHost&)> cause;
    Calls calls;
};

// The launch as the contract orders it: rows before the first appearance, the page
// container laid out, then active.
const Calls kLaunchCalls{
    "PSUIPrefsListController specifiers",
    "PSUIPrefsListController viewDidLoad",
    "UIViewController viewWillAppear: [UINavigationController]",
    "PSUIPrefsListController viewWillAppear:",
    "UIViewController viewWillAppear: [PSUIPrefsListController]",
    "UIViewControllerWrapperView layoutSubviews",
    UIApplicationDidBecomeActiveNotification,
};

// The rows form one session, each starting where the one before it ended: pop needs the page that
// push opened, and foreground needs the app that background put away.
TEST_F(SettingsHost, EachEventCausesItsCallsInOrder)
{
    const std::vector<EventRow> rows{
        {"launch", [](SettingsHost&) {}, kLaunchCalls},
        {"push",
         [](SettingsHost& t) {
             ASSERT_TRUE(t.driver.tapText("通用").ok());
             // Time for the transition to finish, since the second layout of the wrapper comes at
             // its end.
             t.time.runFor(1s);
         },
         // The wrapper is laid out as the page enters it and again once the old page left.
         {"UIViewController viewWillDisappear: [PSUIPrefsListController]", "UIViewController viewWillAppear: [PSListController]",
          "UIViewControllerWrapperView layoutSubviews", "UIViewControllerWrapperView layoutSubviews"}},
        {"pop",
         [](SettingsHost& t) {
             ASSERT_TRUE(t.driver.tapView(*t.navigation().navigationBar()->backButton()).ok());
             t.time.runFor(1s);
         },
         {"UIViewController viewWillDisappear: [PSListController]", "PSUIPrefsListController viewWillAppear:",
          "UIViewController viewWillAppear: [PSUIPrefsListController]", "UIViewControllerWrapperView layoutSubviews",
          "UIViewControllerWrapperView layoutSubviews"}},
        {"background",
         [](SettingsHost& t) {
             nv::app::resignActive();
             nv::app::enterBackground();
             t.time.runUntilIdle();
         },
         {UIApplicationWillResignActiveNotification}},
        {"foreground",
         [](SettingsHost& t) {
             nv::app::becomeActive();
             t.time.runUntilIdle();
         },
         {UIApplicationDidBecomeActiveNotification}},
        {"relaunch",
         [](SettingsHost& t) {
             nv::app::resignActive();
             nv::app::enterBackground();
             settings::reset();
             // Drops the resign notification from this row's own steps, so that what remains is
             // the launch alone and can be held against kLaunchCalls.
             nv::test::CallRecorder::shared().take();
             t.launch();
         },
         kLaunchCalls},
    };
    launch();
    for (const auto& row : rows) {
        // The launch row checks the calls gathered by the launch() above, so its list is not
        // emptied first and its cause is not run.
        if (std::string_view(row.event) != "launch") {
            nv::test::CallRecorder::shared().take();
            row.cause(*this);
        }
        EXPECT_EQ(nv::test::CallRecorder::shared().take(), row.calls) << row.event;
    }
}

TEST_F(SettingsHost, OnePageWrapperStaysForTheNavigationControllerThroughPushAndPop)
{
    launch();
    // Held from before the push, so the later comparisons are of object identity, not of
    // equal-looking views.
    auto wrapper = navigation().wrapperView();
    auto root = navigation().topViewController();
    ASSERT_TRUE(driver.tapText("显示与亮度").ok());
    time.runFor(1s);
    ASSERT_EQ(navigation().viewControllers().size(), 2u);
    EXPECT_EQ(navigation().topViewController()->title(), "显示与亮度");
    EXPECT_EQ(navigation().topViewController()->view()->superview(), wrapper);
    ASSERT_TRUE(driver.tapView(*navigation().navigationBar()->backButton()).ok());
    time.runFor(1s);
    EXPECT_EQ(navigation().wrapperView(), wrapper);
    EXPECT_EQ(root->view()->superview(), wrapper);
    EXPECT_NE(objc::description(wrapper).find("UIViewControllerWrapperView"), std::string::npos);
}

TEST_F(SettingsHost, ALayoutHookOnUIViewReachesTheHostsViews)
{
    // The hook is a lambda without captures and outlives this test, so it reaches the local set
    // through a static pointer; while the pointer is null, layouts pass through unrecorded.
    static std::set<std::string>* seen = nullptr;
    std::set<std::string> classes;
    seen = &classes;
    static objc::IMP previous;
    static bool hooked = false;
    // Hooked once per process: a repeated run would store this hook itself in previous, and the
    // hook would then call itself without end.
    if (!hooked)
        hooked = MSHookMessageEx(
            UIView::objcClass(), sel::layoutSubviews,
            [](objc::Object* self, SEL) {
                if (seen)
                    seen->insert(self->isa()->name());
                objc::call(previous, self, sel::layoutSubviews);
            },
            &previous);
    ASSERT_TRUE(hooked);
    launch();
    // Cleared before classes goes out of scope, because the hook stays installed.
    seen = nullptr;
    for (const char* name : {"UIWindow", "UIViewControllerWrapperView", "UITableView", "PSTableCell", "UINavigationBar"})
        EXPECT_TRUE(classes.contains(name)) << name;
}

TEST_F(SettingsHost, TheRootListShowsSettingRowsWithIconsAndOneRowPerPreferenceEntry)
{
    installPanel("Nivora");
    launch();
    auto root = std::dynamic_pointer_cast<PSUIPrefsListController>(navigation().topViewController());
    ASSERT_TRUE(root);
    const auto& table = *root->table();
    // The entry's row is in the last section, and with one panel installed that section holds
    // exactly one row. With five sections, last would be 4.
    const long last = table.numberOfSections() - 1;
    ASSERT_EQ(table.numberOfRowsInSection(last), 1);
    EXPECT_EQ(root->specifierAt(last, 0)->name(), "Nivora");
    EXPECT_TRUE(root->specifierAt(last, 0)->iconImage());
    EXPECT_EQ(root->specifierAt(0, 1)->name(), "无线局域网");
    auto cell = std::dynamic_pointer_cast<PSTableCell>(table.cellForRowAtIndexPath(NSIndexPath(0, 1)));
    ASSERT_TRUE(cell && cell->iconImageView());
    EXPECT_FALSE(cell->iconImageView()->isHidden());
    EXPECT_EQ(cell->iconImageView()->image()->size().width, PSTableCell::kIconSide);
}

TEST_F(SettingsHost, ATapOnAnEntryLoadsItsBundleAndPushesItsPrincipalClass)
{
    installPanel("Nivora");
    launch();
    EXPECT_EQ(objc_getClass("NVTestListController"), nullptr) << "the bundle loads only when its row is tapped";
    ASSERT_TRUE(driver.tapText("Nivora").ok());
    time.runFor(1s);
    ASSERT_EQ(navigation().viewControllers().size(), 2u);
    auto panel = std::dynamic_pointer_cast<PSListController>(navigation().topViewController());
    ASSERT_TRUE(panel);
    EXPECT_STREQ(class_getName(panel->isa()), "NVTestListController");
    EXPECT_EQ(panel->bundlePath(), "/Library/PreferenceBundles/testpanel.bundle");
    EXPECT_EQ(panel->navigationController().get(), &navigation());
    EXPECT_TRUE(nv::ui::findViewByText("面板开关")) << "its rows come from the bundle's Root list";
}

TEST_F(SettingsHost, AnEntryWhoseBundleCannotLoadOpensNothing)
{
    // The entry is valid but names a bundle that was not installed, so the row shows and can be
    // tapped, and the navigation stack stays at one page.
    ASSERT_TRUE(nv::plist::writeFile("/Library/PreferenceEntries/broken.plist",
                                     Dictionary{{"label", "坏面板"}, {"bundle", "missing"}})
                    .ok());
    launch();
    ASSERT_TRUE(driver.tapText("坏面板").ok());
    time.runFor(1s);
    EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

TEST_F(SettingsHost, LooksLikeThePhonesSettingsList)
{
    installPanel("Nivora");
    launch();
    for (const char* page : {"settings-root", "settings-display"}) {
        if (std::string_view(page) == "settings-display") {
            ASSERT_TRUE(driver.tapText("显示与亮度").ok());
            time.runFor(1s);
        }
        auto screen = nv::render::renderScreen(3, time.now());
        auto outcome = nv::golden::compareWithReference(screen.get(), "tests/hosts/golden", page);
        ASSERT_TRUE(outcome.ok()) << page << ": " << outcome.error().message;
        // With no reference to compare against, the run creates one and passes; the message tells
        // whoever runs it that nothing was compared.
        if (*outcome == nv::golden::Outcome::Created)
            std::printf("created the reference tests/hosts/golden/%s.png\n", page);
    }
}

} // namespace
