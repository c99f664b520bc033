/*
 * Ties the shell's classes to the handlers in ShellEvents.h. installShellHooks builds a table of
 * classes, each with methods to replace or add, and installs it. A replaced method calls the
 * shell's own implementation through the pointer kept in Previous and passes the event to a
 * handler, in most cases afterwards. Added methods have no earlier implementation; they are the
 * targets of the notifications observed at launch and of the control center's view search. Screen
 * changes are the one event sent on to the main queue, since they arrive on another.
 */
#include "shell/ShellHooks.h"

#include "shell/ShellEvents.h"
#include "shell/ShellNames.h"

#include "hooking/HookTable.h"
#include "hosts/springboard/ShellSelectors.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"

namespace nivora::shell {
namespace {

using nv::hooking::add;
using nv::hooking::replace;

// The shell's own implementations, as the table hands them back.
struct Previous {
    // One slot per replaced method. A handler must call through the same slot whose address its
    // table entry gives; a mix-up would run another method's implementation with the wrong
    // arguments.
    objc::IMP managerSetWallpaperImage;
    objc::IMP configurationSetWallpaperImage;
    objc::IMP setActiveCall;
    objc::IMP homeDidLayout;
    objc::IMP lockDidLayout;
    objc::IMP lockDidAppear;
    objc::IMP lockWillAppear;
    objc::IMP lockWillDisappear;
    objc::IMP willPresent;
    objc::IMP willDismiss;
    objc::IMP didFinishLaunching;
    objc::IMP isShowingHomescreen;
    objc::IMP setScreenOn;
};

// The table holds the addresses of this object's members, and the handlers read them at each
// event, so there has to be a single instance at a fixed address.
Previous& previous()
{
    static Previous& implementations = *new Previous; // the hooks live as long as the process
    return implementations;
}

// The cast is unchecked, so this is only for hooks on view controller classes. Both callers are
// viewDidLayoutSubviews hooks, where the view is already loaded.
std::shared_ptr<UIView> controllerView(objc::Object* self)
{
    return static_cast<UIViewController*>(self)->view();
}

std::vector<nv::hooking::ClassHooks> shellHookTable()
{
    // The reference is used here only to give the table its slot addresses. The handlers capture
    // nothing and fetch their pointer through previous() when they run, by which time the slots
    // are filled.
    Previous& p = previous();
    using sel::WallpaperImage;
    return {
        {"SBFWallpaperConfigurationManager",
         {replace(
             sel::setWallpaperImage_originalImage_thumbnailData_imageHashData_wallpaperOptions_forVariants_options_wallpaperMode_isMigrating,
             [](objc::Object* self, SEL, WallpaperImage image, WallpaperImage original, id thumbnail, id hash, id options,
                long variants, id setOptions, long mode, bool migrating) {
                 // Runs ahead of the shell's implementation, unlike the configuration hook below,
                 // so the image is handed over before the shell acts on it.
                 wallpaperImageSet(image);
                 // All nine arguments have to go on unchanged and in the selector's order; the two
                 // images share a type, so the compiler would not notice a swap.
                 objc::call(
                     previous().managerSetWallpaperImage, self,
                     sel::setWallpaperImage_originalImage_thumbnailData_imageHashData_wallpaperOptions_forVariants_options_wallpaperMode_isMigrating,
                     image, original, thumbnail, hash, options, variants, setOptions, mode, migrating);
             },
             &p.managerSetWallpaperImage)}},
        {"SBFWallpaperConfiguration",
         {replace(
             sel::setWallpaperImage,
             [](objc::Object* self, SEL, WallpaperImage image) {
                 objc::call(previous().configurationSetWallpaperImage, self, sel::setWallpaperImage, image);
                 wallpaperImageSet(image);
             },
             &p.configurationSetWallpaperImage)}},
        {"SBTelephonyManager",
         {replace(
             sel::setActiveCall,
             [](objc::Object* self, SEL, id call) {
                 // The shell's setter goes first, so the manager has taken in the change before
                 // the relay goes out. A null call makes activeCallSet post the end of the call,
                 // any other its beginning.
                 objc::call(previous().setActiveCall, self, sel::setActiveCall, call);
                 activeCallSet(call);
             },
             &p.setActiveCall)}},
        {"SBHomeScreenViewController",
         {replace(
             sel::viewDidLayoutSubviews,
             [](objc::Object* self, SEL) {
                 objc::call(previous().homeDidLayout, self, sel::viewDidLayoutSubviews);
                 // This only stores the view, after the shell has laid it out. The board is
                 // attached later, when showingHomescreenAnswered hears that the home screen
                 // shows.
                 homeScreenLaidOut(controllerView(self));
             },
             &p.homeDidLayout)}},
        {"CSFixedFooterViewController",
         {replace(
              sel::viewDidLayoutSubviews,
              [](objc::Object* self, SEL) {
                  objc::call(previous().lockDidLayout, self, sel::viewDidLayoutSubviews);
                  // Unlike the home screen's hook, this one may attach the board at once, so the
                  // shell's layout has to be finished first.
                  lockScreenLaidOut(controllerView(self));
              },
              &p.lockDidLayout),
          replace(
              sel::viewDidAppear,
              [](objc::Object* self, SEL, bool animated) {
                  objc::call(previous().lockDidAppear, self, sel::viewDidAppear, animated);
                  lockScreenDidAppear();
              },
              &p.lockDidAppear),
          replace(
              sel::viewWillAppear,
              [](objc::Object* self, SEL, bool animated) {
                  objc::call(previous().lockWillAppear, self, sel::viewWillAppear, animated);
                  lockScreenWillAppear();
              },
              &p.lockWillAppear),
          replace(
              sel::viewWillDisappear,
              [](objc::Object* self, SEL, bool animated) {
                  objc::call(previous().lockWillDisappear, self, sel::viewWillDisappear, animated);
                  lockScreenWillDisappear();
              },
              &p.lockWillDisappear)}},
        {"SBControlCenterController",
         {replace(
              sel::_willPresent,
              [](objc::Object* self, SEL) {
                  objc::call(previous().willPresent, self, sel::_willPresent);
                  // The handler needs an owning reference rather than the raw pointer, because it
                  // sends the controller messages for its window and for the search added below.
                  controlCenterWillPresent(self->shared_from_this());
              },
              &p.willPresent),
          replace(
              sel::_willDismiss,
              [](objc::Object* self, SEL) {
                  objc::call(previous().willDismiss, self, sel::_willDismiss);
                  controlCenterWillDismiss();
              },
              &p.willDismiss),
          add(sel::getSub_success,
              [](objc::Object*, SEL, std::shared_ptr<UIView> view, std::function<void(std::shared_ptr<UIView>)> success) {
                  // Calling an empty std::function throws std::bad_function_call, so without a
                  // callback the search is not started at all.
                  if (success)
                      searchControlCenterHostViews(view, success);
              })}},
        {"SpringBoard",
         {replace(
              sel::applicationDidFinishLaunching,
              [](objc::Object* self, SEL, id application) {
                  objc::call(previous().didFinishLaunching, self, sel::applicationDidFinishLaunching, application);
                  // Passes self, not the application argument: the observer must be an instance of
                  // the class that receives the four methods added below, or the notifications
                  // would find no method to call.
                  didFinishLaunching(self->shared_from_this());
              },
              &p.didFinishLaunching),
          add(sel::receivedDYSetHomeScreenWallpaper, [](objc::Object*, SEL) { receivedDYSetHomeScreenWallpaper(); }),
          add(sel::refreshLockScreen, [](objc::Object*, SEL) { refreshLockScreen(); }),
          add(sel::beginCalling, [](objc::Object*, SEL) { beginCalling(); }),
          add(sel::endCalling, [](objc::Object*, SEL) { endCalling(); }),
          replace(
              sel::isShowingHomescreen,
              [](objc::Object* self, SEL) {
                  // The shell's answer is returned unchanged, so its callers notice nothing. The
                  // handler runs at every query, and showingHomescreenAnswered filters out
                  // repeated answers.
                  const bool showing = objc::call(previous().isShowingHomescreen, self, sel::isShowingHomescreen);
                  showingHomescreenAnswered(showing);
                  return showing;
              },
              &p.isShowingHomescreen)}},
        {"SBScreenTimeTrackingController",
         {replace(
             sel::_queue_setScreenOn_withContext,
             [](objc::Object* self, SEL, bool on, id context) {
                 // The shell's method runs right here on the calling queue with its context. Only
                 // the on value travels to the main queue, copied into the block because this call
                 // has returned by the time the block runs.
                 objc::call(previous().setScreenOn, self, sel::_queue_setScreenOn_withContext, on, context);
                 // The shell calls this on a queue of its own; the scene manager lives
                 // on the main thread, and the handler goes there whole, in order.
                 dispatch_async(dispatch_get_main_queue(), [on] { screenTurned(on); });
             },
             &p.setScreenOn)}},
    };
}

} // namespace

// Building the table also creates the Previous object on first use, so its slots exist before any
// method is replaced.
int installShellHooks()
{
    return nv::hooking::HookTable("nivora", shellHookTable()).install();
}

} // namespace nivora::shell
