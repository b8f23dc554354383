#include "RunFixtures.h"

#include "calc/LogQueue.h"
#include "calc/RunState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace calctest;

namespace {

// The interface takes the log while the worker writes it: nothing is lost
// or reordered, and a clear replaces what was shown.
TEST(LogQueue, InterfaceTakesWhatTheRunWritesWhileItRuns) {
    CSystem s;
    std::vector<std::vector<double>> plan(3000, {0.01, 0.005});
    BuildDiprotic(s, plan);
    CLogQueue log;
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
    take();
    CRecordingLog reference;
    ASSERT_TRUE(s.StartRun(&reference));
    while (!s.PollRunDone(1000)) {
    }
    EXPECT_EQ(strShown.find("old text"), std::string::npos); // the run cleared the log
    EXPECT_EQ(strShown.substr(strShown.find("\r\n")), reference.Text().substr(reference.Text().find("\r\n")));
    EXPECT_GT(nNotified.load(), 0);
    std::string str;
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
    log.ClearText();
    log.AppendText("c");
    EXPECT_EQ(nNotified, 2);
    ASSERT_TRUE(log.Take(str, bCleared));
    EXPECT_TRUE(bCleared);
    EXPECT_EQ(str, "c");
}

} // namespace
