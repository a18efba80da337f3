// The process's critical sections: locks that the thread holding them may
// take again, released as often as taken.
#pragma once

#include <mutex>

namespace platform {

using CriticalSection = std::recursive_mutex;

}  // namespace platform
