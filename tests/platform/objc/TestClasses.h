#pragma once
// Small runtime classes shaped like the platform's views: a base whose hookable
// methods are called through dispatch, and a C++ subclass that overrides one of them
// and calls the base behaviour through sendSuper.

#include "platform/objc/NSObject.h"

#include <string>
#include <vector>

namespace testclasses {

namespace sel {
inline constinit objc::TypedSelector<void()> layout{"layout"};
inline constinit objc::TypedSelector<double(double)> scaled{"scaled:"};
} // namespace sel

class Shape : public NSObject {
    NV_OBJC_CLASS(Shape, NSObject)
public:
    static void registerMethods(objc::Class* cls);

    void layout();
    double scaled(double factor);

    std::vector<std::string> trace;
    double size = 2.0;
};

class Square : public Shape {
    NV_OBJC_CLASS(Square, Shape)
public:
    static void registerMethods(objc::Class* cls);
};

// Subclass with no methods of its own.
class Dot : public Shape {
    NV_OBJC_CLASS(Dot, Shape)
};

// Never named by a test: it is found by name only.
class FoundByName : public Shape {
    NV_OBJC_CLASS(FoundByName, Shape)
};

// A runtime-only class name that is unique to the running test.
std::string uniqueClassName(const char* base);

} // namespace testclasses
