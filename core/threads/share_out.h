// Work split among threads: the items 0 .. count - 1 are taken in turn by
// up to threadCount threads, the calling one among them, so that a slow
// item holds up only its own thread. When the system gives no further
// thread the items left go to those started; the first failure of any
// item is thrown on the calling thread once all are done.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// The cores this process may run on (its affinity), at least 1.
int UsableCores();

template <typename Work>
void ShareOut(size_t count, size_t threadCount, const Work& work) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto take = [&]() {
        try {
            for (size_t k = next++; k < count; k = next++) work(k);
        } catch (...) {
            if (!failed.exchange(true)) failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    try {
        for (size_t t = 1; t < threadCount && t < count; ++t) threads.emplace_back(take);
    } catch (const std::system_error&) {
        // No further thread to be had: the items left go to those started.
    }
    take();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}
