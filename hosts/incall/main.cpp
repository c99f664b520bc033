// The call screen's process: "InCallService".

#include "hosts/incall/CallScreen.h"
#include "platform/device/ApplicationMain.h"

int main()
{
    // The function passed last registers the "InCallService" class, whose launch method sets up
    // the screen.
    return UIApplicationMain({"InCallService", "com.apple.InCallService", "InCallService",
                              nv::incall::registerCallScreenClasses});
}
