/*
 * Feeds text to detail::ParseArg for int, float, bool, string and Vector2 parameters and checks
 * what converts and what is refused. Parse turns its success flag and output into an optional, so
 * one comparison covers both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/registry.h"

namespace engine {
namespace {

template <class T>
std::optional<T> Parse(const char* text) {
    // Null text is passed on as a null pointer, meaning no argument, which differs from an empty
    // one: for a string, "" converts to "" while null converts to nothing.
    std::string s = text ? text : "";
    T out{};
    if (!detail::ParseArg(text ? &s : nullptr, out)) return std::nullopt;
    return out;
}

TEST(MethodArgs, ConvertTextToTheParameterType) {
    EXPECT_EQ(Parse<int>("12"), 12);
    EXPECT_EQ(Parse<int>("-4"), -4);
    EXPECT_EQ(Parse<int>("+3"), 3);
    EXPECT_EQ(Parse<float>("2.5"), 2.5f);
    EXPECT_EQ(Parse<float>("1e3"), 1000.f);
    EXPECT_EQ(Parse<bool>("true"), true);
    EXPECT_EQ(Parse<bool>("False"), false);
    EXPECT_EQ(Parse<std::string>(""), "");
    auto v = Parse<Vector2>("0.25,-1");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->x, 0.25f);
    EXPECT_EQ(v->y, -1.f);
}

TEST(MethodArgs, RefuseWhatDoesNotConvert) {
    // The whole text has to be a number: "12abc" is not read as 12, and a leading space is
    // refused. 99999999999 is past the int maximum of 2147483647 and fails instead of wrapping.
    for (const char* text : {"", "1.5", "12abc", " 1", "+-1", "99999999999"}) EXPECT_EQ(Parse<int>(text), std::nullopt) << text;
    for (const char* text : {"", "abc", "nan", "inf", "1.5x"}) EXPECT_EQ(Parse<float>(text), std::nullopt) << text;
    for (const char* text : {"", "yes", "1"}) EXPECT_EQ(Parse<bool>(text), std::nullopt) << text;
    for (const char* text : {"", "1", "1,", ",1", "1;2", "1,2,3", "nan,0"}) EXPECT_FALSE(Parse<Vector2>(text)) << text;
    // No argument at all converts to nothing, not to a default.
    EXPECT_EQ(Parse<int>(nullptr), std::nullopt);
    EXPECT_EQ(Parse<float>(nullptr), std::nullopt);
    EXPECT_EQ(Parse<bool>(nullptr), std::nullopt);
    EXPECT_EQ(Parse<std::string>(nullptr), std::nullopt);
}

}  // namespace
}  // namespace engine
