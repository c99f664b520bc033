#include "hooking/HookTable.h"

#include "platform/foundation/DeviceFileSystem.h"
#include "platform/foundation/SystemLog.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Host : public NSObject {
    NV_OBJC_CLASS(Host, NSObject)
public:
    std::vector<std::string> trace;
};

class HookTables : public ::testing::Test {
protected:
    HookTables()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nivora-hooking-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        nv::devicefs::setRoot(root);
    }
    ~HookTables() override { std::filesystem::remove_all(root); }

    // A host class of this test, with "layoutSubviews" and "isShowingHomescreen".
    objc::Class* hostClass(const std::string& name)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        objc::Class* cls = objc::registerClass(name + "_" + test->name(), Host::objcClass());
        class_addMethod(cls, objc::sel("layoutSubviews"), objc::imp<void()>([](objc::Object* self, SEL) {
            static_cast<Host*>(self)->trace.push_back("host layout");
        }), "v@:");
        class_addMethod(cls, objc::sel("isShowingHomescreen"), objc::imp<bool()>([](objc::Object*, SEL) {
            return true;
        }), "B@:");
        return cls;
    }

    std::vector<std::string> logLines()
    {
        std::ifstream in(nv::devicefs::resolve(nv::syslog::kLogPath));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find("]: ") + 3)); // without the process prefix
        return lines;
    }

    std::filesystem::path root;
};

TEST_F(HookTables, ReplacementsAndAdditionsAreInstalledInTableOrder)
{
    objc::Class* dock = hostClass("SBDockView");
    static objc::IMP originalLayout;
    static objc::IMP originalShowing;
    std::vector<std::string> order;
    nv::hooking::HookTable table("nivora", {
        {class_getName(dock), {
            nv::hooking::replace("layoutSubviews", objc::imp<void()>([](objc::Object* self, SEL cmd) {
                objc::call<void()>(originalLayout, self, cmd);
                static_cast<Host*>(self)->trace.push_back("hook layout");
            }), &originalLayout),
            nv::hooking::add("refreshLockScreen", objc::imp<void()>([](objc::Object* self, SEL) {
                static_cast<Host*>(self)->trace.push_back("added");
            }), "v@:"),
            nv::hooking::replace("isShowingHomescreen", objc::imp<bool()>([](objc::Object* self, SEL cmd) {
                return !objc::call<bool()>(originalShowing, self, cmd);
            }), &originalShowing),
        }},
    });
    EXPECT_EQ(table.install(), 2);

    auto dockView = objc::makeAs<Host>(dock);
    objc::send<void()>(dockView, objc::sel("layoutSubviews"));
    objc::send<void()>(dockView, objc::sel("refreshLockScreen"));
    EXPECT_EQ(dockView->trace, (std::vector<std::string>{"host layout", "hook layout", "added"}));
    EXPECT_FALSE(objc::send<bool()>(dockView, objc::sel("isShowingHomescreen")));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(HookTables, AMissingClassLogsOneLinePerReplacementAndTheOtherClassesStillHook)
{
    objc::Class* present = hostClass("SBIconListView");
    static objc::IMP originalLayout;
    objc::IMP untouched;
    const int line = __LINE__ + 3;
    nv::hooking::HookTable table("nivoraextras", {
        {"SBNoSuchHostClass", {
            nv::hooking::replace("layoutSubviews", objc::imp<void()>([](objc::Object*, SEL) {}), &untouched),
            nv::hooking::add("getSub:success:", objc::imp<void()>([](objc::Object*, SEL) {}), "v@:@@?"),
            nv::hooking::replace("isShowingHomescreen", objc::imp<bool()>([](objc::Object*, SEL) { return false; }), &untouched),
        }},
        {class_getName(present), {
            nv::hooking::replace("layoutSubviews", objc::imp<void()>([](objc::Object* self, SEL cmd) {
                objc::call<void()>(originalLayout, self, cmd);
                static_cast<Host*>(self)->trace.push_back("hooked");
            }), &originalLayout),
        }},
    });
    EXPECT_EQ(table.install(), 1);
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "[nivoraextras: HookTableTest.cpp:" + std::to_string(line) + "] ERROR: logos: nil class SBNoSuchHostClass",
                              "[nivoraextras: HookTableTest.cpp:" + std::to_string(line + 2) + "] ERROR: logos: nil class SBNoSuchHostClass",
                          }));
    EXPECT_EQ(untouched, nullptr);
    auto view = objc::makeAs<Host>(present);
    objc::send<void()>(view, objc::sel("layoutSubviews"));
    EXPECT_EQ(view->trace, (std::vector<std::string>{"host layout", "hooked"}));
}

} // namespace
