// Message dispatch against a plain C++ virtual call.

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

namespace benchsel {
// The double(double) signature is part of the selector's type, so a send through it needs no
// template argument, while MessageSend has to spell out send<double(double)> beside its raw SEL.
inline constinit objc::TypedSelector<double(double)> scaled{"scaled:"};
} // namespace benchsel

struct VirtualBase {
    virtual ~VirtualBase() = default;
    virtual double scaled(double factor) = 0;
};

struct VirtualShape final : VirtualBase {
    double size = 2;
    double scaled(double factor) override { return size * factor; }
};

class BenchShape : public NSObject {
    NV_OBJC_CLASS(BenchShape, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        // The cast to BenchShape is unchecked, so this method must only be reached by objects that
        // really are a BenchShape or derive from it. With size 2 and factor 1.5 it returns 3.
        cls->addMethod(benchsel::scaled, [](objc::Object* self, SEL, double factor) {
            return static_cast<BenchShape*>(self)->size * factor;
        });
    }
    double size = 2;
};

// Adds no method of its own, so a send of "scaled:" has to find the one registered on BenchShape.
class BenchSquare : public BenchShape {
    NV_OBJC_CLASS(BenchSquare, BenchShape)
};

void PlainVirtualCall(benchmark::State& state)
{
    std::unique_ptr<VirtualBase> shape = std::make_unique<VirtualShape>();
    VirtualBase* target = shape.get();
    // Hides from the optimizer which object the pointer refers to. Otherwise it could see a final
    // VirtualShape, call scaled directly or inline it, and no virtual call would be timed.
    benchmark::DoNotOptimize(target);
    double factor = 1.5;
    for (auto _ : state) {
        // Makes factor look changed on each pass, so the product cannot be folded to a constant or
        // moved out of the loop.
        benchmark::DoNotOptimize(factor);
        benchmark::DoNotOptimize(target->scaled(factor));
    }
}
BENCHMARK(PlainVirtualCall);

void MessageSend(benchmark::State& state)
{
    auto shape = objc::make<BenchSquare>(); // inherited method: one superclass step, then cached
    static SEL s = sel_registerName("scaled:");
    objc::Object* target = shape.get();
    benchmark::DoNotOptimize(target);
    double factor = 1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(factor);
        benchmark::DoNotOptimize(objc::send<double(double)>(target, s, factor));
    }
}
BENCHMARK(MessageSend);

// The same through the typed selector, which interns its SEL once and keeps it.
void MessageSendThroughATypedSelector(benchmark::State& state)
{
    auto shape = objc::make<BenchSquare>();
    objc::Object* target = shape.get();
    benchmark::DoNotOptimize(target);
    double factor = 1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(factor);
        benchmark::DoNotOptimize(objc::send(target, benchsel::scaled, factor));
    }
}
BENCHMARK(MessageSendThroughATypedSelector);

void MessageSendToAHookedMethod(benchmark::State& state)
{
    // Static because the replacement below captures nothing and still has to reach the
    // implementation it wraps.
    static objc::IMP original;
    // The benchmark library may run this function several times while it settles on an iteration
    // count. The static initializer registers and hooks the class once for all of those runs.
    static objc::Class* const hooked = [] {
        objc::Class* cls = objc::registerClass("BenchHooked", BenchShape::objcClass());
        MSHookMessageEx(cls, benchsel::scaled, [](objc::Object* self, SEL, double f) {
            return objc::call(original, self, benchsel::scaled, f) + 1;
        }, &original);
        return cls;
    }();
    // BenchHooked exists only in the runtime and has no C++ type, so the object is handled as a
    // BenchShape. Each send runs the replacement and then the original: 2 * 1.5 + 1 = 4.
    auto shape = objc::makeAs<BenchShape>(hooked);
    double factor = 1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(factor);
        benchmark::DoNotOptimize(objc::send(shape.get(), benchsel::scaled, factor));
    }
}
BENCHMARK(MessageSendToAHookedMethod);

void RespondsToSelector(benchmark::State& state)
{
    auto shape = objc::make<BenchSquare>();
    // Neither BenchSquare nor BenchShape adds a method under this name, so the query cannot be
    // answered from either class's own methods.
    static SEL s = sel_registerName("noSuchMethod");
    for (auto _ : state)
        benchmark::DoNotOptimize(objc::respondsToSelector(shape.get(), s));
}
BENCHMARK(RespondsToSelector);

} // namespace
