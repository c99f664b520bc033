/*
 * Checks the runtime's classes and objects: lookup by name, superclass links, object creation,
 * descriptions and selectors. C++ classes are registered when their library loads, while tests add
 * runtime-only classes with registerClass. Those take names from uniqueClassName, because
 * registering a name already in use gives back the existing class or null. An object's isa may
 * thus be a runtime-only class while its C++ type comes from an ancestor, and several tests check
 * the two separately.
 */
#include "TestClasses.h"

#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

using testclasses::Dot;
using testclasses::Shape;
using testclasses::Square;
using testclasses::uniqueClassName;

namespace {

TEST(Class, CppClassesRegisterUnderTheirNamesWithTheirSuperclasses)
{
    ASSERT_EQ(objc_getClass("Square"), Square::objcClass());
    EXPECT_EQ(class_getSuperclass(Square::objcClass()), Shape::objcClass());
    EXPECT_EQ(class_getSuperclass(Shape::objcClass()), NSObject::objcClass());
    // NSObject is a root: its null superclass is what ends a walk up the chain.
    EXPECT_EQ(class_getSuperclass(NSObject::objcClass()), nullptr);
    EXPECT_STREQ(class_getName(Shape::objcClass()), "Shape");
    // A null class still gives printable text, whereas looking up an unknown name gives null.
    EXPECT_STREQ(class_getName(nullptr), "nil");
    EXPECT_EQ(objc_getClass("NoSuchHostClass"), nullptr);
    EXPECT_EQ(objc_getClass(""), nullptr);
}

TEST(Class, ClassesAreRegisteredWhenTheirLibraryLoads)
{
    // Nothing in this test touches the C++ type, so the class can be found only if it was
    // registered beforehand.
    objc::Class* cls = objc_getClass("FoundByName");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(class_getSuperclass(cls), Shape::objcClass());
    EXPECT_TRUE(class_respondsToSelector(cls, objc::sel("scaled:")));
}

TEST(Class, RegisteringANameAgainKeepsTheFirstClassOrRefusesAnotherSuperclass)
{
    const std::string name = uniqueClassName("Dock");
    objc::Class* dock = objc::registerClass(name, Shape::objcClass());
    ASSERT_NE(dock, nullptr);
    // Registering the same name with the same superclass is repeatable and returns the first
    // class. Another superclass gives null and leaves the first registration in place, as the
    // lookup below shows.
    EXPECT_EQ(objc::registerClass(name, Shape::objcClass()), dock);
    EXPECT_EQ(objc::registerClass(name, NSObject::objcClass()), nullptr);
    EXPECT_EQ(objc_getClass(name), dock);
}

TEST(Class, ObjectsTakeTheRuntimeClassOfTheirMostDerivedType)
{
    EXPECT_EQ(objc::make<Square>()->isa(), Square::objcClass());
    // A C++ subclass without methods of its own is still its own runtime class and
    // inherits everything.
    auto dot = objc::make<Dot>();
    EXPECT_EQ(dot->isa(), Dot::objcClass());
    dot->layout();
    EXPECT_EQ(dot->trace, std::vector<std::string>{"Shape.layout"});
    EXPECT_EQ(class_getMethodImplementation(Dot::objcClass(), objc::sel("layout")),
              class_getMethodImplementation(Shape::objcClass(), objc::sel("layout"))); // inherited, not copied

    objc::Class* dock = objc::registerClass(uniqueClassName("Dock"), Shape::objcClass());
    // The object is a C++ Shape whose isa is the runtime-only class. That class has no scaled: of
    // its own, so the call finds Shape's through the superclass and doubles 3 to 6.
    auto hostObject = objc::makeAs<Shape>(dock);
    EXPECT_EQ(hostObject->isa(), dock);
    EXPECT_DOUBLE_EQ(hostObject->scaled(3), 6);
}

TEST(Class, MakeAsRefusesAClassOutsideTheTypesHierarchy)
{
    objc::Class* unrelated = objc::registerClass(uniqueClassName("Unrelated"), NSObject::objcClass());
    // Unrelated descends from NSObject but not from Shape, so its objects could not be handed out
    // as Shape. A null class is refused in the same way.
    EXPECT_THROW(objc::makeAs<Shape>(unrelated), std::invalid_argument);
    EXPECT_THROW(objc::makeAs<Shape>(nullptr), std::invalid_argument);
    // A failed make leaves nothing pending for the next object.
    EXPECT_EQ(objc::make<NSObject>()->isa(), NSObject::objcClass());
}

TEST(Class, AClassFoundByNameMakesObjectsOfItsCppType)
{
    // A C++ class found only by name (a bundle's principal class) makes its own type.
    auto found = objc::createInstance(objc_getClass("FoundByName"));
    // The isa alone would not prove the C++ type, so the cast checks what was really constructed.
    ASSERT_NE(std::dynamic_pointer_cast<testclasses::FoundByName>(found), nullptr);
    EXPECT_EQ(found->isa(), objc_getClass("FoundByName"));
    // The template argument is only the type of the returned pointer; the class passed in decides
    // what is built, here a Square.
    EXPECT_NE(std::dynamic_pointer_cast<Square>(objc::createInstanceOf<Shape>(Square::objcClass())), nullptr);

    // A runtime-only subclass takes the C++ type of its nearest C++ ancestor.
    objc::Class* dock = objc::registerClass(uniqueClassName("Dock"), Square::objcClass());
    // Dock has no C++ type of its own, so the nearest ancestor that has one, Square, is
    // constructed, and isa is still set to dock.
    auto docked = objc::createInstanceOf<Shape>(dock);
    EXPECT_EQ(docked->isa(), dock);
    EXPECT_NE(std::dynamic_pointer_cast<Square>(docked), nullptr);

    // With a null class createInstance returns null, unlike makeAs, which throws.
    EXPECT_EQ(objc::createInstance(nullptr), nullptr);
    objc::Class* unrelated = objc::registerClass(uniqueClassName("Unrelated"), NSObject::objcClass());
    EXPECT_THROW(objc::createInstanceOf<Shape>(unrelated), std::invalid_argument);
}

TEST(Class, DescriptionNamesTheClassAndTheAddress)
{
    auto square = objc::make<Square>();
    char expected[64];
    // How %p prints is up to the platform, so the expected text is made with the same format
    // instead of being spelled out.
    std::snprintf(expected, sizeof expected, "<Square: %p>", static_cast<const void*>(square.get()));
    EXPECT_EQ(objc::description(square.get()), expected);
    EXPECT_EQ(square->description(), expected);
    // The free function accepts a null object, which the member call above cannot.
    EXPECT_EQ(objc::description(nullptr), "(null)");
}

TEST(Class, ADescriptionOverrideIsWhatDescriptionReturns)
{
    objc::Class* named = objc::registerClass(uniqueClassName("Named"), NSObject::objcClass());
    // Added to the runtime class alone, with no C++ override, so description has to go through the
    // selector to find it.
    ASSERT_TRUE(class_addMethod(named, objc::sel("description"), objc::imp<std::string()>([](objc::Object*, SEL) {
        return std::string("custom");
    }), "@@:"));
    // The temporary object lives until the end of the full expression, so the raw pointer stays
    // valid during the call.
    EXPECT_EQ(objc::description(objc::makeAs<NSObject>(named).get()), "custom");
}

TEST(Class, RespondsToSelectorFollowsTheSuperclassChain)
{
    auto square = objc::make<Square>();
    EXPECT_TRUE(objc::respondsToSelector(square.get(), objc::sel("scaled:")));
    // Neither Square nor Shape is the root: this answer may come from as far up as NSObject, two
    // levels above.
    EXPECT_TRUE(objc::respondsToSelector(square.get(), objc::sel("description")));
    EXPECT_FALSE(objc::respondsToSelector(square.get(), objc::sel("fly")));
    // A null object, class or selector answers false and does not throw.
    EXPECT_FALSE(objc::respondsToSelector(nullptr, objc::sel("layout")));
    EXPECT_FALSE(class_respondsToSelector(nullptr, objc::sel("layout")));
    EXPECT_FALSE(class_respondsToSelector(Square::objcClass(), nullptr));
    EXPECT_TRUE(class_respondsToSelector(Square::objcClass(), objc::sel("layout")));
}

TEST(Class, SelectorsAreInternedOnce)
{
    SEL a = sel_registerName("setCurrentState:animated:");
    // This name is put together at run time in a buffer of its own, so equal selectors show that
    // interning goes by content and not by the address of a literal. Code may therefore compare
    // selectors as pointers.
    EXPECT_EQ(a, sel_registerName(std::string("setCurrentState:") + "animated:"));
    EXPECT_NE(a, sel_registerName("setCurrentState:"));
    EXPECT_STREQ(sel_getName(a), "setCurrentState:animated:");
    EXPECT_STREQ(sel_getName(nullptr), "<null selector>");
}

} // namespace
