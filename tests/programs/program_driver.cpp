// The end-to-end driver: runs ostrel on one program under tests/programs/
// and compares what it printed (standard output and standard error through
// one pipe, so in the order a user sees them) and its exit status with the
// expected ones beside the program: <name>.out, and <name>.rc (0 when there
// is none). Header lines at the top of the program set how it runs; see
// tests/programs/README.md. Each run has a fresh folder of its own for the
// files the program writes, given to ostrel as TMPDIR and removed afterwards.
//
// Usage: program_driver OSTREL PROGRAM
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "programs/output_compare.h"

extern char** environ;

namespace {

// How long a program may run before it is taken for a hang; a sanitizer
// build on a busy machine gives its slower runs more (PROGRAM_DRIVER_TIMEOUT).
int TimeoutSeconds() {
    const char* given = std::getenv("PROGRAM_DRIVER_TIMEOUT");
    const int seconds = given ? std::atoi(given) : 0;
    return seconds > 0 ? seconds : 120;
}

struct Headers {
    std::vector<std::string> args;
    bool standardInput = false;
    std::string program;  // given to ostrel in place of the file itself
    double tolerance = 0.0;
    // Seconds after the start at which ostrel is sent SIGINT (the user
    // break of a terminal); 0: never.
    double interruptAfter = 0.0;
    // Patterns whose matches in what ostrel prints read "<masked>" before
    // the comparison: texts no expected file can hold, such as the clock.
    std::vector<std::regex> masks;
};

// The run's own folder (see MakeScratchFolder); empty until it is made.
std::string scratchFolder;

void RemoveScratchFolder() {
    if (scratchFolder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    RemoveScratchFolder();
    std::exit(1);
}

// A fresh folder under the driver's TMPDIR (else /tmp), which ostrel is
// given as its TMPDIR: a program writes its files under @temppath, so that
// two checkouts, or two runs of one program, that test at the same time
// never share a file. Its path reads <scratch> in what ostrel printed.
void MakeScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = base && base[0] == '/' ? base : "/tmp";
    while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
    pattern += "/ostrel-program-XXXXXX";
    if (!::mkdtemp(pattern.data())) Fail("cannot make a folder " + pattern + ": " + std::strerror(errno));
    scratchFolder = pattern;
    if (::setenv("TMPDIR", scratchFolder.c_str(), 1) != 0) Fail("cannot set TMPDIR");
}

bool ReadFile(const std::string& path, std::string* contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The value after "key:" when the header line is of that key.
bool HeaderValue(const std::string& header, const char* key, std::string* value) {
    size_t length = std::strlen(key);
    if (header.compare(0, length, key) != 0 || header.size() <= length || header[length] != ':') return false;
    *value = Trimmed(header.substr(length + 1));
    return true;
}

// Reads the headers from the comment lines at the top of the program (after
// a byte order mark); the first line that is not a comment ends them.
Headers ReadHeaders(const std::string& text) {
    Headers headers;
    std::istringstream lines(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] != '\'') break;
        std::string header = Trimmed(trimmed.substr(1)), value;
        if (header == "stdin") {
            headers.standardInput = true;
        } else if (HeaderValue(header, "args", &value)) {
            std::istringstream words(value);
            for (std::string word; words >> word;) headers.args.push_back(word);
        } else if (HeaderValue(header, "program", &value)) {
            headers.program = value;
        } else if (HeaderValue(header, "interrupt", &value)) {
            char* end = nullptr;
            headers.interruptAfter = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !(headers.interruptAfter > 0)) Fail("bad interrupt header: " + line);
        } else if (HeaderValue(header, "mask", &value)) {
            if (value.empty()) Fail("bad mask header: " + line);
            try {
                headers.masks.emplace_back(value);
            } catch (const std::regex_error&) {
                Fail("bad mask header: " + line);
            }
        } else if (HeaderValue(header, "tolerance", &value)) {
            char* end = nullptr;
            headers.tolerance = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !(headers.tolerance > 0)) Fail("bad tolerance header: " + line);
        }
        // "label:" is read by CMake; any other comment is a comment.
    }
    return headers;
}

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// Whether the process has installed a handler for SIGINT yet: the SigCgt
// mask of /proc/PID/status, in hexadecimal, bit n-1 for signal n.
bool CatchesInterrupt(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
        return (mask >> (SIGINT - 1)) & 1ULL;
    }
    // No such file: the process is gone or this is not Linux; send anyway.
    return true;
}

// Runs the command with standard output and error on one pipe; the merged
// output and the exit status (-1 with a note when it did not exit).
int Run(const std::vector<std::string>& command, const std::string& input, double interruptAfter,
        std::string* output) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) Fail("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) Fail("cannot start " + command[0] + ": " + std::strerror(spawned));

    const int timeout = TimeoutSeconds();
    double deadline = Now() + timeout;
    double interruptAt = interruptAfter > 0 ? Now() + interruptAfter : 0;
    char buffer[65536];
    for (;;) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        int remaining = static_cast<int>((deadline - Now()) * 1000);
        if (remaining <= 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            Fail("ostrel did not finish within " + std::to_string(timeout) + " seconds; it printed:\n" +
                 *output);
        }
        if (interruptAt > 0) {
            int untilInterrupt = static_cast<int>((interruptAt - Now()) * 1000);
            if (untilInterrupt <= 0 && !CatchesInterrupt(child)) {
                // Still starting up (a loaded machine, a sanitizer build):
                // the break would kill it instead of reaching its handler.
                interruptAt = Now() + 0.02;
                untilInterrupt = 20;
            }
            if (untilInterrupt <= 0) {
                ::kill(child, SIGINT);
                interruptAt = 0;
            } else if (untilInterrupt < remaining) {
                remaining = untilInterrupt;
            }
        }
        int ready = ::poll(&readable, 1, remaining);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output->append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    *output += "\n[killed by signal " + std::to_string(WTERMSIG(status)) + "]\n";
    return -1;
}

}  // namespace

// std::regex matches by recursion, a frame for each character a repetition
// takes in, so a mask over a long stretch of output (a whole estimation
// table) needs a deeper stack than the main thread's, above all under the
// sanitizers: the masks run on a thread with a stack of 1 GiB, reserved and
// touched only as deep as the match goes.
void ApplyMasks(const std::vector<std::regex>& masks, std::string* text) {
    struct Job {
        const std::vector<std::regex>* masks;
        std::string* text;
    } job{&masks, text};
    const auto body = [](void* argument) -> void* {
        Job* work = static_cast<Job*>(argument);
        for (const std::regex& mask : *work->masks) *work->text = std::regex_replace(*work->text, mask, "<masked>");
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_t thread;
    bool threaded = false;
    if (pthread_attr_init(&attributes) == 0) {
        threaded = pthread_attr_setstacksize(&attributes, std::size_t{1} << 30) == 0 &&
                   pthread_create(&thread, &attributes, body, &job) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (threaded)
        pthread_join(thread, nullptr);
    else
        body(&job);
}

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: program_driver OSTREL PROGRAM");
    const std::string ostrel = argv[1];
    const std::string program = argv[2];
    size_t slash = program.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : program.substr(0, slash);
    const std::string file = program.substr(slash + 1);
    // The expected files beside it, named from inside its folder.
    const std::string stem = file.substr(0, file.find_last_of('.'));

    std::string text;
    if (!ReadFile(program, &text)) Fail("cannot read " + program);
    Headers headers = ReadHeaders(text);

    // ostrel runs in the program's folder, given the program by its name.
    if (::chdir(folder.c_str()) != 0) Fail("cannot enter " + folder);
    std::vector<std::string> command{ostrel};
    if (!headers.standardInput) command.push_back(headers.program.empty() ? file : headers.program);
    command.insert(command.end(), headers.args.begin(), headers.args.end());

    MakeScratchFolder();
    std::string actual;
    int status = Run(command, headers.standardInput ? file : "/dev/null", headers.interruptAfter, &actual);
    RemoveScratchFolder();

    // The folder is named before the masks apply, so that a mask sees what
    // the expected file holds.
    NameFolder(scratchFolder, "<scratch>", &actual);
    ApplyMasks(headers.masks, &actual);
    // A developer who changed what programs print reads the masked output
    // of each program here, to fold into its expected file.
    if (const char* keep = std::getenv("PROGRAM_DRIVER_ACTUAL_DIR")) {
        std::ofstream out(std::string(keep) + "/" + stem + ".actual", std::ios::binary);
        out << actual;
    }

    std::string expected, statusText;
    if (!ReadFile(stem + ".out", &expected)) Fail("missing expected output " + stem + ".out; ostrel printed:\n" + actual);
    int expectedStatus = ReadFile(stem + ".rc", &statusText) ? std::atoi(Trimmed(statusText).c_str()) : 0;

    std::string why;
    bool matched = OutputsMatch(expected, actual, headers.tolerance, &why);
    if (!matched)
        std::fprintf(stderr, "output differs from %s.out: %s\n--- expected\n%s\n--- actual\n%s\n", stem.c_str(),
                     why.c_str(), expected.c_str(), actual.c_str());
    if (status != expectedStatus)
        std::fprintf(stderr, "exit status %d, expected %d\n", status, expectedStatus);
    return matched && status == expectedStatus ? 0 : 1;
}
