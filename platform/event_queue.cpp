// The interface thread's event queue and the terminal interrupt.
#include "platform/event_queue.h"

#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <atomic>
#include <pthread.h>
#include <unistd.h>

namespace platform {
namespace {

std::mutex queueMutex;
// Made on first use, so that loading the library runs no constructor.
std::deque<Event>& Queue() {
    static std::deque<Event> queue;
    return queue;
}
std::atomic<bool> interruptPending{false};
void (*eventDispatcher)(const Event&) = nullptr;
void (*eventSource)() = nullptr;

bool TakeQueued(Event* event) {
    std::lock_guard<std::mutex> lock(queueMutex);
    std::deque<Event>& queue = Queue();
    if (queue.empty()) return false;
    *event = queue.front();
    queue.pop_front();
    return true;
}

void OnInterrupt(int) { NoteInterrupt(); }

}  // namespace

void PostEvent(const Event& event) {
    std::lock_guard<std::mutex> lock(queueMutex);
    Queue().push_back(event);
}

bool TakeEvent(Event* event) {
    if (interruptPending.exchange(false)) {
        *event = Event{kMsgKeyDown, kKeyEscape, 0};
        return true;
    }
    if (TakeQueued(event)) return true;
    if (!eventSource) return false;
    eventSource();
    if (interruptPending.exchange(false)) {
        *event = Event{kMsgKeyDown, kKeyEscape, 0};
        return true;
    }
    return TakeQueued(event);
}

void SetEventSource(void (*source)()) { eventSource = source; }

void DispatchEvent(const Event& event) {
    if (eventDispatcher) eventDispatcher(event);
}

void SetEventDispatcher(void (*dispatcher)(const Event& event)) { eventDispatcher = dispatcher; }

void InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    // A parent may start us with SIGINT blocked (some job runners do), and
    // the mask is inherited: Ctrl-C would never arrive. Threads made later
    // inherit this thread's mask.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
}

void NoteInterrupt() { interruptPending.store(true); }

void MessageBeep() {
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

}  // namespace platform
