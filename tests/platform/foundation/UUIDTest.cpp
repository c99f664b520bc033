#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(UUID, RandomStringsAreCanonicalUpperCaseAndDistinct)
{
    const std::regex canonical("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    const std::string first = nv::uuid::randomString();
    const std::string second = nv::uuid::randomString();
    EXPECT_TRUE(std::regex_match(first, canonical)) << first;
    EXPECT_TRUE(std::regex_match(second, canonical)) << second;
    EXPECT_NE(first, second);
}

} // namespace
