/*
 * Gives the window class a layoutSubviews of its own that just calls the inherited one.
 */
#include "hosts/wechat/iConsoleWindow.h"

void iConsoleWindow::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(iConsoleWindow::objcClass(), self, sel::layoutSubviews);
    });
}
