#pragma once
// The call-screen process: a window above everything else that shows the current
// call's controller (a new one for every call), and a normal window for the
// ringtone picker when the device opens it.

#include "platform/objc/Object.h"

#include <memory>

class PHAudioCallViewController;
class TKTonePickerViewController;

namespace nv::incall {

void registerCallScreenClasses();

// Makes the windows and answers the device's call and ringtone-picker events.
void launchCallScreen();

// The controller of the call in progress, if any.
std::shared_ptr<PHAudioCallViewController> currentCallController();
std::shared_ptr<TKTonePickerViewController> tonePicker();

} // namespace nv::incall
