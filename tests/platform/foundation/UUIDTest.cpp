/*
 * Checks that random UUID strings have the canonical upper-case form with the marks of a random
 * UUID, and that two in a row differ.
 */
#include "platform/foundation/UUID.h"
#include "tests/platform/foundation/CanonicalUUID.h"

#include <gtest/gtest.h>

namespace {

TEST(UUID, RandomStringsAreCanonicalUpperCaseAndDistinct)
{
    const std::string first = nv::uuid::randomString();
    const std::string second = nv::uuid::randomString();
    EXPECT_TRUE(nv::test::isCanonicalUpperCaseUUID(first)) << first;
    EXPECT_TRUE(nv::test::isCanonicalUpperCaseUUID(second)) << second;
    // Index 14 opens the third group, after 8 and 4 digits and two hyphens.
    EXPECT_EQ(first[14], '4') << "version 4: random";
    EXPECT_NE(std::string_view("89AB").find(first[19]), std::string_view::npos) << "RFC 4122 variant";
    EXPECT_FALSE(nv::test::isCanonicalUpperCaseUUID("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    EXPECT_NE(first, second);
}

} // namespace
