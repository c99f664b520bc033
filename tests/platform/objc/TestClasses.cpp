/*
 * Gives Shape and Square their runtime methods. Shape's C++ functions only send the matching
 * message, so overrides and hooks also take effect for plain C++ calls.
 */
#include "TestClasses.h"

#include <gtest/gtest.h>

namespace testclasses {

void Shape::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layout, [](objc::Object* self, SEL) {
        static_cast<Shape*>(self)->trace.push_back("Shape.layout");
    });
    cls->addMethod(sel::scaled, [](objc::Object* self, SEL, double factor) {
        return static_cast<Shape*>(self)->size * factor;
    });
}

void Shape::layout()
{
    objc::send(this, sel::layout);
}

double Shape::scaled(double factor)
{
    return objc::send(this, sel::scaled, factor);
}

void Square::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layout, [](objc::Object* self, SEL) {
        // Runs the superclass's layout first, so its step precedes "Square.layout" in the trace.
        objc::sendSuper(Square::objcClass(), self, sel::layout);
        static_cast<Square*>(self)->trace.push_back("Square.layout");
    });
}

std::string uniqueClassName(const char* base)
{
    // This is null outside a running test, so call it only from within one. The same base used
    // twice in one test gives the same name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(base) + "_" + info->test_suite_name() + "_" + info->name();
}

} // namespace testclasses
