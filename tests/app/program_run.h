#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace app_test {

struct ProgramRun {
    int exitCode = -1;  // the program's exit status, 128 + the signal that ended it, or -1 if it never ran
    std::string out;
    std::string err;
};

namespace detail {

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's environment with HOME and XDG_DATA_HOME moved into `home`.
inline std::vector<std::string> EnvironmentWithHome(const std::filesystem::path& home) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view e(*entry);
        if (!e.starts_with("HOME=") && !e.starts_with("XDG_DATA_HOME=")) env.emplace_back(e);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / ".local" / "share").string());
    return env;
}

inline std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace detail

// Runs `program` with `args` and waits for it; what it prints is kept in files in `folder`.
// The child's HOME and XDG_DATA_HOME point into `folder` too, so a run that forgets --data-dir
// still never touches the user's own data.
inline ProgramRun RunProgram(const std::string& program, std::vector<std::string> args,
                             const std::filesystem::path& folder) {
    const std::filesystem::path outFile = folder / "stdout.txt";
    const std::filesystem::path errFile = folder / "stderr.txt";
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);

    args.insert(args.begin(), program);
    std::vector<std::string> env = detail::EnvironmentWithHome(home);
    std::vector<char*> argv = detail::NullTerminated(args);
    std::vector<char*> envp = detail::NullTerminated(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ProgramRun run;
    if (spawned != 0) {
        run.err = "cannot start " + program + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) {
        run.err = "lost track of " + program + ": " + std::strerror(errno);
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = detail::ReadWhole(outFile);
    run.err = detail::ReadWhole(errFile);
    return run;
}

}  // namespace app_test
