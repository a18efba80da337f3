// The per-thread binding of a render's cancel flag and its progress callback.
#include "graph/pane/render_cancel.h"

namespace {
thread_local RenderCancelScope* boundScope = nullptr;
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
}  // namespace

// The clock starts at binding, so the first progress call comes only after more than 50 ms.
RenderCancelScope::RenderCancelScope(const std::atomic<int>* flag, std::function<void()> onProgress)
    : previous(boundScope), flag(flag), onProgress(std::move(onProgress)), lastProgress(std::chrono::steady_clock::now()) {
    boundScope = this;
}

// Restoring the outer scope lets renders nest; scopes must end in reverse order on the thread that
// created them.
RenderCancelScope::~RenderCancelScope() { boundScope = previous; }

bool RenderCancelled() {
    RenderCancelScope* scope = boundScope;
    if (!scope) return false;
    const bool cancelled = scope->flag && scope->flag->load(std::memory_order_acquire) != 0;
    if (!cancelled && scope->onProgress) {
        const auto now = std::chrono::steady_clock::now();
        if (now - scope->lastProgress > kProgressInterval) {
            // The time is stored before the callback runs, so a poll made inside it does not
            // immediately call it again.
            scope->lastProgress = now;
            scope->onProgress();
        }
    }
    return cancelled;
}
