/*
 * Checks the reading side of the text helpers: dates, whole numbers, reals, and splitting and
 * joining lists. The parsers return success as a bool and write to an output argument, and the
 * tests require that a refused text leaves that output untouched. Some cases also feed a written
 * value back in, to show that the two directions agree.
 */
#include <gtest/gtest.h>

#include "engine/text/format.h"

using engine::DateTime;

namespace {

TEST(Dates, WriteAndReadBack) {
    DateTime date = DateTime::Make(2024, 3, 9, 7, 5, 3);
    EXPECT_EQ(engine::FormatDate(date), "2024-03-09");
    EXPECT_EQ(engine::FormatDateTime(date), "2024-03-09 07:05:03");

    // Covers an ordinary day, a leap day and the last day of a year.
    for (DateTime day :
         {DateTime::Make(2024, 3, 9), DateTime::Make(2024, 2, 29), DateTime::Make(1999, 12, 31)}) {
        DateTime read;
        ASSERT_TRUE(engine::ParseDate(engine::FormatDate(day), read));
        EXPECT_EQ(read, day);
    }
    DateTime unpadded;
    ASSERT_TRUE(engine::ParseDate("2024-3-9", unpadded));
    EXPECT_EQ(unpadded, DateTime::Make(2024, 3, 9));
}

TEST(Dates, RejectTextThatIsNoRealDate) {
    // A recognisable date placed in the output beforehand, so that a partial write by a failed
    // parse would show. The texts include days that do not exist, such as 29 February in 2023, the
    // years 0 and 10000, and a day too large for an int.
    DateTime kept = DateTime::Make(2020, 1, 1);
    for (const char* text : {"2023-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-1",
                             "2024-01-01-01", "x-1-1", "2024-1-1x", "2024--1", "", "-1", " 2024-1-1",
                             "2024-1-99999999999", "0-1-1", "10000-1-1", "2147483647-1-1"}) {
        DateTime out = kept;
        EXPECT_FALSE(engine::ParseDate(text, out)) << text;
        EXPECT_EQ(out, kept) << text;
    }
}

TEST(Numbers, IntegersMustBeTheWholeText) {
    int out = 0;
    EXPECT_TRUE(engine::TryParseInt("-5", out));
    EXPECT_EQ(out, -5);
    EXPECT_TRUE(engine::TryParseInt("+7", out));
    EXPECT_EQ(out, 7);
    for (const char* text :
         {"", " 1", "1 ", "1.5", "1e3", "0x10", "abc", "+-1", "--1", "+", "-", "99999999999", "2147483648"}) {
        // Reset for each text so that a failure cannot hide behind an earlier result. 2147483648
        // is one above the largest int and must be refused, not wrapped.
        out = 42;
        EXPECT_FALSE(engine::TryParseInt(text, out)) << text;
        EXPECT_EQ(out, 42) << text;
    }
}

TEST(Numbers, RealsAcceptTheStoredForms) {
    float f = 0;
    EXPECT_TRUE(engine::TryParseFloat("1.234568E+07", f));
    // The stored form keeps seven digits, so 12345678 written out as 1.234568E+07 comes back as
    // 12345680.
    EXPECT_EQ(f, 12345680.f);
    EXPECT_TRUE(engine::TryParseFloat("12.5", f));
    EXPECT_EQ(f, 12.5f);
    EXPECT_TRUE(engine::TryParseFloat("+.5", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(engine::TryParseFloat("-50", f));
    EXPECT_EQ(f, -50.f);
    EXPECT_EQ(engine::FloatToString(f), "-50");

    double d = 0;
    EXPECT_TRUE(engine::TryParseDouble("999999984306749440", d));
    EXPECT_EQ(d, 999999984306749440.0);
    // Infinity is refused although FloatToString can write it, and 1e400 because it exceeds the
    // range of a double.
    for (const char* text :
         {"", " 1", "1 ", "1e", "1.2.3", "--1", "+-1", "nan", "inf", "Infinity", "0x1p3", "1e400", "1,5"}) {
        d = 42;
        f = 42;
        EXPECT_FALSE(engine::TryParseDouble(text, d)) << text;
        EXPECT_FALSE(engine::TryParseFloat(text, f)) << text;
        EXPECT_EQ(d, 42) << text;
        EXPECT_EQ(f, 42) << text;
    }
}

TEST(Split, KeepsEmptyFieldsAndJoinsBack) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(engine::Split("0,1", ','), (Parts{"0", "1"}));
    EXPECT_EQ(engine::Split("a,,b", ','), (Parts{"a", "", "b"}));
    // Splitting gives one field more than there are separators, so empty text gives one empty
    // field. An empty list therefore joins to "" but does not come back from Split as empty.
    EXPECT_EQ(engine::Split("", ','), (Parts{""}));
    EXPECT_EQ(engine::Split(",", ','), (Parts{"", ""}));
    EXPECT_EQ(engine::Join({"a", "", "b"}, ","), "a,,b");
    EXPECT_EQ(engine::Join({}, ","), "");
}

}  // namespace
