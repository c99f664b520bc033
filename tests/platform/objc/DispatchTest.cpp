/*
 * Checks how a message finds its implementation and what happens when it cannot. Calls are made
 * through C++ methods such as layout(), which dispatch by selector, or through objc::send, where
 * the caller states the signature. A missing method, a wrong signature or an object without a
 * class throws BadMessage, whereas a null receiver is no error and yields a zero result. The last
 * test repeats dispatch on several threads while methods are being changed.
 */
#include "TestClasses.h"

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using testclasses::Shape;
using testclasses::Square;
using testclasses::uniqueClassName;

namespace {

// Turns the expected exception into text that can be compared. Only BadMessage is caught; another
// exception passes through and fails the test.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const objc::BadMessage& error) {
        return error.what();
    }
    // Matches none of the expected messages, so an action that did not throw fails the comparison.
    return "no BadMessage";
}

TEST(Dispatch, SubclassOverrideRunsAndReachesTheBaseThroughSendSuper)
{
    auto square = objc::make<Square>();
    square->layout();
    // The base entry comes first because Square's layout calls the base before recording its own
    // line.
    EXPECT_EQ(square->trace, (std::vector<std::string>{"Shape.layout", "Square.layout"}));
    EXPECT_DOUBLE_EQ(square->scaled(1.5), 3.0);
}

TEST(Dispatch, UnrecognizedSelectorIsABadMessageNamingClassAndSelector)
{
    auto square = objc::make<Square>();
    const std::string text = messageOf([&] { objc::send<void()>(square, objc::sel("fly")); });
    // Compared only up to 0x, since the address after it differs from run to run.
    EXPECT_EQ(text.rfind("-[Square fly]: unrecognized selector sent to instance 0x", 0), 0u) << text;
    // The super call of a root class has nowhere to go either.
    EXPECT_THROW(objc::sendSuper<std::string()>(NSObject::objcClass(), square.get(), objc::sel("description")),
                 objc::BadMessage);
}

TEST(Dispatch, ASignatureOtherThanTheImplementationsIsABadMessage)
{
    auto square = objc::make<Square>();
    // The signature has to match exactly: the int argument is not converted to double, and the
    // message names both signatures.
    const std::string text = messageOf([&] { objc::send<void(int)>(square, objc::sel("scaled:"), 2); });
    EXPECT_EQ(text, "-[Square scaled:]: called as void (int) but implemented as double (double)");

    // call takes an implementation directly and skips the lookup, yet it still checks the
    // signature and refuses a null implementation.
    objc::IMP layout = class_getMethodImplementation(Shape::objcClass(), objc::sel("layout"));
    EXPECT_THROW(objc::call<int()>(layout, square.get(), objc::sel("layout")), objc::BadMessage);
    EXPECT_THROW(objc::call<void()>(nullptr, square.get(), objc::sel("layout")), objc::BadMessage);
}

TEST(Dispatch, AnObjectMadeOutsideTheRuntimeHasNoClassToDispatchThrough)
{
    // Made without objc::make, the object never gets an isa. Even the plain C++ call layout() then
    // throws, because it dispatches through that class.
    auto stray = std::make_shared<Shape>();
    EXPECT_EQ(stray->isa(), nullptr);
    EXPECT_THROW(stray->layout(), objc::BadMessage);
}

TEST(Dispatch, AMessageToNullDoesNothingAndReturnsZero)
{
    // The result is the empty value of the stated return type: 0.0 for double, an empty text for
    // std::string.
    EXPECT_DOUBLE_EQ(objc::send<double(double)>(nullptr, objc::sel("scaled:"), 2.0), 0.0);
    EXPECT_EQ(objc::send<std::string()>(nullptr, objc::sel("description")), "");
    EXPECT_NO_THROW(objc::send<void()>(std::shared_ptr<Shape>(), objc::sel("layout")));
}

TEST(Dispatch, ArgumentsAndResultsOfAnyTypePassThrough)
{
    objc::Class* cls = objc::registerClass(uniqueClassName("Joiner"), NSObject::objcClass());
    // A unique_ptr can only be moved, so the argument has to travel through send and the stored
    // implementation without a copy.
    ASSERT_TRUE(class_addMethod(cls, objc::sel("join:with:"),
        objc::imp<std::string(const std::string&, std::unique_ptr<int>)>(
            [](objc::Object*, SEL, const std::string& text, std::unique_ptr<int> number) {
                return text + std::to_string(*number);
            }), "@@:@i"));
    auto joiner = objc::makeAs<NSObject>(cls);
    std::string result = objc::send<std::string(const std::string&, std::unique_ptr<int>)>(
        joiner, objc::sel("join:with:"), std::string("n="), std::make_unique<int>(7));
    EXPECT_EQ(result, "n=7");
}

TEST(Dispatch, ManyThreadsDispatchWhileMethodsAreAddedAndReplaced)
{
    // The chain is leaf, base, Shape, and the object's class is leaf, so changes on either added
    // class can affect what it dispatches to.
    objc::Class* base = objc::registerClass(uniqueClassName("Base"), Shape::objcClass());
    objc::Class* leaf = objc::registerClass(uniqueClassName("Leaf"), base);
    auto object = objc::makeAs<Shape>(leaf);

    std::atomic<bool> stop{false};
    std::atomic<long> wrong{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t) {
        senders.emplace_back([&] {
            while (!stop.load()) {
                double r = object->scaled(1.0);
                // Each implementation along the chain multiplies by its own factor: 2 for Shape's,
                // 20 for the hook on base, 200 for the hook on leaf. Any other result would mean a
                // call went astray during a change.
                if (r != 2.0 && r != 20.0 && r != 200.0)
                    ++wrong;
                // Asks for m0 to m19 while the main thread is adding them, so that lookups run
                // alongside changes to the method tables. The answer may be either and is not
                // checked.
                for (int i = 0; i < 20; ++i)
                    (void)objc::respondsToSelector(object.get(), objc::sel("m" + std::to_string(i)));
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        class_addMethod(base, objc::sel("m" + std::to_string(i)), objc::imp<void()>([](objc::Object*, SEL) {}), "v@:");
        objc::IMP previous;
        // Odd rounds hook base and even rounds hook leaf; i is captured by value, so each hook
        // keeps the factor of its own round.
        ASSERT_TRUE(MSHookMessageEx(i % 2 ? base : leaf, objc::sel("scaled:"),
            objc::imp<double(double)>([i](objc::Object*, SEL, double f) { return f * (i % 2 ? 20.0 : 200.0); }),
            &previous));
    }
    // The senders loop until they see this flag, so it has to be set before the joins, which in
    // turn must finish before the locals they refer to go away.
    stop = true;
    for (auto& thread : senders)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // The last hook, in round 199, went to base, but leaf's own hook from round 198 is found
    // first, so the result is 200 and not 20.
    EXPECT_DOUBLE_EQ(object->scaled(1.0), 200.0);
}

} // namespace
