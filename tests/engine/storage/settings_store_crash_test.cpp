#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>

#include "engine/storage/settings_store.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::SettingsStore;
using testing_support::TempDir;

namespace {

// State number n as a set of values that only fit together for that n: a reader that sees a
// mix of two saves, a half-written file or an empty store notices.
void WriteState(SettingsStore& store, int n) {
    store.SetInt("n", n);
    store.SetFloat("half", static_cast<float>(n) * 0.5f);
    store.SetString("label", "state " + std::to_string(n));
    // Sizes vary, and some states are large, so a kill often lands inside a write.
    store.SetString("padding", std::string(static_cast<size_t>(n % 5) * 40000, static_cast<char>('a' + n % 26)));
    // Keys come and go between states.
    if (n % 2 == 1)
        store.SetInt("odd", n);
    else
        store.DeleteKey("odd");
}

// Empty when the store holds exactly state n for some n >= 1 (returned through n).
std::string CheckConsistent(const SettingsStore& store, int& n) {
    if (!store.HasKey("n")) return "no state at all";
    n = store.GetInt("n", -1);
    if (n < 1) return "state number " + std::to_string(n);
    if (store.GetFloat("half", -1.0f) != static_cast<float>(n) * 0.5f) return "half does not match";
    if (store.GetString("label") != "state " + std::to_string(n)) return "label does not match";
    if (store.GetString("padding") != std::string(static_cast<size_t>(n % 5) * 40000, static_cast<char>('a' + n % 26)))
        return "padding does not match";
    if (store.HasKey("odd") != (n % 2 == 1)) return "odd key present in the wrong state";
    if (store.HasKey("odd") && store.GetInt("odd") != n) return "odd does not match";
    return {};
}

// Saves states 1, 2, 3, ... as fast as it can, writing one byte to the pipe after each save
// is complete, until it is killed. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int pipeOut) {
    engine::Log::SetStderrEnabled(false);
    SettingsStore store(folder);
    if (store.Load() == SettingsStore::LoadSource::NothingReadable) _exit(3);
    int done = 0;
    CheckConsistent(store, done);  // carry on after the state the last round left
    for (int n = done + 1;; ++n) {
        WriteState(store, n);
        if (!store.Save()) _exit(4);
        const char byte = 1;
        if (::write(pipeOut, &byte, 1) != 1) _exit(5);
    }
}

TEST(SettingsCrashSafety, AProcessKilledWhileSavingAlwaysLeavesACompleteStateFromOneOfItsSaves) {
    TempDir folder;
    std::mt19937 rng(20240611u);  // fixed: every run kills at the same save counts
    std::uniform_int_distribution<int> savesBeforeKill(1, 12);
    int lastState = 0;  // what the previous round left on disk

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int wanted = savesBeforeKill(rng);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(folder.path(), fds[1]);
        }
        ::close(fds[1]);

        // Wait for `wanted` completed saves, then kill at once: the child is by then in the
        // middle of a later save (or between steps of one).
        int confirmed = 0;
        while (confirmed < wanted) {
            char buffer[64];
            ssize_t n =
                ::read(fds[0], buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(wanted - confirmed)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            confirmed += static_cast<int>(n);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(confirmed, wanted) << "the child stopped on its own, exit status " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore fresh(folder.path());
        // settings.json is never missing, so loading never needs the backup.
        ASSERT_EQ(fresh.Load(), SettingsStore::LoadSource::Primary);
        int n = 0;
        std::string problem = CheckConsistent(fresh, n);
        ASSERT_EQ(problem, "");
        // Every save the child confirmed is on disk (it may have got further before the kill).
        EXPECT_GE(n, lastState + wanted);
        lastState = n;
    }
}

}  // namespace
