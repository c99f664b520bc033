#pragma once
// The container that holds the view of the page a navigation controller shows. Its
// layout step is its own method, so a hook on this class reaches page containers
// only, while a hook on UIView's layout reaches them too.

#include "platform/ui/UIView.h"

class UIViewControllerWrapperView : public UIView {
    NV_OBJC_CLASS(UIViewControllerWrapperView, UIView)
public:
    static void registerMethods(objc::Class* cls);
};
