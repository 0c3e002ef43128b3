/*
 * Checks that work given to MainThread::Post waits in a queue until the next Step and then runs on
 * the stepping thread. The posted work records Time::frameCount, which shows the frame that ran
 * it.
 */
#include <gmock/gmock.h>

#include <thread>

#include "core_fixture.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace engine::test {
namespace {

TEST_F(CoreTest, WorkPostedFromAnotherThreadRunsAtTheNextFrameStartOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::vector<int64_t> ranAt;
    bool onMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThread::Post([&] {
                ranAt.push_back(Time::frameCount);
                onMain = onMain && std::this_thread::get_id() == mainId;
            });
    });
    // Joining first means that all 100 posts are queued before the Step.
    worker.join();
    EXPECT_TRUE(ranAt.empty());
    Step();
    EXPECT_EQ(ranAt.size(), 100u);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(ranAt.front(), 1);
}

TEST_F(CoreTest, WorkPostedWhileDrainingWaitsAndThrowingWorkIsLogged) {
    std::vector<int64_t> ranAt;
    // Frame 1 runs the outer work, which posts the inner one and throws; the inner one still runs
    // in frame 2.
    MainThread::Post([&] {
        MainThread::Post([&] { ranAt.push_back(Time::frameCount); });
        throw std::runtime_error("bad reply");
    });
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(ranAt.empty());
    EXPECT_TRUE(Logged("bad reply"));
    Step();
    EXPECT_THAT(ranAt, testing::ElementsAre(2));
}

}  // namespace
}  // namespace engine::test
