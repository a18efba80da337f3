// Start-up and shutdown of the whole program: `ostrel empty.prg` (every
// class descriptor, button bar, menu table and file-type list made, the
// empty program run, the resources released) against the peers' own
// empty runs, `gretlcli -b empty.inp` and `Rscript -e 0`, timed in one run
// as a user starts them. A peer that is not installed is skipped.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "support/build_paths.h"

extern char** environ;

namespace {

// The empty inputs, written once into the temporary folder.
std::string EmptyFile(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "w")) std::fclose(file);
    return path;
}

// Runs the command with its output thrown away; its exit status, or -1
// when it could not be started.
int Run(const std::vector<std::string>& words) {
    std::vector<char*> arguments;
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int started = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TimeRuns(benchmark::State& state, const std::vector<std::string>& words) {
    if (Run(words) != 0) {
        state.SkipWithError(("cannot run " + words[0]).c_str());
        return;
    }
    for (auto _ : state)
        if (Run(words) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
}

void OstrelEmptyProgram(benchmark::State& state) { TimeRuns(state, {BuildTreePath("app/ostrel"), EmptyFile("empty.prg")}); }
BENCHMARK(OstrelEmptyProgram)->Unit(benchmark::kMillisecond);

void GretlEmptyScript(benchmark::State& state) { TimeRuns(state, {"gretlcli", "-b", EmptyFile("empty.inp")}); }
BENCHMARK(GretlEmptyScript)->Unit(benchmark::kMillisecond);

void REmptyExpression(benchmark::State& state) { TimeRuns(state, {"Rscript", "-e", "0"}); }
BENCHMARK(REmptyExpression)->Unit(benchmark::kMillisecond);

}  // namespace
