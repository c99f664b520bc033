// Two deliverables in one process each carry their own notification center. Only
// the first center created in the process empties the registry; the registrations
// of both keep working.

#include "model/MMNotificationCenter.h"

#include "tests/platform/notify/DeviceBusFixture.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/objc/Message.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Listener : public NSObject {
    NV_OBJC_CLASS(Listener, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(objc::sel("heard"), objc::imp<void()>([](objc::Object* self, SEL) {
            ++static_cast<Listener*>(self)->calls;
        }), "v@:");
    }
    int calls = 0;
};

// A loaded copy of the center, reached through its exported functions.
struct CenterCopy {
    explicit CenterCopy(const char* path)
        : handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle)
            return;
        address = reinterpret_cast<const void* (*)()>(::dlsym(handle, "centerAddress"));
        addObserver = reinterpret_cast<void (*)(const id&, const char*, const char*)>(::dlsym(handle, "centerAddObserver"));
        post = reinterpret_cast<void (*)(const char*)>(::dlsym(handle, "centerPost"));
    }

    void* handle;
    const void* (*address)() = nullptr;
    void (*addObserver)(const id&, const char*, const char*) = nullptr;
    void (*post)(const char*) = nullptr;
};

std::size_t registrySize()
{
    auto content = nv::plist::readFile(MMNotificationCenter::kRegistryPath);
    return content && content->array() ? content->array()->size() : 0;
}

class TwoCenters : public nv::test::DeviceBusFixture {};

TEST_F(TwoCenters, TheRegistryIsEmptiedOncePerProcessAndBothCopiesKeepTheirRegistrations)
{
    nv::test::VirtualTime time;
    // What the previous run of the shell left behind.
    ASSERT_TRUE(nv::plist::writeFile(MMNotificationCenter::kRegistryPath,
        nv::plist::Value(nv::plist::Array{nv::plist::Dictionary{
            {"observer", "<SpringBoard: 0x1>"}, {"aSelector", "refreshLockScreen"}, {"aName", "noti_refreshLockScreen"}}})).ok());

    CenterCopy shell(CENTER_COPY_A);
    ASSERT_TRUE(shell.handle && shell.address && shell.addObserver && shell.post) << ::dlerror();
    shell.address(); // the first center of the process
    EXPECT_EQ(registrySize(), 0u);
    auto app = objc::make<Listener>();
    shell.addObserver(app, "heard", "noti_refreshLockScreen");

    CenterCopy extras(CENTER_COPY_B);
    ASSERT_TRUE(extras.handle && extras.address && extras.addObserver && extras.post) << ::dlerror();
    EXPECT_NE(extras.address(), shell.address()); // really two copies
    EXPECT_EQ(registrySize(), 1u);                // the shell's entry survived
    auto battery = objc::make<Listener>();
    extras.addObserver(battery, "heard", "noti_batteryStateChanged");
    EXPECT_EQ(registrySize(), 2u);

    shell.post("noti_refreshLockScreen");
    extras.post("noti_batteryStateChanged");
    ASSERT_TRUE(time.waitFor([&] { return app->calls == 1 && battery->calls == 1; }, 5000ms));
}

} // namespace
