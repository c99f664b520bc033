// The messaging app's process.

#include "hosts/wechat/WeChatApplication.h"
#include "platform/device/ApplicationMain.h"

// Passes the application class name and registerClasses to UIApplicationMain, whose result becomes
// the exit status.
int main()
{
    using namespace nv::hosts::wechat;
    return UIApplicationMain({"WeChat", "com.tencent.xin", kApplicationClassName, registerClasses});
}
