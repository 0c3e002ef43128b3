// The short seeded random run over the whole app (the long runs are scripts/monkey).
#include <gtest/gtest.h>

#include "tools/monkey/Monkey.h"

namespace {

TEST(MonkeyTest, TwentyThousandRandomFramesOverTheWholeAppEndClean) {
    monkey::Options options;
    options.seed = 20260315;
    options.frames = 20000;
    monkey::Report report = monkey::Monkey(options).RunRandom();
    std::cout << report.Text();
    EXPECT_TRUE(report.clean()) << report.Text();
    EXPECT_EQ(report.frames, options.frames);
    EXPECT_TRUE(report.screens.count("MainScene/main"));
    EXPECT_GT(report.lives, 1);
}

}  // namespace
