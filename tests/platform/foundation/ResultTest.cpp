/*
 * Checks how Result carries a value or an Error and how NV_TRY unwraps it: a value is passed on,
 * an error returns from the enclosing function. number and step supply results that succeed or
 * fail on request, and sum chains them while recording its progress.
 */
#include "platform/foundation/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using nv::Error;
using nv::ErrorKind;
using nv::Result;

// Both branches become a Result<int>, which relies on Error converting implicitly.
Result<int> number(bool ok) { return ok ? Result<int>(7) : Error(ErrorKind::NotFound, "no number"); }
Result<void> step(bool ok) { return ok ? Result<void>() : Error(ErrorKind::Refused, "no step"); }

// Counts how far it got before NV_TRY returned.
Result<int> sum(bool firstOk, bool stepOk, bool secondOk, int& reached)
{
    reached = 0;
    int total = NV_TRY(number(firstOk));
    reached = 1;
    NV_TRY(step(stepOk));
    reached = 2;
    total += NV_TRY(number(secondOk));
    reached = 3;
    return total;
}

TEST(Result, TryPassesValuesOnAndReturnsTheFirstErrorAsItIs)
{
    struct Case { bool first, step, second; int reached; ErrorKind kind; const char* message; };
    // One step fails per row, so `reached` tells which NV_TRY returned.
    const Case cases[] = {
        {false, true, true, 0, ErrorKind::NotFound, "no number"},
        {true, false, true, 1, ErrorKind::Refused, "no step"},
        {true, true, false, 2, ErrorKind::NotFound, "no number"},
    };
    for (const auto& c : cases) {
        int reached = -1;
        auto result = sum(c.first, c.step, c.second, reached);
        ASSERT_FALSE(result);
        EXPECT_EQ(reached, c.reached);
        EXPECT_EQ(result.error().kind, c.kind);
        EXPECT_EQ(result.error().message, c.message);
    }
    int reached = -1;
    auto result = sum(true, true, true, reached);
    ASSERT_TRUE(result);
    // 7 from each of the two calls to number.
    EXPECT_EQ(*result, 14);
    EXPECT_EQ(reached, 3);
}

TEST(Result, TryMovesOutOfTemporariesAndLeavesNamedResultsAlone)
{
    auto take = [](Result<std::unique_ptr<int>> given) -> Result<int> {
        // A unique_ptr cannot be copied, so this compiles only if NV_TRY moves the value out.
        std::unique_ptr<int> owned = NV_TRY(std::move(given));
        return *owned;
    };
    auto taken = take(std::make_unique<int>(5));
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 5);

    Result<std::string> named = std::string("kept");
    // `named` is an lvalue here, so NV_TRY has to copy: the original must still read "kept"
    // afterwards.
    auto copy = [&]() -> Result<std::string> { return NV_TRY(named) + "!"; };
    EXPECT_EQ(copy().value(), "kept!");
    EXPECT_EQ(named.value(), "kept");
}

TEST(Result, ErrorsKeepTheirKindUnderContext)
{
    const Error inner(ErrorKind::Malformed, "bad bytes");
    // The context goes in front of the message, and the kind is carried over.
    const Error outer = inner.within("/var/file");
    EXPECT_EQ(outer.kind, ErrorKind::Malformed);
    EXPECT_EQ(outer.message, "/var/file: bad bytes");
    EXPECT_EQ(Error("unclassified").kind, ErrorKind::Other);
}

} // namespace
