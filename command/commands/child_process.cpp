// Child processes: posix_spawnp, close-on-exec pipes read with poll in
// short slices, waitpid.
#include "command/commands/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace {

constexpr int kSliceMs = 100;

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Children started without a wait are reaped when the next one starts.
std::vector<pid_t>& Unwaited() {
    static std::vector<pid_t> children;
    return children;
}

void ReapUnwaited() {
    auto& children = Unwaited();
    for (size_t i = 0; i < children.size();) {
        if (::waitpid(children[i], nullptr, WNOHANG) != 0) children.erase(children.begin() + static_cast<long>(i));
        else ++i;
    }
}

// Reads what the pipe holds; closes it at its end.
void Drain(int& fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            if (static_cast<size_t>(n) < sizeof buffer) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        ::close(fd);
        fd = -1;
        return;
    }
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') word += c, ++i;
            else if (c == '"') quoted = !quoted;
            else if (!quoted && (c == ' ' || c == '\t')) break;
            else word += c;
        }
        words.push_back(word);
    }
    return words;
}

std::string SpawnQuote(const std::string& text) {
    std::string quoted("\"");
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted("'");
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    quoted += '\'';
    return quoted;
}

ChildProcessResult RunChildProcess(const std::vector<std::string>& words, const ChildProcessOptions& options) {
    ChildProcessResult result;
    ReapUnwaited();
    if (words.empty()) {
        result.startError = ENOENT;
        return result;
    }
    const bool capture = options.capture && options.timeoutMs != 0;
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (capture && (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)) {
        result.startError = errno;
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            if (fd >= 0) ::close(fd);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.inheritInput)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                         options.inputFile.empty() ? "/dev/null" : options.inputFile.c_str(), O_RDONLY, 0);
    if (!capture && !options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (capture) {
        // dup2 clears close-on-exec on the child's copies only.
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    }
    if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (capture) {
        ::close(outPipe[1]);
        ::close(errPipe[1]);
    }
    if (rc != 0) {
        result.startError = rc;
        if (capture) {
            ::close(outPipe[0]);
            ::close(errPipe[0]);
        }
        return result;
    }
    result.started = true;
    if (options.timeoutMs == 0) {
        Unwaited().push_back(pid);
        return result;
    }

    int fds[2] = {capture ? outPipe[0] : -1, capture ? errPipe[0] : -1};
    for (int fd : fds)
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int slice = options.sliceMs > 0 ? options.sliceMs : kSliceMs;
    // Where the system has process descriptors the wait between slices ends
    // as soon as the child does, however long the slice.
    const int processFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const double start = Seconds();
    bool exited = false;
    int status = 0;
    for (;;) {
        // The output is read until the child closes its pipes, so nothing
        // it wrote is lost however much it is.
        if (fds[0] >= 0 || fds[1] >= 0) {
            pollfd polls[2];
            int count = 0;
            for (int fd : fds)
                if (fd >= 0) polls[count++] = {fd, POLLIN, 0};
            int ready = ::poll(polls, static_cast<nfds_t>(count), slice);
            if (ready > 0) {
                if (fds[0] >= 0) Drain(fds[0], result.output);
                if (fds[1] >= 0) Drain(fds[1], result.error);
            }
        } else if (exited) {
            break;
        }
        if (!exited) {
            pid_t waited = ::waitpid(pid, &status, WNOHANG);
            if (waited == pid) exited = true;
            else if (waited < 0 && errno != EINTR) break;
            else if (fds[0] < 0 && fds[1] < 0) {
                if (processFd >= 0) {
                    pollfd exit = {processFd, POLLIN, 0};
                    ::poll(&exit, 1, slice);
                } else {
                    ::poll(nullptr, 0, slice);
                }
            }
        }
        if (exited && fds[0] < 0 && fds[1] < 0) break;
        double elapsed = Seconds() - start;
        if (options.keepWaiting && !options.keepWaiting(elapsed)) {
            result.stopped = true;
            break;
        }
        if (options.timeoutMs > 0 && elapsed * 1000.0 >= static_cast<double>(options.timeoutMs)) {
            result.timedOut = !exited;
            break;
        }
    }
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
    if (processFd >= 0) ::close(processFd);
    if (exited) {
        result.ended = true;
        result.exitCode = ExitCodeOf(status);
    } else if (result.stopped || (result.timedOut && options.endOnTimeout)) {
        // A user break ends the child as well.
        ::kill(pid, SIGTERM);
        if (::waitpid(pid, &status, 0) == pid) result.exitCode = ExitCodeOf(status);
    } else {
        Unwaited().push_back(pid);
    }
    return result;
}
