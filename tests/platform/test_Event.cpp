#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(Event, ManualResetStaysSetUntilReset) {
    platform::CEvent ev(false);
    EXPECT_FALSE(ev.IsSet());
    EXPECT_FALSE(ev.Wait(0));
    ev.Set();
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_TRUE(ev.IsSet()); // a wait does not reset it
    ev.Reset();
    EXPECT_FALSE(ev.IsSet());
    EXPECT_FALSE(platform::IsEventSet(nullptr));
}

TEST(Event, WaitWakesWhenAnotherThreadSets) {
    platform::CEvent ev(false);
    std::atomic<bool> bAboutToSet{false};
    std::thread t([&] {
        // Late enough that a wait returning without the event would be seen.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bAboutToSet = true;
        ev.Set();
    });
    ev.Wait();
    EXPECT_TRUE(bAboutToSet.load()); // the wait ended because of the Set
    t.join();
    EXPECT_TRUE(platform::IsEventSet(&ev));
}

} // namespace
