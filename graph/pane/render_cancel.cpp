// The per-thread binding of a render's cancel flag.
#include "graph/pane/render_cancel.h"

namespace {
thread_local const std::atomic<int>* boundFlag = nullptr;
}

RenderCancelScope::RenderCancelScope(const std::atomic<int>* flag) : previous(boundFlag) { boundFlag = flag; }

RenderCancelScope::~RenderCancelScope() { boundFlag = previous; }

bool RenderCancelled() { return boundFlag && boundFlag->load(std::memory_order_relaxed) != 0; }
