/*
 * Installs hook tables on classes registered with the Objective-C runtime and checks what messages
 * to them then do. The fixture registers host classes whose layout method writes to a trace in the
 * receiving object; a test builds a table of replacements and additions, installs it and sends
 * messages to an instance. Host method and hooks append to the same trace, so its order shows
 * whether the original ran and when. Errors are checked by comparing the system log's text.
 */
#include "hooking/HookTable.h"

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The hooked methods of this test's host classes.
namespace hostsel {
inline constinit objc::TypedSelector<void()> layoutSubviews{"layoutSubviews"};
inline constinit objc::TypedSelector<bool()> isShowingHomescreen{"isShowingHomescreen"};
// The two selectors that the tables pass to add carry a type encoding. In Objective-C notation
// "v@:" is a void method taking only self and the selector; the "@@?" in the next one stands for
// an object and a block.
inline constinit objc::TypedSelector<void()> refreshLockScreen{"refreshLockScreen", "v@:"};
inline constinit objc::TypedSelector<void(id, std::function<void(id)>)> getSub_success{"getSub:success:", "v@:@@?"};
} // namespace hostsel

class Host : public NSObject {
    NV_OBJC_CLASS(Host, NSObject)
public:
    std::vector<std::string> trace;
};

class HookTables : public ::testing::Test {
protected:
    // A host class of this test, with "layoutSubviews" and "isShowingHomescreen".
    objc::Class* hostClass(const std::string& name)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The running test's name is appended so that tests asking for the same host name still
        // register distinct classes. Tables must therefore take the name from class_getName, not
        // from the literal passed here.
        objc::Class* cls = objc::registerClass(name + "_" + test->name(), Host::objcClass());
        cls->addMethod(hostsel::layoutSubviews, [](objc::Object* self, SEL) {
            static_cast<Host*>(self)->trace.push_back("host layout");
        });
        cls->addMethod(hostsel::isShowingHomescreen, [](objc::Object*, SEL) { return true; });
        return cls;
    }

    std::vector<std::string> logLines()
    {
        std::istringstream in(nv::test::systemLogText());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find("]: ") + 3)); // without the process prefix
        return lines;
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder. The log checks
    // compare the whole list of lines.
    nv::test::DeviceFolder device;
};

TEST_F(HookTables, ReplacementsAndAdditionsAreInstalledInTableOrder)
{
    objc::Class* dock = hostClass("SBDockView");
    // Static, so that the captureless hook lambdas can name it. It is filled through the pointer
    // given to replace and must not be called before install.
    static objc::IMP originalLayout;
    static objc::IMP originalShowing;
    std::vector<std::string> order;
    nv::hooking::HookTable table("nivora", {
        {class_getName(dock), {
            nv::hooking::replace(hostsel::layoutSubviews, [](objc::Object* self, SEL) {
                objc::call(originalLayout, self, hostsel::layoutSubviews);
                static_cast<Host*>(self)->trace.push_back("hook layout");
            }, &originalLayout),
            nv::hooking::add(hostsel::refreshLockScreen, [](objc::Object* self, SEL) {
                static_cast<Host*>(self)->trace.push_back("added");
            }),
            nv::hooking::replace(hostsel::isShowingHomescreen, [](objc::Object* self, SEL) {
                return !objc::call(originalShowing, self, hostsel::isShowingHomescreen);
            }, &originalShowing),
        }},
    });
    // The table has three entries, but the expected 2 counts only the replacements; the added
    // method is not included.
    EXPECT_EQ(table.install(), 2);

    auto dockView = objc::makeAs<Host>(dock);
    objc::send(dockView, hostsel::layoutSubviews);
    objc::send(dockView, hostsel::refreshLockScreen);
    EXPECT_EQ(dockView->trace, (std::vector<std::string>{"host layout", "hook layout", "added"}));
    // The host method returns true and the hook negates it, so false proves that the original was
    // reached and its result came back.
    EXPECT_FALSE(objc::send(dockView, hostsel::isShowingHomescreen));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(HookTables, AMissingClassLogsOneLinePerReplacementAndTheOtherClassesStillHook)
{
    objc::Class* present = hostClass("SBIconListView");
    static objc::IMP originalLayout;
    objc::IMP untouched;
    // The log names the source line of the table entry, and the first replace stands three lines
    // below this one. Adding or removing a line in between means changing the offset, and likewise
    // the 2 used for the second replacement.
    const int line = __LINE__ + 3;
    nv::hooking::HookTable table("nivoraextras", {
        {"SBNoSuchHostClass", {
            nv::hooking::replace(hostsel::layoutSubviews, [](objc::Object*, SEL) {}, &untouched),
            nv::hooking::add(hostsel::getSub_success, [](objc::Object*, SEL, id, std::function<void(id)>) {}),
            nv::hooking::replace(hostsel::isShowingHomescreen, [](objc::Object*, SEL) { return false; }, &untouched),
        }},
        {class_getName(present), {
            nv::hooking::replace(hostsel::layoutSubviews, [](objc::Object* self, SEL) {
                objc::call(originalLayout, self, hostsel::layoutSubviews);
                static_cast<Host*>(self)->trace.push_back("hooked");
            }, &originalLayout),
        }},
    });
    EXPECT_EQ(table.install(), 1);
    // Two lines are expected for three entries: the addition between the replacements logs nothing
    // when its class is missing.
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "[nivoraextras: HookTableTest.cpp:" + std::to_string(line) + "] ERROR: logos: nil class SBNoSuchHostClass",
                              "[nivoraextras: HookTableTest.cpp:" + std::to_string(line + 2) + "] ERROR: logos: nil class SBNoSuchHostClass",
                          }));
    EXPECT_EQ(untouched, nullptr);
    auto view = objc::makeAs<Host>(present);
    objc::send(view, hostsel::layoutSubviews);
    EXPECT_EQ(view->trace, (std::vector<std::string>{"host layout", "hooked"}));
}

} // namespace
