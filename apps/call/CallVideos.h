#pragma once
// The two single call videos behind the call screen (one for incoming calls, one for
// outgoing calls) and the call-state machine that starts, pauses and removes them.
// One set of state per process, shared by every call-screen controller in it.

#include <cstdint>
#include <memory>

class AVPlayer;
class UIView;
class UIViewController;

namespace nivora::call {

enum class CallDirection { incoming, outgoing };

struct CallVideoState {
    std::shared_ptr<UIView> incomingView;
    std::shared_ptr<AVPlayer> incomingPlayer;
    std::shared_ptr<UIView> outgoingView;
    std::shared_ptr<AVPlayer> outgoingPlayer;
    std::uint16_t currentState = 0xFFFF;     // the last state the host reported
    std::uint16_t lastHandledState = 0xFFFF; // the last state the machine acted on
    bool viewLoaded = false;                 // a call screen has loaded its view
};

CallVideoState& callVideoState();

// Builds the direction's video view (stopped, visible, at the back of the
// controller's view) and its player from the stored URL and volume; nothing when the
// URL is shorter than 7 characters.
void createCallVideoView(UIViewController& controller, CallDirection direction);
// Plays the direction's video again from the beginning.
void restartCallVideo(CallDirection direction);
// Pauses and removes both videos, and forgets them.
void removeCallVideos();

// Acts once on each change of the reported state.
void runCallStateMachine(UIViewController& controller);

} // namespace nivora::call
