#include "platform/ui/UIViewControllerWrapperView.h"

void UIViewControllerWrapperView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel_registerName("layoutSubviews"), objc::imp<void()>([](objc::Object* self, SEL cmd) {
        objc::sendSuper<void()>(UIViewControllerWrapperView::objcClass(), self, cmd);
    }), "v@:");
}
