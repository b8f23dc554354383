#include "cli/Commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/time.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void OnAlarm(int) {}

// Thousands of parts, empty ones among them, through a pipe whose reader
// takes a little at a time, while a timer interrupts the writes (so that they
// come back short or not at all): every byte arrives, in order.
TEST(CliOutput, ManyPartsReachASlowPipeWhole) {
    std::mt19937 rng(7);
    std::vector<std::string> aParts;
    std::string strExpected;
    for (int i = 0; i < 3 * IOV_MAX + 5; ++i) {
        const size_t n = i % 7 == 0 ? 0 : rng() % 3000;
        std::string str(n, '\0');
        for (char& c : str)
            c = static_cast<char>('a' + rng() % 26);
        strExpected += str;
        aParts.push_back(std::move(str));
    }
    const std::vector<std::string_view> aViews(aParts.begin(), aParts.end());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string strRead;
    std::thread reader([&] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr); // the writer gets the timer
        char buffer[1000];
        for (;;) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            strRead.append(buffer, static_cast<size_t>(n));
        }
    });
    struct sigaction onAlarm {}, oldAlarm{};
    onAlarm.sa_handler = OnAlarm; // no SA_RESTART: a blocked write returns
    sigaction(SIGALRM, &onAlarm, &oldAlarm);
    const itimerval every{{0, 200}, {0, 200}};
    setitimer(ITIMER_REAL, &every, nullptr);
    const bool bWritten = cli::WriteParts(fds[1], aViews);
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &oldAlarm, nullptr);
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_TRUE(bWritten);
    EXPECT_EQ(strRead.size(), strExpected.size());
    EXPECT_TRUE(strRead == strExpected);
}

// A write that fails is reported, with its errno.
TEST(CliOutput, FailedWriteIsReported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]); // nobody reads: the write fails with EPIPE (SIGPIPE ignored here)
    struct sigaction ignore {}, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    errno = 0;
    EXPECT_FALSE(cli::WriteParts(fds[1], {std::string_view("abc")}));
    EXPECT_EQ(errno, EPIPE);
    sigaction(SIGPIPE, &old, nullptr);
    close(fds[1]);
}

} // namespace
