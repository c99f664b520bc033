#pragma once
// The methods the call extension adds to the call screen's controller.

#include "platform/objc/TypedSelector.h"

namespace sel {
inline constinit objc::TypedSelector<void()> createInCallVideoView{"createInCallVideoView", "v@:"};
inline constinit objc::TypedSelector<void()> createOutCallVideoView{"createOutCallVideoView", "v@:"};
inline constinit objc::TypedSelector<void()> inComming_playbackFinished{"inComming_playbackFinished", "v@:"};
inline constinit objc::TypedSelector<void()> outgoing_playbackFinished{"outgoing_playbackFinished", "v@:"};
inline constinit objc::TypedSelector<void()> removeAudioView{"removeAudioView", "v@:"};
} // namespace sel
