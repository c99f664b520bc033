/*
 * Checks when views lay out, in what order, and what hooks and controllers see of it. Changes to a
 * view mark it, and running the virtual run loop or calling layoutIfNeeded lays out what is
 * marked. A hook on UIView's base layout appends the class name of the view to the list that
 * recorded points at, and the fixture aims that pointer at its own list for the length of a test.
 * The view and controller subclasses here count or log their own calls, so the tests can compare
 * both records.
 */
#include "platform/objc/Runtime.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIViewControllerWrapperView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A C++ subclass with a layout of its own that runs the base layout too.
class StackView : public UIView {
    NV_OBJC_CLASS(StackView, UIView)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
            // The base layout runs first, and it is where the hook of hookBaseLayoutOnce sits;
            // without this call a StackView would not show up in the recorded names.
            objc::sendSuper(StackView::objcClass(), self, sel::layoutSubviews);
            auto* stack = static_cast<StackView*>(self);
            ++stack->ownLayouts;
            CGFloat y = 0;
            for (const auto& subview : stack->subviews()) {
                // Subviews get y 0, 20, 40 and so on in subview order, at the full width of the
                // stack, whatever frame they had before.
                subview->setFrame(CGRectMake(0, y, stack->bounds().size.width, 20));
                y += 20;
            }
        });
    }
    int ownLayouts = 0;
};

// Every view class laid out while recording, through a hook on UIView's base layout.
std::vector<std::string>* recorded = nullptr;

void hookBaseLayoutOnce()
{
    // The hook stays for the life of the process. The static makes it install once however many
    // tests run; a second installation would wrap the first and record each layout twice.
    static bool hooked = [] {
        // Static because a lambda without captures can still reach it, and because the hook uses
        // it long after this function has returned.
        static objc::IMP previous;
        return MSHookMessageEx(UIView::objcClass(), sel::layoutSubviews, [](objc::Object* self, SEL) {
            objc::call(previous, self, sel::layoutSubviews);
            if (recorded)
                recorded->push_back(self->isa()->name());
        }, &previous);
    }();
    ASSERT_TRUE(hooked);
}

class Layout : public testing::Test {
protected:
    void SetUp() override
    {
        hookBaseLayoutOnce();
        recorded = &laidOut;
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
        // Showing the window marks views itself. That layout is run and forgotten here, so a
        // test's list begins empty.
        time.runUntilIdle();
        laidOut.clear();
    }
    // The hook outlives the fixture, so the pointer must not be left aimed at a list that is about
    // to be destroyed.
    void TearDown() override { recorded = nullptr; }

    size_t count(const std::string& className) const
    {
        return static_cast<size_t>(std::count(laidOut.begin(), laidOut.end(), className));
    }

    nv::test::VirtualTime time;
    std::shared_ptr<UIWindow> window;
    std::vector<std::string> laidOut;
};

TEST_F(Layout, TheRunLoopLaysOutMarkedViewsAndHooksReachSubclasses)
{
    // Adds no layoutSubviews of its own, so its layout is found on UIView, hook included.
    objc::Class* wrapperClass = objc::registerClass("TestWrapperView", UIView::objcClass());
    auto wrapper = UIView::createAs(wrapperClass, CGRectMake(0, 0, 390, 400));
    auto image = UIView::create<UIImageView>(CGRectMake(0, 0, 10, 10));
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    auto stack = UIView::create<StackView>(CGRectMake(0, 400, 390, 100));
    // These two plain views are the UIView count of 2 below, and the second ends at y 20 in the
    // stack.
    stack->addSubview(UIView::create());
    stack->addSubview(UIView::create());
    wrapper->addSubview(UIView::create<UIViewControllerWrapperView>());
    wrapper->addSubview(image);
    wrapper->addSubview(button);
    window->addSubview(wrapper);
    window->addSubview(stack);
    EXPECT_TRUE(laidOut.empty()); // nothing until the run loop's before-waiting step

    time.runUntilIdle();
    // Each view once; the button's own image view and title label are among them.
    for (auto [name, times] : {std::pair{"TestWrapperView", 1u}, {"UIImageView", 2u}, {"UILabel", 1u}, {"UIButton", 1u},
                               {"StackView", 1u}, {"UIView", 2u}, {"UIViewControllerWrapperView", 1u},
                               {"UIWindow", 1u}})
        EXPECT_EQ(count(name), times) << name;
    EXPECT_EQ(stack->ownLayouts, 1);
    EXPECT_EQ(stack->subviews()[1]->frame(), CGRectMake(0, 20, 390, 20));

    laidOut.clear();
    time.runFor(1s);
    EXPECT_TRUE(laidOut.empty()); // nothing marked, nothing laid out
}

TEST_F(Layout, AHookOnAHostClassRunsItsWorkAfterTheBaseLayout)
{
    objc::Class* cls = objc::registerClass("TestPageContainer", UIView::objcClass());
    static objc::IMP previous;
    static std::vector<std::string> order;
    order.clear();
    ASSERT_TRUE(MSHookMessageEx(cls, sel::layoutSubviews, [](objc::Object* self, SEL) {
        // The class inherits its layout, so previous has to lead to UIView's hooked one; the count
        // of 1 below shows that it does.
        objc::call(previous, self, sel::layoutSubviews);
        order.push_back("container work");
        static_cast<UIView*>(self)->setBackgroundColor(UIColor::clearColor());
    }, &previous));
    auto container = UIView::createAs(cls, CGRectMake(0, 0, 100, 100));
    container->setBackgroundColor(UIColor::redColor());
    window->addSubview(container);
    time.runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>{"container work"});
    EXPECT_EQ(count("TestPageContainer"), 1u); // the base layout ran first
    EXPECT_EQ(container->backgroundColor(), UIColor::clearColor());
}

TEST_F(Layout, LayoutIfNeededLaysOutAtOnce)
{
    auto stack = UIView::create<StackView>(CGRectMake(0, 0, 100, 100));
    window->addSubview(stack);
    stack->layoutIfNeeded();
    EXPECT_EQ(stack->ownLayouts, 1);
    stack->layoutIfNeeded();
    EXPECT_EQ(stack->ownLayouts, 1);
    stack->setNeedsLayout();
    stack->layoutIfNeeded();
    EXPECT_EQ(stack->ownLayouts, 2);

    // A view outside any window lays out only when asked.
    auto loose = UIView::create<StackView>(CGRectMake(0, 0, 100, 100));
    loose->setNeedsLayout();
    time.runUntilIdle();
    EXPECT_EQ(loose->ownLayouts, 0);
    loose->layoutIfNeeded();
    EXPECT_EQ(loose->ownLayouts, 1);
}

TEST_F(Layout, ASizeChangeLaysOutTheViewAMoveDoesNot)
{
    auto outer = UIView::create<StackView>(CGRectMake(0, 0, 300, 300));
    auto inner = UIView::create<StackView>(CGRectMake(0, 0, 100, 100));
    outer->addSubview(inner);
    window->addSubview(outer);
    time.runUntilIdle();
    int outerBefore = outer->ownLayouts, innerBefore = inner->ownLayouts;

    // The outer layout sets the inner frame to (0, 0, 300, 20) each time.
    inner->setFrame(CGRectMake(0, 0, 300, 20));
    // inner already has this frame from outer's layout, so setting it again marks neither view.
    time.runUntilIdle();
    EXPECT_EQ(outer->ownLayouts, outerBefore);
    EXPECT_EQ(inner->ownLayouts, innerBefore);

    // The new size marks inner alone. outer is not laid out, so inner keeps 50 x 50 until the
    // subview added below makes outer put it back to 300 x 20.
    inner->setFrame(CGRectMake(0, 0, 50, 50));
    time.runUntilIdle();
    EXPECT_EQ(outer->ownLayouts, outerBefore);
    EXPECT_EQ(inner->ownLayouts, innerBefore + 1);

    // Adding a subview lays out the superview again.
    outer->addSubview(UIView::create());
    time.runUntilIdle();
    EXPECT_EQ(outer->ownLayouts, outerBefore + 1);
    EXPECT_EQ(inner->frame(), CGRectMake(0, 0, 300, 20));
}

class RecordingController : public UIViewController {
    NV_OBJC_CLASS(RecordingController, UIViewController)
public:
    static void registerMethods(objc::Class* cls)
    {
        // Builds a method body for a step name. The lambda keeps the bare pointer, so the name
        // must outlive the class, as the string literals passed below do. The appearance methods
        // take an extra bool, hence the second factory.
        auto record = [](const char* step) {
            return [step](objc::Object* self, SEL) { static_cast<RecordingController*>(self)->steps.push_back(step); };
        };
        auto recordAnimated = [](const char* step) {
            return [step](objc::Object* self, SEL, bool) { static_cast<RecordingController*>(self)->steps.push_back(step); };
        };
        cls->addMethod(sel::viewDidLoad, record("viewDidLoad"));
        cls->addMethod(sel::viewWillLayoutSubviews, record("viewWillLayoutSubviews"));
        cls->addMethod(sel::viewDidLayoutSubviews, record("viewDidLayoutSubviews"));
        cls->addMethod(sel::viewWillAppear, recordAnimated("viewWillAppear"));
        cls->addMethod(sel::viewDidAppear, recordAnimated("viewDidAppear"));
        cls->addMethod(sel::viewWillDisappear, recordAnimated("viewWillDisappear"));
    }
    std::vector<std::string> steps;
};

TEST_F(Layout, ControllersLoadLazilyAndHearAboutAppearanceAndLayout)
{
    auto controller = UIViewController::create<RecordingController>();
    EXPECT_FALSE(controller->isViewLoaded());
    // The first call to view() loads the view and sends viewDidLoad; the later call returns the
    // same view.
    auto view = controller->view();
    EXPECT_EQ(controller->steps, std::vector<std::string>{"viewDidLoad"});
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(view->viewController(), controller);
    EXPECT_EQ(view->nextResponder(), controller.get());

    controller->steps.clear();
    window->setRootViewController(controller);
    time.runUntilIdle();
    EXPECT_EQ(controller->steps, (std::vector<std::string>{"viewWillAppear", "viewDidAppear", "viewWillLayoutSubviews",
                                                           "viewDidLayoutSubviews"}));
    EXPECT_EQ(count("UIView"), 1u);
    EXPECT_EQ(controller->nextResponder(), window.get());

    controller->steps.clear();
    window->setHidden(true);
    // Sent within setHidden itself: the run loop has not run in between.
    EXPECT_EQ(controller->steps.front(), "viewWillDisappear");
}

} // namespace
