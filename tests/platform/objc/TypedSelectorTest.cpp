/*
 * Checks that one TypedSelector carries a signature through registering, sending, calling super
 * and hooking. The type texts are verified at compile time by static_assert, the rest at run time
 * on classes registered under names unique to the test. The arithmetic in the method bodies is
 * chosen so that each result shows which of them took part.
 */
#include "TestClasses.h"

#include "platform/graphics/Geometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using testclasses::Shape;
using testclasses::uniqueClassName;

namespace {

// Encodings derived from signatures, as the method type texts of the system write them.
static_assert(objc::TypedSelector<void()>::kTypes.view() == "v@:");
// The text lists the return type, then "@:" for the receiver and selector, then the arguments;
// here a single object adds the last "@".
static_assert(objc::TypedSelector<void(id)>::kTypes.view() == "v@:@");
// A std::function argument is written "@?", the notation for a block.
static_assert(objc::TypedSelector<void(id, std::function<void(id)>)>::kTypes.view() == "v@:@@?");
static_assert(objc::TypedSelector<void(unsigned short, bool)>::kTypes.view() == "v@:SB");
// A struct is written with its name alone, without its fields.
static_assert(objc::TypedSelector<id(CGRect)>::kTypes.view() == "@@:{CGRect}");
static_assert(objc::TypedSelector<unsigned long()>::kTypes.view() == "Q@:");
// Optional strings and vectors count as objects in the text, while a SEL argument is ":".
static_assert(objc::TypedSelector<void(std::optional<std::string>, std::vector<int>, SEL)>::kTypes.view() == "v@:@@:");

namespace typedsel {
// The second text is optional and must equal the one derived from the signature; a mismatch stops
// compilation.
inline constinit objc::TypedSelector<void(id)> handleDoubleTap{"handleDoubleTap:", "v@:@"};
inline constinit objc::TypedSelector<double(double, double)> scaledBy_plus{"scaledBy:plus:"};
} // namespace typedsel

TEST(TypedSelector, ItsSelectorIsTheOneInternedForItsText)
{
    EXPECT_EQ(typedsel::handleDoubleTap.sel(), sel_registerName("handleDoubleTap:"));
    // Asked twice to show that a repeated lookup yields the same selector.
    EXPECT_EQ(typedsel::handleDoubleTap.sel(), typedsel::handleDoubleTap.sel());
    EXPECT_STREQ(typedsel::handleDoubleTap.name(), "handleDoubleTap:");
}

TEST(TypedSelector, RegistersSendsSendsToSuperAndHooksWithOneSignature)
{
    objc::Class* base = objc::registerClass(uniqueClassName("Base"), Shape::objcClass());
    objc::Class* derived = objc::registerClass(uniqueClassName("Derived"), base);
    ASSERT_TRUE(base->addMethod(typedsel::scaledBy_plus, [](objc::Object*, SEL, double f, double p) { return 2 * f + p; }));
    ASSERT_TRUE(derived->addMethod(typedsel::scaledBy_plus, [derived](objc::Object* self, SEL, double f, double p) {
        return 10 * objc::sendSuper(derived, self, typedsel::scaledBy_plus, f, p);
    }));
    EXPECT_EQ(class_getMethodImplementation(base, typedsel::scaledBy_plus.sel()) != nullptr, true);

    auto object = objc::makeAs<Shape>(derived);
    // The base gives 2 * 3 + 1 = 7 and the derived method multiplies it by 10.
    EXPECT_DOUBLE_EQ(objc::send(object, typedsel::scaledBy_plus, 3.0, 1.0), 70);

    // Static, so the replacement can use it without a capture and it stays valid for as long as
    // the hook is installed.
    static objc::IMP previous;
    ASSERT_TRUE(MSHookMessageEx(base, typedsel::scaledBy_plus, [](objc::Object* self, SEL, double f, double p) {
        return objc::call(previous, self, typedsel::scaledBy_plus, f, p) + 0.5;
    }, &previous));
    // The hook sits below the derived override, so its 0.5 is added before the multiplication: (7
    // + 0.5) * 10 = 75.
    EXPECT_DOUBLE_EQ(objc::send(object, typedsel::scaledBy_plus, 3.0, 1.0), 75);

    // The untyped form still meets the same signature check.
    EXPECT_THROW((objc::send<double(int)>(object, typedsel::scaledBy_plus.sel(), 3)), objc::BadMessage);
}

TEST(TypedSelector, AMessageToNilReturnsAValueInitialisedResult)
{
    // The pointer has a type so that send can be called on it. With a real receiver the base
    // method would give 7 for these arguments.
    const objc::Object* nothing = nullptr;
    EXPECT_DOUBLE_EQ(objc::send(nothing, typedsel::scaledBy_plus, 3.0, 1.0), 0);
}

} // namespace
