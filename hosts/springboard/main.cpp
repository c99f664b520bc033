// The shell's process: "SpringBoard", whose application object is a SpringBoard.

#include "hosts/springboard/Shell.h"
#include "platform/device/ApplicationMain.h"

int main()
{
    return UIApplicationMain({"SpringBoard", "com.apple.springboard", "SpringBoard", nv::shell::registerShellClasses});
}
