// A process killed at any moment while it saves leaves a file that loads and
// holds a state it had saved (or the one it was saving), never a torn mix.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "StoreTest.h"

using eng::UserDefault;

namespace {

constexpr int kEntries = 40;

std::string entryKey(int k) { return "entry/" + std::to_string(k); }
std::string entryValue(int state, int k) { return "state " + std::to_string(state) + " <" + std::to_string(k) + ">"; }

// Continues from whatever the file holds, writing and flushing one numbered
// state after another; each number goes down the pipe once its flush is done.
[[noreturn]] void saveForever(const std::string& dir, int ackFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    UserDefault::reset();
    UserDefault::setDataDirectory(dir);
    UserDefault* u = UserDefault::getInstance();
    for (int state = u->getIntegerForKey("state", 0) + 1; state < 1000000; ++state) {
        for (int k = 0; k < kEntries; ++k) u->setStringForKey(entryKey(k), entryValue(state, k));
        u->setIntegerForKey("state", state);
        if (!u->flush()) _exit(2);
        if (write(ackFd, &state, sizeof state) != sizeof state) _exit(3);
    }
    _exit(0);
}

// Last state the child acknowledged, or `previous` when it acknowledged none.
int lastAcknowledged(int fd, int previous) {
    int state = previous, n;
    while (read(fd, &n, sizeof n) == sizeof n) state = n;
    return state;
}

}  // namespace

TEST_F(StoreTest, KilledWhileSavingLeavesAnAcknowledgedState) {
    std::mt19937 rng(20240607);
    int acknowledged = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        UserDefault::reset();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(m_dir.string(), fds[1]);
        }
        close(fds[1]);

        // Let it get a few saves done (sometimes none), then kill it a
        // random moment later: early, mid-write, mid-rename.
        const int waitForAcks = int(rng() % 3);
        int seen = acknowledged;
        for (int i = 0, n; i < waitForAcks && read(fds[0], &n, sizeof n) == sizeof n; ++i) seen = n;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own, status " << status;
        acknowledged = lastAcknowledged(fds[0], seen);
        close(fds[0]);

        clearLog();
        UserDefault* u = reopen();
        EXPECT_TRUE(logLines().empty()) << logLines().front();
        const int state = u->getIntegerForKey("state", 0);
        EXPECT_TRUE(state == acknowledged || state == acknowledged + 1)
            << "file holds " << state << ", last acknowledged " << acknowledged;
        for (int k = 0; k < kEntries && state > 0; ++k)
            ASSERT_EQ(u->getStringForKey(entryKey(k)), entryValue(state, k)) << "torn state " << state;
        acknowledged = state;
    }
    EXPECT_GT(acknowledged, 0);
}
