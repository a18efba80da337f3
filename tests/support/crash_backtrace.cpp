// Every test executable prints its stack when it crashes: CTest shows only a
// test's output and "SEGFAULT", and a crash seen once on another machine is
// found from that stack. The handler writes with async-signal-safe calls,
// then the signal is raised again with its default action, so CTest still
// sees the crash.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {

void PrintStack(int signal) {
    const char* name = strsignal(signal);
    const char heading[] = "\n*** the test crashed: ";
    ssize_t ignored = write(STDERR_FILENO, heading, sizeof heading - 1);
    if (name) ignored = write(STDERR_FILENO, name, std::strlen(name));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

const bool installed = [] {
    // Loads the unwinder now: backtrace allocates on its first call, which a
    // handler must not.
    void* frame[1];
    backtrace(frame, 1);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = PrintStack;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigaction(signal, &action, nullptr);
    }
    return true;
}();

}  // namespace
