#include "RunFixtures.h"

#include "calc/LogQueue.h"
#include "calc/RunState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace calctest;

namespace {

// The interface takes the log while the worker writes it: nothing is lost
// or reordered, and a clear replaces what was shown.
TEST(LogQueue, InterfaceTakesWhatTheRunWritesWhileItRuns) {
    CSystem s;
    std::vector<std::vector<double>> plan(3000, {0.01, 0.005});
    BuildDiprotic(s, plan);
    CLogQueue log;
    // Atomic because the callback may run on the worker while the test thread owns the variable.
    std::atomic<int> nNotified{0};
    log.SetNotify([&nNotified] { ++nNotified; });
    std::string strShown = "old text";
    const auto take = [&] {
        std::string str;
        bool bCleared = false;
        if (log.Take(str, bCleared)) {
            if (bCleared)
                strShown.clear();
            strShown += str;
        }
    };
    ASSERT_TRUE(s.StartRun(&log));
    while (!s.PollRunDone(0))
        take();
    // Collects what was written between the last take in the loop and the end of the run.
    take();
    CRecordingLog reference;
    ASSERT_TRUE(s.StartRun(&reference));
    while (!s.PollRunDone(1000)) {
    }
    EXPECT_EQ(strShown.find("old text"), std::string::npos); // the run cleared the log
    // The first line holds the date, which can differ between the two runs, so the comparison
    // starts at the first line break.
    EXPECT_EQ(strShown.substr(strShown.find("\r\n")), reference.Text().substr(reference.Text().find("\r\n")));
    EXPECT_GT(nNotified.load(), 0);
    std::string str;
    // Starts as true to show that an empty Take resets it.
    bool bCleared = true;
    EXPECT_FALSE(log.Take(str, bCleared));
    EXPECT_FALSE(bCleared);
}

// A taker without an event loop sleeps until text comes or it is woken; a
// wake or text that came first ends the next wait at once.
TEST(LogQueue, WaitEndsWithTextOrAWake) {
    CLogQueue log(LOG_FORM_TERMINAL);
    EXPECT_EQ(log.GetForm(), LOG_FORM_TERMINAL);
    EXPECT_EQ(CLogQueue().GetForm(), LOG_FORM_BATCHES);
    EXPECT_FALSE(log.Wait(1));
    log.Wake();
    EXPECT_TRUE(log.Wait(60000));
    EXPECT_FALSE(log.Wait(1)); // the wake was used
    log.AppendText("x\n"); // long after the queue was made
    EXPECT_TRUE(log.Wait(60000));
    std::string str;
    bool bCleared = false;
    ASSERT_TRUE(log.Take(str, bCleared));
    EXPECT_EQ(str, "x\n");
    std::thread waker([&log] { log.Wake(); });
    EXPECT_TRUE(log.Wait(60000));
    waker.join();
    const std::string strMuch(CLogQueue::kWakeBytes, 'y');
    std::thread writer([&log, &strMuch] { log.AppendText(strMuch); });
    EXPECT_TRUE(log.Wait(60000));
    writer.join();
    ASSERT_TRUE(log.Take(str, bCleared));
    EXPECT_EQ(str, strMuch);
    log.ClearText();
    EXPECT_TRUE(log.Wait(60000));
}

TEST(LogQueue, NotifiesOncePerBatch) {
    CLogQueue log;
    int nNotified = 0;
    log.SetNotify([&nNotified] { ++nNotified; });
    log.AppendText("a");
    log.AppendText("b");
    EXPECT_EQ(nNotified, 1);
    std::string str;
    bool bCleared = false;
    ASSERT_TRUE(log.Take(str, bCleared));
    EXPECT_EQ(str, "ab");
    // After a Take the next write notifies again: the clear raises the count to 2, and "c" joins
    // the same batch.
    log.ClearText();
    log.AppendText("c");
    EXPECT_EQ(nNotified, 2);
    ASSERT_TRUE(log.Take(str, bCleared));
    EXPECT_TRUE(bCleared);
    EXPECT_EQ(str, "c");
}

// A terminal's queue holds a run back once its backlog reaches the limit,
// lets it go on as soon as the taker takes or the limit is lifted, and keeps
// every text, moved in or copied, in order.
TEST(LogQueue, BacklogLimitHoldsTheRunUntilTheTakerTakes) {
    CLogQueue log(LOG_FORM_TERMINAL);
    log.SetBacklogLimit(8);
    log.AppendText("12345");
    log.TakeText(std::string("678")); // reaches the limit; appending still did not wait
    std::atomic<bool> bAppended{false};
    std::thread run([&] {
        log.TakeText(std::string("9"));
        bAppended = true;
    });
    EXPECT_TRUE(log.Wait(60000)); // the waiting run wants the taker at once
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bAppended.load());
    std::vector<std::string> aTexts;
    bool bCleared = false;
    ASSERT_TRUE(log.TakeAll(aTexts, bCleared));
    EXPECT_EQ(aTexts, (std::vector<std::string>{"12345", "678"}));
    run.join();
    EXPECT_TRUE(bAppended.load());

    log.AppendText(std::string(8, 'a'));
    std::thread held([&] { log.AppendText("b"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log.SetBacklogLimit(0); // the taker is about to wait for the run
    held.join();
    log.AppendText(std::string(100, 'c')); // no limit: never waits
    ASSERT_TRUE(log.TakeAll(aTexts, bCleared));
    EXPECT_EQ(aTexts, (std::vector<std::string>{"9", std::string(8, 'a'), "b", std::string(100, 'c')}));
}

// A clear empties the backlog, so it lets a held run go on too.
TEST(LogQueue, ClearReleasesAHeldRun) {
    CLogQueue log(LOG_FORM_TERMINAL);
    log.SetBacklogLimit(4);
    log.AppendText("full");
    std::thread run([&] { log.AppendText("next"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log.ClearText();
    run.join();
    std::string str;
    bool bCleared = false;
    ASSERT_TRUE(log.Take(str, bCleared));
    EXPECT_TRUE(bCleared);
    EXPECT_EQ(str, "next");
}

} // namespace
