/*
 * Pins down the exact text produced for numbers, strings and placeholders. A table pairs a format
 * and its arguments with the expected result and runs each row through FormatArgs; separate tests
 * cover the variadic Format front end and the plain float and double conversions it shares its
 * digit rules with. Expected strings are compared character by character, so rounding, signs,
 * padding and the handling of malformed input are all part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/format.h"

using engine::FormatArg;
using engine::FormatArgs;

namespace {

struct FormatCase {
    const char* format;
    // The kind of each argument matters as much as its value: 3LL, 0.1f, 0.1 and a std::string
    // take different paths, and D2 pads an integer but leaves the placeholder as written for 1.5.
    std::vector<FormatArg> args;
    const char* expected;
};

// The test framework finds this by argument lookup, so it must stay in the namespace of
// FormatCase. It lets a failing row show its format string instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.format << '"';
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, FormatsLikeTheRuntime) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatArgs(c.format, c.args), c.expected);
}

// Custom patterns round the 15-digit decimal form, so 1.005 gives 1.01, while F2 rounds the exact
// binary value, just below the tie, and gives 1.00. A negative value that rounds to zero loses its
// sign: -0.004 becomes 0. Width counts characters, not bytes: two Chinese characters of three
// bytes each get two spaces at width 4. A malformed outer placeholder does not stop an inner one,
// so {0:{1}} with 1 and 2 becomes {0:2}. Rows are named by position, so inserting one renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    GameStrings, FormatTable,
    ::testing::Values(
        FormatCase{"{0}/{1}", {3LL, 300LL}, "3/300"}, FormatCase{"{0}/300", {12LL}, "12/300"},
        FormatCase{"{0},{1},{2},{3}", {1LL, 20LL, 3LL, -1LL}, "1,20,3,-1"},
        FormatCase{"LocalData_Achive_{0}", {7LL}, "LocalData_Achive_7"},
        FormatCase{"{0}...{1}", {std::string("0x52908f"), std::string("9ab")}, "0x52908f...9ab"},
        FormatCase{"VIP ALINDI {0}", {2LL}, "VIP ALINDI 2"},
        FormatCase{"Moralis Authentication\n\nId: {0}:{1}",
                   {std::string("app"), 1700000000LL},
                   "Moralis Authentication\n\nId: app:1700000000"},
        // Ad countdown.
        FormatCase{"{0:D2}:{1:D2}", {9LL, 59LL}, "09:59"}, FormatCase{"{0:D2}:{1:D2}", {0LL, 5LL}, "00:05"},
        FormatCase{"{0:D2}", {-5LL}, "-05"}, FormatCase{"{0:D2}", {123LL}, "123"},
        // Scores from 1000 on.
        FormatCase{"{0:0,00}", {1234LL}, "1,234"}, FormatCase{"{0:0,00}", {12345LL}, "12,345"},
        FormatCase{"{0:0,00}", {123456LL}, "123,456"}, FormatCase{"{0:0,00}", {1234567LL}, "1,234,567"},
        FormatCase{"{0:0,00}", {-1234LL}, "-1,234"},
        FormatCase{"{0:0,00}", {5LL}, "005"},  // three zero placeholders
        // Token amounts.
        FormatCase{"{0:0.##} ", {12.5}, "12.5 "}, FormatCase{"{0:0.##} ", {12.0}, "12 "},
        FormatCase{"{0:0.##} ", {0.004}, "0 "}, FormatCase{"{0:0.##} ", {-0.004}, "0 "},
        FormatCase{"{0:0.##} ", {0.125}, "0.13 "},  // exact tie: away from zero
        FormatCase{"{0:0.##} ", {1.005}, "1.01 "},  // 1.00499999... in binary, 1.005 in 15 digits
        FormatCase{"{0:0.##} ", {1.005f}, "1.01 "}, FormatCase{"{0:0.##} ", {2.675}, "2.68 "},
        FormatCase{"{0:0.##} ", {1e-300}, "0 "}, FormatCase{"{0:0.##} ", {2.999}, "3 "},
        FormatCase{"{0:0.##} ", {1234567.891}, "1234567.89 "}, FormatCase{"{0:0.##} ETH", {0.5}, "0.5 ETH"},
        FormatCase{"{0:0.##} ", {3LL}, "3 "}, FormatCase{"{0:0.##} ", {1e21}, "1000000000000000000000 "},
        // FPS label and other standard formats.
        FormatCase{"{0:f2}", {59.996}, "60.00"}, FormatCase{"{0:F2}", {1.5}, "1.50"},
        FormatCase{"{0:F2}", {0.125}, "0.13"},
        FormatCase{"{0:F2}", {1.005}, "1.00"},  // the exact value is below the tie
        FormatCase{"{0:F2}", {-0.001}, "0.00"}, FormatCase{"{0:F2}", {3LL}, "3.00"},
        FormatCase{"{0:F0}", {-2.5}, "-3"}, FormatCase{"{0:N0}", {1234567LL}, "1,234,567"},
        FormatCase{"{0:N0}", {-1234.5}, "-1,235"}, FormatCase{"{0:N2}", {1234.5}, "1,234.50"},
        FormatCase{"{0:N2}", {999.999}, "1,000.00"}, FormatCase{"{0:#,##0}", {0LL}, "0"},
        FormatCase{"{0:#,##0}", {12LL}, "12"}, FormatCase{"{0:#,##0}", {1234567LL}, "1,234,567"},
        FormatCase{"{0:#,##0}", {std::numeric_limits<long long>::min()}, "-9,223,372,036,854,775,808"},
        FormatCase{"{0:#}", {0LL}, ""}, FormatCase{"{0:.##}", {12.5}, "12.5"},
        FormatCase{"{0:00-00}", {1234LL}, "12-34"}, FormatCase{"{0:0' pts'}", {5LL}, "5 pts"},
        FormatCase{"{0:0\\#}", {5LL}, "5#"},
        // Default texts.
        FormatCase{"{0}", {0.1}, "0.1"}, FormatCase{"{0}", {0.1f}, "0.1"}, FormatCase{"{0}", {1e7f}, "1E+07"},
        FormatCase{"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
        // Alignment and escapes.
        FormatCase{"[{0,5}]", {42LL}, "[   42]"}, FormatCase{"[{0,-5}]", {42LL}, "[42   ]"},
        FormatCase{"[{0,3}]", {std::string("abcd")}, "[abcd]"},
        FormatCase{"[{0,4}]", {std::string("\xE4\xB8\xAD\xE6\x96\x87")}, "[  \xE4\xB8\xAD\xE6\x96\x87]"},
        FormatCase{"[{0,6:D2}]", {7LL}, "[    07]"}, FormatCase{"{{{0}}}", {5LL}, "{5}"},
        FormatCase{"{{0}}", {5LL}, "{0}"}, FormatCase{"{0:D2}", {std::string("ab")}, "ab"},
        // Malformed placeholders stay as written.
        FormatCase{"a{", {}, "a{"}, FormatCase{"{0", {1LL}, "{0"}, FormatCase{"{x}", {1LL}, "{x}"},
        FormatCase{"{1}", {1LL}, "{1}"}, FormatCase{"{}", {1LL}, "{}"}, FormatCase{"{0,}", {1LL}, "{0,}"},
        FormatCase{"{0,99999999}", {1LL}, "{0,99999999}"}, FormatCase{"{0:Q}", {1LL}, "{0:Q}"},
        FormatCase{"{0:D2}", {1.5}, "{0:D2}"}, FormatCase{"{0:{1}}", {1LL, 2LL}, "{0:2}"},
        FormatCase{"a}b", {}, "a}b"}, FormatCase{"{0} {9999999999}", {1LL}, "1 {9999999999}"}));

TEST(Format, VariadicArgumentsKeepTheirKinds) {
    // A bool must print as True and not as 1, and a string literal must be taken as text and not
    // as a bool or an address.
    EXPECT_EQ(engine::Format("{0} {1} {2} {3}", 7, true, std::string("x"), "y"), "7 True x y");
    // Floats have to stay floats on the way in. Widened to double and printed with 15 digits, 0.1f
    // would read 0.100000001490116.
    EXPECT_EQ(engine::Format("{0} {1}", 0.1f, 0.1f * 3), "0.1 0.3");
    // The sum is 0.30000000000000004 as a double; rounding to 15 digits hides the error.
    EXPECT_EQ(engine::Format("{0}", 0.1 + 0.2), "0.3");
}

// Plain notation covers 0.0001 up to 9999999; from 10000000 upwards and at 0.00001 the text
// switches to an exponent of at least two digits. 12345678 has eight digits, so it is rounded to
// seven and becomes 1.234568E+07. Negative zero prints without its sign.
TEST(FloatToString, PrintsSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},
        {-0.f, "0"},
        {1.f, "1"},
        {0.1f, "0.1"},
        {123.456f, "123.456"},
        {12.5f, "12.5"},
        {-50.f, "-50"},
        {2500.f, "2500"},
        {9999999.f, "9999999"},
        {10000000.f, "1E+07"},
        {12345678.f, "1.234568E+07"},
        {16777215.f, "1.677722E+07"},
        {1.5e-6f, "1.5E-06"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {3.4028235e38f, "3.402823E+38"},
        {1.f / 3, "0.3333333"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::FloatToString(c.value), c.text) << c.text;
}

TEST(DoubleToString, PrintsUpToFifteenDigits) {
    EXPECT_EQ(engine::DoubleToString(0.1), "0.1");
    EXPECT_EQ(engine::DoubleToString(1.0 / 3), "0.333333333333333");
    // Fifteen digits still fit in plain notation; 1E+15 on the next line needs sixteen and takes
    // the exponent form.
    EXPECT_EQ(engine::DoubleToString(123456789012345.0), "123456789012345");
    EXPECT_EQ(engine::DoubleToString(1e15), "1E+15");
    // Rounding carries through all the nines, so the result is a bare 1 with no trailing zeros.
    EXPECT_EQ(engine::DoubleToString(0.9999999999999999), "1");
    EXPECT_EQ(engine::DoubleToString(-2.5e-7), "-2.5E-07");
    // The last three of the eighteen digits, 440, are rounded away.
    EXPECT_EQ(engine::DoubleToString(999999984306749440.0), "9.99999984306749E+17");
}

}  // namespace
