// SdlThread: while SDL is lent out, the lender may not call it and its wait() returns only once the
// borrowing thread has given SDL back; a call it makes anyway is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/sdl_thread.h"

using namespace engine;

TEST(SdlThreadTest, TheLenderWaitsUntilTheBorrowerGivesSdlBack) {
    const int misuses = SdlThread::misuses();
    EXPECT_TRUE(SdlThread::may_call());
    SdlThread::lend();
    EXPECT_FALSE(SdlThread::may_call());
    std::atomic<bool> borrower_may_call{false};
    std::atomic<bool> done{false};
    std::thread borrower([&] {
        borrower_may_call = SdlThread::may_call();
        SdlThread::check("the borrower");   // its own calls are fine
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done = true;
        SdlThread::give_back();
    });
    SdlThread::wait();
    EXPECT_TRUE(done);
    EXPECT_TRUE(SdlThread::may_call());
    borrower.join();
    EXPECT_TRUE(borrower_may_call);
    EXPECT_EQ(SdlThread::misuses(), misuses);

    // A call the lender makes while SDL is out is counted and reported once.
    LogCapture log;
    SdlThread::lend();
    SdlThread::check("a test");
    SdlThread::check("a test");
    SdlThread::give_back();
    SdlThread::check("a test");
    EXPECT_EQ(SdlThread::misuses(), misuses + 2);
    EXPECT_EQ(log.count(LogLevel::Error), misuses == 0 ? 1 : 0);
}
