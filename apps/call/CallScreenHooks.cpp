// The call screen's hook table: the call screen's own background picture and blur
// suppressed, the two call videos made with its view and driven by its call state,
// the number of every call recorded, and the ringtone picker always offering none.

#include "apps/call/CallScreenHooks.h"

#include "apps/call/CallVideoSelectors.h"
#include "apps/call/CallVideos.h"
#include "hooking/HookTable.h"
#include "hosts/common/TUProxyCallSelectors.h"
#include "hosts/incall/CallScreenSelectors.h"
#include "model/MMLocalSettingManager.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIVisualEffectView.h"

namespace nivora::call {
namespace {

using nv::hooking::add;
using nv::hooking::replace;

// The host's implementations, kept by the hooks that replace them.
objc::IMP s_setShowsNone;
objc::IMP s_handle;
objc::IMP s_viewDidLoad;
objc::IMP s_setCurrentState;
objc::IMP s_viewDidLayoutSubviews;
objc::IMP s_backgroundEffectView;

UIViewController& controllerOf(objc::Object* self) { return *static_cast<UIViewController*>(self); }

// The number of the call as its handle's "%@" text. The extension knows the host's
// handle class by name only; as every runtime object it begins with its objc::Object
// part (single inheritance), through which the message is sent.
std::string handleText(const std::shared_ptr<TUHandle>& handle)
{
    if (!handle)
        return "(null)";
    return objc::send(std::reinterpret_pointer_cast<objc::Object>(handle), sel::value);
}

nv::hooking::HookTable hookTable()
{
    return nv::hooking::HookTable("nivoracall", {
        {"TKTonePickerViewController", {
            replace(sel::setShowsNone, [](objc::Object* self, SEL, bool) {
                objc::call(s_setShowsNone, self, sel::setShowsNone, true);
            }, &s_setShowsNone),
        }},
        {"TUProxyCall", {
            replace(sel::handle, [](objc::Object* self, SEL) {
                const std::string number = handleText(objc::call(s_handle, self, sel::handle));
                MMLocalSettingManager::shared().saveValue(UIToolManager::contactKeyForPhoneNumber(number),
                                                          std::string(MMSettingKey::phoneNumber));
                return objc::call(s_handle, self, sel::handle);
            }, &s_handle),
        }},
        {"PHAudioCallViewController", {
            replace(sel::viewDidLoad, [](objc::Object* self, SEL) {
                objc::call(s_viewDidLoad, self, sel::viewDidLoad);
                callVideoState().viewLoaded = true;
                objc::send(self, sel::createInCallVideoView);
                objc::send(self, sel::createOutCallVideoView);
                nv::syslog::write("************viewDidLoad");
            }, &s_viewDidLoad),
            replace(sel::setCurrentState_animated, [](objc::Object* self, SEL, unsigned short state, bool animated) {
                objc::call(s_setCurrentState, self, sel::setCurrentState_animated, state, animated);
                callVideoState().currentState = state;
                objc::send(self, sel::viewDidLayoutSubviews);
            }, &s_setCurrentState),
            replace(sel::viewDidLayoutSubviews, [](objc::Object* self, SEL) {
                objc::call(s_viewDidLayoutSubviews, self, sel::viewDidLayoutSubviews);
                runCallStateMachine(controllerOf(self));
            }, &s_viewDidLayoutSubviews),
            // The host's own picture is never made: the video shows through.
            replace(sel::backgroundImageView, [](objc::Object*, SEL) {
                return UIView::create<UIImageView>();
            }, nullptr),
            // The host builds its blur, which is put aside for one without an effect.
            replace(sel::backgroundEffectView, [](objc::Object* self, SEL) {
                (void)objc::call(s_backgroundEffectView, self, sel::backgroundEffectView);
                return UIVisualEffectView::createWithEffect(nullptr);
            }, &s_backgroundEffectView),
            add(sel::createInCallVideoView, [](objc::Object* self, SEL) {
                createCallVideoView(controllerOf(self), CallDirection::incoming);
            }),
            add(sel::createOutCallVideoView, [](objc::Object* self, SEL) {
                createCallVideoView(controllerOf(self), CallDirection::outgoing);
            }),
            add(sel::inComming_playbackFinished, [](objc::Object*, SEL) { restartCallVideo(CallDirection::incoming); }),
            add(sel::outgoing_playbackFinished, [](objc::Object*, SEL) { restartCallVideo(CallDirection::outgoing); }),
            add(sel::removeAudioView, [](objc::Object*, SEL) { removeCallVideos(); }),
        }},
    });
}

} // namespace

void startCallExtension()
{
    NivoraSetDeliverable(NivoraDeliverable::call);
    static const int installed = hookTable().install();
    (void)installed;
}

} // namespace nivora::call
