/*
 * Checks how replacing and adding methods on runtime classes changes what their objects do. Every
 * test builds its own Hierarchy, changes it with MSHookMessageEx or class_addMethod, then sends
 * messages to Shape objects made for those classes. Most method bodies append a step to the
 * object's trace, so a trace shows both which bodies ran and in what order they called one
 * another. An IMP that receives the previous implementation is filled in by the hook call and read
 * later, when the replacement runs.
 */
#include "TestClasses.h"

#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>


using testclasses::Shape;
using testclasses::uniqueClassName;

namespace {

// The cast is unchecked, so self must really be a Shape. That holds here because the hierarchy
// descends from Shape's class and the objects are created with makeAs<Shape>.
void record(objc::Object* self, const std::string& step)
{
    static_cast<Shape*>(self)->trace.push_back(step);
}

// A base like UIView, a subclass that overrides layout and calls the base, and one
// that only inherits it; all runtime-only, so hooks stay inside this test.
struct Hierarchy {
    // Must stay declared before the other two: members are initialised in declaration order, and
    // both of the others pass base as their superclass.
    objc::Class* base;
    objc::Class* overriding;
    objc::Class* inheriting;

    Hierarchy()
        : base(objc::registerClass(uniqueClassName("View"), Shape::objcClass()))
        , overriding(objc::registerClass(uniqueClassName("Label"), base))
        , inheriting(objc::registerClass(uniqueClassName("Spacer"), base))
    {
        // This body does not call its superclass, so "Shape.layout" never shows up in the traces
        // below.
        class_addMethod(base, objc::sel("layout"), objc::imp<void()>([](objc::Object* self, SEL) {
            record(self, "View");
        }), "v@:");
        // Copied to a local so that the lambda captures the class pointer by value. Capturing this
        // would tie the method body to the lifetime of the Hierarchy object.
        objc::Class* label = overriding;
        class_addMethod(label, objc::sel("layout"), objc::imp<void()>([label](objc::Object* self, SEL cmd) {
            // The class passed is the one that owns this body, not the class of self, so the
            // search for the next implementation starts at its superclass. Recording after the
            // call puts "View" ahead of "Label".
            objc::sendSuper<void()>(label, self, cmd);
            record(self, "Label");
        }), "v@:");
    }
};

TEST(Hook, AReplacementOnTheBaseReachesSubclassesThatRunTheBaseMethod)
{
    Hierarchy h;
    objc::IMP original;
    // The lambda captures original by reference because it has no value yet; the same call fills
    // it in. The variable must therefore outlive every message that reaches this hook.
    ASSERT_TRUE(MSHookMessageEx(h.base, objc::sel("layout"), objc::imp<void()>([&original](objc::Object* self, SEL cmd) {
        objc::call<void()>(original, self, cmd);
        record(self, "hook");
    }), &original));
    ASSERT_NE(original, nullptr);

    // Label's own body runs first and calls super, which now finds the hook. The hook runs the
    // original, giving "View", then adds "hook", and control returns to Label, which adds its step
    // last.
    auto label = objc::makeAs<Shape>(h.overriding);
    label->layout();
    EXPECT_EQ(label->trace, (std::vector<std::string>{"View", "hook", "Label"}));

    auto spacer = objc::makeAs<Shape>(h.inheriting);
    spacer->layout();
    EXPECT_EQ(spacer->trace, (std::vector<std::string>{"View", "hook"}));
}

TEST(Hook, ThePreviousImplementationRunsTheHostBehaviourAndReturnsItsResult)
{
    Hierarchy h;
    objc::IMP original;
    // The base has no "scaled:" of its own and inherits it from Shape, so the hook has to land on
    // the base without altering Shape.
    ASSERT_TRUE(MSHookMessageEx(h.base, objc::sel("scaled:"), objc::imp<double(double)>(
        [&original](objc::Object* self, SEL cmd, double factor) {
            return objc::call<double(double)>(original, self, cmd, factor) + 100;
        }), &original));
    auto view = objc::makeAs<Shape>(h.base);
    // The size is 2.0 by default, so the inherited method gives 2 * 4 = 8 and the hook adds 100.
    EXPECT_DOUBLE_EQ(view->scaled(4), 108);
    EXPECT_DOUBLE_EQ(objc::call<double(double)>(original, view.get(), objc::sel("scaled:"), 4), 8);
    // Other classes that inherit from the hooked class's superclass are untouched.
    EXPECT_DOUBLE_EQ(objc::make<Shape>()->scaled(4), 8);
}

TEST(Hook, HookingAnInheritedMethodChangesOnlyThatClassAndKeepsFollowingTheBase)
{
    Hierarchy h;
    objc::IMP inherited;
    // Recording before the call to the inherited implementation puts the outermost hook first in
    // the trace, the reverse of the tests that record afterwards.
    ASSERT_TRUE(MSHookMessageEx(h.inheriting, objc::sel("layout"), objc::imp<void()>([&inherited](objc::Object* self, SEL cmd) {
        record(self, "spacer hook");
        objc::call<void()>(inherited, self, cmd);
    }), &inherited));
    // Adding fails because the hook gave the class a "layout" of its own, where before it only
    // inherited one.
    EXPECT_TRUE(class_addMethod(h.inheriting, objc::sel("layout"), objc::imp<void()>([](objc::Object*, SEL) {}), "v@:") == false);

    // A later hook on the base is seen through the inherited implementation.
    objc::IMP baseOriginal;
    // Installed after the subclass was hooked. If inherited were a fixed pointer to the base's
    // body at that earlier moment, "base hook" would be missing from the spacer's trace.
    ASSERT_TRUE(MSHookMessageEx(h.base, objc::sel("layout"), objc::imp<void()>([&baseOriginal](objc::Object* self, SEL cmd) {
        record(self, "base hook");
        objc::call<void()>(baseOriginal, self, cmd);
    }), &baseOriginal));

    auto spacer = objc::makeAs<Shape>(h.inheriting);
    spacer->layout();
    EXPECT_EQ(spacer->trace, (std::vector<std::string>{"spacer hook", "base hook", "View"}));
    // An object of the base sees only the base's hook, so the subclass's replacement did not leak
    // upwards.
    auto view = objc::makeAs<Shape>(h.base);
    view->layout();
    EXPECT_EQ(view->trace, (std::vector<std::string>{"base hook", "View"}));
}

TEST(Hook, TwoHooksOnOneMethodChainInOrderOfInstallation)
{
    Hierarchy h;
    objc::IMP first, second;
    ASSERT_TRUE(MSHookMessageEx(h.base, objc::sel("layout"), objc::imp<void()>([&first](objc::Object* self, SEL cmd) {
        objc::call<void()>(first, self, cmd);
        record(self, "first");
    }), &first));
    // The previous implementation handed back here is the first hook, not the View body. A call
    // therefore goes second, first, View, and the steps are recorded as the calls return.
    ASSERT_TRUE(MSHookMessageEx(h.base, objc::sel("layout"), objc::imp<void()>([&second](objc::Object* self, SEL cmd) {
        objc::call<void()>(second, self, cmd);
        record(self, "second");
    }), &second));
    auto view = objc::makeAs<Shape>(h.base);
    view->layout();
    EXPECT_EQ(view->trace, (std::vector<std::string>{"View", "first", "second"}));
}

TEST(Hook, AddedMethodsAnswerRespondsToSelectorAndOverrideTheSuperclass)
{
    Hierarchy h;
    auto spacer = objc::makeAs<Shape>(h.inheriting);
    SEL added = objc::sel("refreshLockScreen");
    EXPECT_FALSE(objc::respondsToSelector(spacer.get(), added)); // also caches the negative answer
    // The method is added to the superclass after the subclass has already answered no, so a
    // cached negative answer must not survive the addition.
    ASSERT_TRUE(class_addMethod(h.base, added, objc::imp<void()>([](objc::Object* self, SEL) { record(self, "added"); }), "v@:"));
    EXPECT_TRUE(objc::respondsToSelector(spacer.get(), added));
    objc::send<void()>(spacer, added);
    EXPECT_EQ(spacer->trace, std::vector<std::string>{"added"});

    // The superclass's definition does not count as the class's own.
    EXPECT_TRUE(class_addMethod(h.inheriting, objc::sel("scaled:"), objc::imp<double(double)>(
        [](objc::Object*, SEL, double) { return -1.0; }), "d@:d"));
    // The object existed before the method was added and still picks it up. Shape's version would
    // have returned 2 * 3 = 6.
    EXPECT_DOUBLE_EQ(spacer->scaled(3), -1.0);
}

TEST(Hook, InvalidArgumentsHaveNoEffect)
{
    Hierarchy h;
    auto body = objc::imp<void()>([](objc::Object*, SEL) {});
    EXPECT_FALSE(class_addMethod(nullptr, objc::sel("layout"), body, "v@:"));
    EXPECT_FALSE(class_addMethod(h.base, nullptr, body, "v@:"));
    EXPECT_FALSE(class_addMethod(h.base, objc::sel("other"), nullptr, "v@:"));
    EXPECT_FALSE(class_addMethod(h.base, objc::sel("layout"), body, "v@:")); // already its own

    // Starts out non-null so that the null check after the refused hook proves the call cleared
    // it, rather than finding it null from the start.
    objc::IMP previous = body;
    EXPECT_FALSE(MSHookMessageEx(nullptr, objc::sel("layout"), body, &previous));
    EXPECT_EQ(previous, nullptr);
    EXPECT_FALSE(MSHookMessageEx(h.base, nullptr, body, &previous));
    EXPECT_FALSE(MSHookMessageEx(h.base, objc::sel("layout"), nullptr, &previous));
    // A selector that no class in the chain implements cannot be hooked, and the attempt must not
    // add it as a new method either, which the next check confirms.
    EXPECT_FALSE(MSHookMessageEx(h.base, objc::sel("neverImplemented"), body, &previous));
    EXPECT_FALSE(objc::respondsToSelector(objc::makeAs<Shape>(h.base).get(), objc::sel("neverImplemented")));
    // A caller that does not need the previous implementation may pass null for it.
    EXPECT_TRUE(MSHookMessageEx(h.base, objc::sel("layout"), body, nullptr));
}

TEST(Hook, AReplacementWithAnotherSignatureIsRefusedAndLogged)
{
    nv::test::DeviceFolder device;

    Hierarchy h;
    objc::IMP previous;
    // The registered "layout" takes no arguments while this replacement takes an int. The refusal
    // leaves previous null and the View body in place.
    EXPECT_FALSE(MSHookMessageEx(h.base, objc::sel("layout"), objc::imp<void(int)>([](objc::Object*, SEL, int) {}), &previous));
    EXPECT_EQ(previous, nullptr);
    auto view = objc::makeAs<Shape>(h.base);
    view->layout();
    EXPECT_EQ(view->trace, std::vector<std::string>{"View"});

    const std::string log = nv::test::systemLogText();
    // The expected text begins at the selector, so the match does not depend on what the log
    // writes before it. The whole log is printed if the text is not found.
    EXPECT_NE(log.find(" layout] is void (), the replacement is void (int); not replaced"), std::string::npos) << log;
}

} // namespace
