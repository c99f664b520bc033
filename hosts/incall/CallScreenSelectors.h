#pragma once
// The call screen's methods that others hook or call, with their signatures.

#include "platform/objc/TypedSelector.h"

#include <memory>

class UIImageView;
class UIVisualEffectView;

namespace sel {
// PHAudioCallViewController. States: 1 incoming (ringing), 2 dialling, 3 the other
// side is ringing, 4 connected, 5 on hold, 6 hung up here, 7 ended otherwise.
inline constinit objc::TypedSelector<void(unsigned short, bool)> setCurrentState_animated{"setCurrentState:animated:",
                                                                                         "v@:SB"};
inline constinit objc::TypedSelector<std::shared_ptr<UIImageView>()> backgroundImageView{"backgroundImageView", "@@:"};
inline constinit objc::TypedSelector<std::shared_ptr<UIVisualEffectView>()> backgroundEffectView{"backgroundEffectView",
                                                                                                 "@@:"};
// TKTonePickerViewController: whether the list offers "none".
inline constinit objc::TypedSelector<void(bool)> setShowsNone{"setShowsNone:", "v@:B"};
} // namespace sel

enum PHCallState : unsigned short {
    PHCallStateIncoming = 1,
    PHCallStateDialing = 2,
    PHCallStateAlerting = 3,
    PHCallStateConnected = 4,
    PHCallStateHeld = 5,
    PHCallStateHungUp = 6,
    PHCallStateEnded = 7,
};
