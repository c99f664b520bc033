/*
 * Launches the shell's classes and gives the tests what that launch left behind. SetUpTestSuite
 * makes the device folder and the virtual clock, registers the classes, installs the hooks and
 * only then sends the launch selector, so calls made during the launch are recorded. Everything
 * the accessors return, apart from the shared recorder, lives in one static Suite. They depend on
 * SetUpTestSuite having run, and root() also on TearDownTestSuite not having run yet.
 */
#include "tests/hosts/ShellHostFixture.h"

#include "tests/support/DeviceFolder.h"

#include "hosts/common/TUProxyCall.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellSelectors.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

#include <memory>

namespace nv::test {
namespace {

// Both pointers are null until SetUpTestSuite fills them, so the folder and the clock come into
// being at a chosen moment instead of during static initialization.
struct Suite {
    std::unique_ptr<DeviceFolder> folder;
    std::unique_ptr<VirtualTime> time;
    std::vector<std::string> launchCalls;
    bool pageControlAddedAtOnce = false;
};

// The state is built on first use and lives until the process ends, so hooks and queued blocks can
// reach it without capturing anything.
Suite& suite()
{
    static Suite state;
    return state;
}

std::string yesNo(bool value)
{
    return value ? "YES" : "NO";
}

// A 390 by 844 image gives "390x844"; a null image gives "nil".
std::string imageText(const sel::WallpaperImage& image)
{
    return image ? std::to_string(image->width()) + "x" + std::to_string(image->height()) : "nil";
}

// Declared ahead because dictionaryText and valueText call each other for nested dictionaries.
std::string valueText(const nv::plist::Value& value);

// Entries keep the dictionary's own order. The space goes in only once there is text, so {a: 1, b:
// true} gives "a=1 b=YES" and an empty dictionary gives empty text.
std::string dictionaryText(const nv::plist::Dictionary& dictionary)
{
    std::string text;
    for (const auto& entry : dictionary)
        text += (text.empty() ? "" : " ") + entry.key + "=" + valueText(entry.value);
    return text;
}

// Strings get quotes, which keeps the text "1" apart from the number 1. A kind with no branch
// here, such as an array, becomes "?".
std::string valueText(const nv::plist::Value& value)
{
    if (auto* integer = value.integer())
        return std::to_string(*integer);
    if (auto* boolean = value.boolean())
        return yesNo(*boolean);
    if (auto* string = value.string())
        return "\"" + *string + "\"";
    if (auto* dictionary = value.dictionary())
        return "{" + dictionaryText(*dictionary) + "}";
    return "?";
}

// Has to run after the classes are registered, because record looks each class up by name, and
// before the launch, or the first calls would be missed.
void hookShellContract(CallRecorder& r)
{
    r.record("SpringBoard", sel::applicationDidFinishLaunching);
    r.record("SpringBoard", sel::isShowingHomescreen, {}, RecordResult::Yes);
    r.record("SBHomeScreenViewController", sel::viewDidLayoutSubviews);
    // The list holds pointers because the recorder's hook keeps a reference to the selector it is
    // given. Copies in this temporary list would be gone when the hook runs.
    for (auto* selector : {&sel::viewWillAppear, &sel::viewDidAppear, &sel::viewWillDisappear})
        r.record("CSFixedFooterViewController", *selector);
    r.record("CSFixedFooterViewController", sel::viewDidLayoutSubviews);
    r.record("SBControlCenterController", sel::_willPresent);
    r.record("SBControlCenterController", sel::_willDismiss);
    // The describer is wrapped in std::function by hand: record deduces its argument types from
    // this parameter as well, and a bare lambda would fail that deduction. The {} used elsewhere
    // takes no part in it.
    r.record("SBScreenTimeTrackingController", sel::_queue_setScreenOn_withContext,
           std::function<std::string(const bool&, const id&)>([](const bool& on, const id&) { return yesNo(on); }));
    r.record("SBTelephonyManager", sel::setActiveCall, std::function<std::string(const id&)>([](const id& call) {
               // A nil call is answered before any message is sent to it; otherwise the text is
               // the call's class and its handle's value.
               if (!call)
                   return std::string("nil");
               auto handle = objc::send(call, sel::handle);
               return classOf(call.get()) + " " + objc::send(handle, sel::value);
           }));
    // Of the nine arguments only the first image and the variants number reach the text, as in
    // "390x844 variants=3".
    r.record("SBFWallpaperConfigurationManager",
           sel::setWallpaperImage_originalImage_thumbnailData_imageHashData_wallpaperOptions_forVariants_options_wallpaperMode_isMigrating,
           std::function<std::string(const sel::WallpaperImage&, const sel::WallpaperImage&, const id&, const id&, const id&,
                                     const long&, const id&, const long&, const bool&)>(
               [](const sel::WallpaperImage& image, const auto&, const auto&, const auto&, const auto&, const long& variants,
                  const auto&, const auto&, const auto&) { return imageText(image) + " variants=" + std::to_string(variants); }));
    r.record("SBFWallpaperConfiguration", sel::setWallpaperImage,
           std::function<std::string(const sel::WallpaperImage&)>(imageText));
    r.record("SBIconListView", sel::layoutIconsNow);
    r.record("SBIconListView", sel::iconViewConfigurationOptions, {}, RecordResult::Yes);
    r.record("SBDockView", sel::layoutSubviews);
    r.record("SBIconListPageControl", sel::initWithFrame);
    r.record("SBUIController", sel::updateBatteryState,
           std::function<std::string(const nv::plist::Dictionary&)>(dictionaryText));
    r.record("SBNotificationBannerDestination", sel::_presentNotificationViewController_modal_forRequest_completion,
           std::function<std::string(const std::shared_ptr<UIViewController>&, const bool&, const id&,
                                     const std::function<void()>&)>(
               [](const std::shared_ptr<UIViewController>& controller, const bool& modal, const id& request, const auto&) {
                   auto content = objc::send(request, sel::content);
                   return classOf(controller.get()) + " modal=" + yesNo(modal) + " header=" + objc::send(content, sel::header);
               }));
    r.record("SBNotificationBannerDestination", sel::_dismissPresentedBannerAnimated_reason_forceIfSticky);
}

// As an extension that removes the page dots does: after the host's initializer,
// look at the control on the main queue's next turn.
void watchPageControl()
{
    // Static because the hook outlives this function. The recorder has already hooked the same
    // initializer, so calling previous runs the recorder's replacement first and the host's
    // initializer through it.
    static objc::IMP previous;
    MSHookMessageEx(
        objc_getClass("SBIconListPageControl"), sel::initWithFrame,
        [](objc::Object* self, SEL, CGRect frame) -> id {
            id made = objc::call(previous, self, sel::initWithFrame, frame);
            // A weak reference keeps the queued block from holding the control alive. A control
            // that is gone by then counts as not added.
            std::weak_ptr<UIView> control = std::dynamic_pointer_cast<UIView>(made);
            dispatch_async(dispatch_get_main_queue(), [control] {
                auto view = control.lock();
                // Each control made overwrites the flag, so the last block to run decides its
                // value.
                suite().pageControlAddedAtOnce = view && view->superview();
            });
            return made;
        },
        &previous);
}

} // namespace

void ShellHost::SetUpTestSuite()
{
    Suite& s = suite();
    s.folder = std::make_unique<DeviceFolder>();
    s.time = std::make_unique<VirtualTime>();

    nv::shell::registerShellClasses();
    hookShellContract(CallRecorder::shared());
    watchPageControl();
    auto application = objc::makeAs<UIApplication>(objc_getClass("SpringBoard"));
    // Set before the launch message, so that code running inside the launch can already find the
    // shared application.
    UIApplication::setSharedApplication(application);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    // Runs the work the launch posted, including the block from watchPageControl, before the calls
    // are collected.
    settle();
    // Taking the calls also empties the recorder, so the first test starts with an empty list
    // while the launch's own list is kept here.
    s.launchCalls = CallRecorder::shared().take();
}

void ShellHost::TearDownTestSuite()
{
    // Releases the folder alone; the clock and the recorded launch calls stay readable.
    suite().folder.reset();
}

void ShellHost::settle(double seconds)
{
    // The default of 0.01 moves the clock by ten milliseconds.
    suite().time->runFor(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

CallRecorder& ShellHost::recorder()
{
    return CallRecorder::shared();
}

VirtualTime& ShellHost::time()
{
    return *suite().time;
}

const std::filesystem::path& ShellHost::root()
{
    return suite().folder->root();
}

bool ShellHost::pageControlAddedAtOnce()
{
    return suite().pageControlAddedAtOnce;
}

const std::vector<std::string>& ShellHost::launchCalls()
{
    return suite().launchCalls;
}

} // namespace nv::test
