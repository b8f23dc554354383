#include "platform/Event.h"

#include <gtest/gtest.h>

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
    std::thread t([&] { ev.Set(); });
    ev.Wait();
    t.join();
    EXPECT_TRUE(platform::IsEventSet(&ev));
}

} // namespace
