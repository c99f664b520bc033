#pragma once
// A view controller for container tests that writes down, in one shared log, every
// appearance method it receives through the runtime ("A willAppear"), and whether
// its navigation controller was known when its view loaded.

#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nv::test {

class TestPage : public UIViewController {
    NV_OBJC_CLASS(TestPage, UIViewController)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
            objc::sendSuper(TestPage::objcClass(), self, sel::viewDidLoad);
            auto* page = static_cast<TestPage*>(self);
            page->hadNavigationControllerAtLoad = page->navigationController() != nullptr;
        });
        struct Named {
            objc::TypedSelector<void(bool)>* selector;
            const char* name;
        };
        for (Named n : {Named{&sel::viewWillAppear, "willAppear"}, Named{&sel::viewDidAppear, "didAppear"},
                        Named{&sel::viewWillDisappear, "willDisappear"}, Named{&sel::viewDidDisappear, "didDisappear"}})
            cls->addMethod(*n.selector, [n](objc::Object* self, SEL, bool animated) {
                objc::sendSuper(TestPage::objcClass(), self, *n.selector, animated);
                auto* page = static_cast<TestPage*>(self);
                if (page->log)
                    page->log->push_back(page->title() + " " + n.name);
            });
    }

    static std::shared_ptr<TestPage> named(const std::string& title, std::vector<std::string>* log)
    {
        auto page = UIViewController::create<TestPage>();
        page->setTitle(title);
        page->log = log;
        return page;
    }

    std::vector<std::string>* log = nullptr;
    bool hadNavigationControllerAtLoad = false;
};

// A phone-sized key window whose root is a navigation controller over a page titled
// "设置", laid out on the virtual clock, with the page log cleared.
class NavigationWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        root = TestPage::named("设置", &log);
        navigation = UINavigationController::createWithRootViewController(root);
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
        time.runUntilIdle();
        log.clear();
    }

    VirtualTime time;
    ui::TouchDriver driver{[this](Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
    std::vector<std::string> log;
    std::shared_ptr<TestPage> root;
    std::shared_ptr<UINavigationController> navigation;
};

} // namespace nv::test
