#include "RunFixtures.h"

#include "calc/LogQueue.h"
#include "calc/RunState.h"
#include "calc/RunWorkers.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

namespace {

// A terminal queue takes cp1251 batches and converts them when they are
// taken, in their place among the texts that came already converted.
TEST(LogQueue, TerminalQueueConvertsCp1251BatchesWhenTaken) {
    CLogQueue terminal(LOG_FORM_TERMINAL);
    EXPECT_TRUE(terminal.ConvertsCp1251());
    EXPECT_FALSE(CLogQueue().ConvertsCp1251());
    const std::string strCp1251 = "\xD2\xEE\xF7\xEA\xE0 1\r\n"; // "Точка 1"
    terminal.AppendText("utf-8 first\n");
    terminal.AppendCp1251(strCp1251);
    terminal.AppendText("last\n");
    std::vector<std::string> aTexts;
    bool bCleared = true;
    ASSERT_TRUE(terminal.TakeAll(aTexts, bCleared));
    EXPECT_FALSE(bCleared);
    ASSERT_EQ(aTexts.size(), 3u);
    EXPECT_EQ(aTexts[0], "utf-8 first\n");
    EXPECT_EQ(aTexts[1], "\xD0\xA2\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB0 1\n");
    EXPECT_EQ(aTexts[2], "last\n");
    // Taken once: the next take has nothing to convert again.
    terminal.AppendText("again\n");
    std::string str;
    ASSERT_TRUE(terminal.Take(str, bCleared));
    EXPECT_EQ(str, "again\n");
}

// A run into a terminal queue gives the UTF-8 of a line-counting run's
// lines with one worker (its batches converted by the taker) and with
// several (converted by the workers).
TEST(LogQueue, TerminalRunGivesTheSameTextForAnyWorkerCount) {
    const PFN_RUNCLOCK pfnOld = SetRunClock(FixedRunClock);
    CSystem s;
    std::vector<std::vector<double>> plan(4000, {0.01, 0.005});
    BuildDiprotic(s, plan);
    CRecordingLog reference;
    SetRunWorkers(1);
    ASSERT_TRUE(s.StartRun(&reference));
    while (!s.PollRunDone(1000)) {
    }
    std::string strExpected;
    platform::AppendCp1251AsTerminal(strExpected, reference.Text());
    for (const int nWorkers : {1, 4}) {
        SCOPED_TRACE(std::to_string(nWorkers) + " workers");
        SetRunWorkers(nWorkers);
        CLogQueue log(LOG_FORM_TERMINAL);
        ASSERT_TRUE(s.StartRun(&log));
        while (!s.PollRunDone(1000)) {
        }
        std::string strText;
        bool bCleared = false;
        ASSERT_TRUE(log.Take(strText, bCleared));
        EXPECT_EQ(strText, strExpected);
    }
    SetRunWorkers(0);
    SetRunClock(pfnOld);
}

} // namespace
