#include "platform/ui/UIViewController.h"

#include "platform/ui/UIScreen.h"

namespace {

SEL selLoadView() { static SEL s = sel_registerName("loadView"); return s; }
SEL selViewDidLoad() { static SEL s = sel_registerName("viewDidLoad"); return s; }
SEL selViewWillAppear() { static SEL s = sel_registerName("viewWillAppear:"); return s; }
SEL selViewDidAppear() { static SEL s = sel_registerName("viewDidAppear:"); return s; }
SEL selViewWillDisappear() { static SEL s = sel_registerName("viewWillDisappear:"); return s; }
SEL selViewDidDisappear() { static SEL s = sel_registerName("viewDidDisappear:"); return s; }
SEL selViewWillLayoutSubviews() { static SEL s = sel_registerName("viewWillLayoutSubviews"); return s; }
SEL selViewDidLayoutSubviews() { static SEL s = sel_registerName("viewDidLayoutSubviews"); return s; }

} // namespace

void UIViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(selLoadView(), objc::imp<void()>([](objc::Object* self, SEL) {
        static_cast<UIViewController*>(self)->setView(UIView::create(UIScreen::mainScreen()->bounds()));
    }), "v@:");
    for (SEL sel : {selViewDidLoad(), selViewWillLayoutSubviews(), selViewDidLayoutSubviews()})
        cls->addMethod(sel, objc::imp<void()>([](objc::Object*, SEL) {}), "v@:");
    for (SEL sel : {selViewWillAppear(), selViewDidAppear(), selViewWillDisappear(), selViewDidDisappear()})
        cls->addMethod(sel, objc::imp<void(bool)>([](objc::Object*, SEL, bool) {}), "v@:B");
}

std::shared_ptr<UIViewController> UIViewController::createAs(objc::Class* cls)
{
    return objc::makeAs<UIViewController>(cls);
}

std::shared_ptr<UIView> UIViewController::view()
{
    if (!m_view) {
        loadView();
        if (!m_view) // a loadView that made nothing still leaves a view
            setView(UIView::create(UIScreen::mainScreen()->bounds()));
        viewDidLoad();
    }
    return m_view;
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    if (m_view && m_view->viewController().get() == this)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
}

void UIViewController::loadView() { objc::send<void()>(this, selLoadView()); }
void UIViewController::viewDidLoad() { objc::send<void()>(this, selViewDidLoad()); }
void UIViewController::viewWillAppear(bool animated) { objc::send<void(bool)>(this, selViewWillAppear(), animated); }
void UIViewController::viewDidAppear(bool animated) { objc::send<void(bool)>(this, selViewDidAppear(), animated); }
void UIViewController::viewWillDisappear(bool animated) { objc::send<void(bool)>(this, selViewWillDisappear(), animated); }
void UIViewController::viewDidDisappear(bool animated) { objc::send<void(bool)>(this, selViewDidDisappear(), animated); }
void UIViewController::viewWillLayoutSubviews() { objc::send<void()>(this, selViewWillLayoutSubviews()); }
void UIViewController::viewDidLayoutSubviews() { objc::send<void()>(this, selViewDidLayoutSubviews()); }

void UIViewController::setTitle(std::string title)
{
    m_title = std::move(title);
    navigationItem()->setTitle(m_title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = objc::make<UINavigationItem>();
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

UIResponder* UIViewController::nextResponder() const
{
    return m_view ? m_view->superview().get() : nullptr;
}
