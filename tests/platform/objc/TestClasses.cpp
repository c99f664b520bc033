#include "TestClasses.h"

#include <gtest/gtest.h>

namespace testclasses {

void Shape::registerMethods(objc::Class* cls)
{
    cls->addMethod(objc::sel("layout"), objc::imp<void()>([](objc::Object* self, SEL) {
        static_cast<Shape*>(self)->trace.push_back("Shape.layout");
    }), "v@:");
    cls->addMethod(objc::sel("scaled:"), objc::imp<double(double)>([](objc::Object* self, SEL, double factor) {
        return static_cast<Shape*>(self)->size * factor;
    }), "d@:d");
}

void Shape::layout()
{
    static SEL s = sel_registerName("layout");
    objc::send<void()>(this, s);
}

double Shape::scaled(double factor)
{
    static SEL s = sel_registerName("scaled:");
    return objc::send<double(double)>(this, s, factor);
}

void Square::registerMethods(objc::Class* cls)
{
    cls->addMethod(objc::sel("layout"), objc::imp<void()>([](objc::Object* self, SEL cmd) {
        objc::sendSuper<void()>(Square::objcClass(), self, cmd);
        static_cast<Square*>(self)->trace.push_back("Square.layout");
    }), "v@:");
}

std::string uniqueClassName(const char* base)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(base) + "_" + info->test_suite_name() + "_" + info->name();
}

} // namespace testclasses
