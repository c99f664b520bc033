/*
 * Gives the class its own layoutSubviews entry, whose body only forwards to the superclass.
 */
#include "platform/ui/UIViewControllerWrapperView.h"

void UIViewControllerWrapperView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UIViewControllerWrapperView::objcClass(), self, sel::layoutSubviews);
    });
}
