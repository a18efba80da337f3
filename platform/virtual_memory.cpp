// Virtual memory over mmap, mprotect and madvise: a reservation is an
// inaccessible anonymous mapping that is not charged against the system's
// commit limit; committing turns pages readable and writable.
#include "platform/virtual_memory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void* ReserveAddressSpace(size_t size) {
    if (size == 0) return nullptr;
    void* start = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

namespace {

thread_local int smallPagesScopes = 0;

void AdviseHugePages(void* start, size_t size) {
#ifdef MADV_HUGEPAGE
    if (size >= kHugePageAdviceFrom && smallPagesScopes == 0) madvise(start, size, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace

SmallPagesScope::SmallPagesScope() { ++smallPagesScopes; }

SmallPagesScope::~SmallPagesScope() { --smallPagesScopes; }

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// The helper that faults in large fresh ranges, one huge page at a time
// from the range's end down, once the program has begun to write the range
// from its start, so that it meets the writer near the middle and each
// fault is taken once. Everything that
// drops, maps over or unmaps pages first stops it on their range
// (StopPrefault): a fault it took after the pages were given back would
// leave memory behind that nothing uses, and one on a range mapped from a
// file would copy its pages.
class Prefaulter {
public:
    void Add(char* start, size_t size) {
        std::lock_guard<std::mutex> hold(lock_);
        if (unavailable_) return;
        if (!started_) {
            started_ = true;
            // The helper takes no signals: a user break stays with the
            // thread that runs the program.
            sigset_t all, before;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &before);
            try {
                std::thread(&Prefaulter::Run, this).detach();
            } catch (...) {
                unavailable_ = true;
            }
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            if (unavailable_) return;
        }
        queue_.push_back({start, start + size});
        wake_.notify_one();
    }

    // Returns once no fault of the helper's can land in [start, start + size)
    // any more.
    void Stop(char* start, size_t size) {
        std::unique_lock<std::mutex> hold(lock_);
        if (!started_) return;
        char* end = start + size;
        auto overlaps = [&](const Range& range) { return range.start < end && start < range.end; };
        std::erase_if(queue_, overlaps);
        if (active_.start && overlaps(active_)) active_ = {};
        done_.wait(hold, [&] { return !busy_.start || !overlaps(busy_); });
    }

private:
    struct Range {
        char* start = nullptr;
        char* end = nullptr;
    };
    static constexpr size_t kStep = size_t{2} << 20;

    // Whether the program has begun to write the active range: a block
    // filled from its start has its page kGate bytes in resident soon, one
    // that is mapped over (a page's residuals) or left for later never has,
    // and faulting it in would only cost memory. Waits up to kGateWait; false
    // as well when the range is stopped meanwhile. Called and returning with
    // the lock held.
    static constexpr size_t kGate = (size_t{2} << 20) + (size_t{64} << 10);
    static constexpr auto kGateWait = std::chrono::milliseconds(20);
    bool WriterBegan(std::unique_lock<std::mutex>& hold) {
        const Range watched = active_;
        auto gate = (reinterpret_cast<uintptr_t>(watched.start) + kGate + kPageSize - 1) / kPageSize * kPageSize;
        if (gate + kPageSize > reinterpret_cast<uintptr_t>(watched.end)) return false;
        const auto until = std::chrono::steady_clock::now() + kGateWait;
        for (;;) {
            hold.unlock();
            unsigned char resident = 0;
            const bool seen = mincore(reinterpret_cast<void*>(gate), kPageSize, &resident) == 0 && (resident & 1);
            const bool late = !seen && std::chrono::steady_clock::now() > until;
            if (!seen && !late) std::this_thread::sleep_for(std::chrono::microseconds(50));
            hold.lock();
            if (active_.start != watched.start) return false;
            if (seen) return true;
            if (late) return false;
        }
    }

    void Run() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return active_.start || !queue_.empty(); });
            if (!active_.start) {
                active_ = queue_.front();
                queue_.pop_front();
                if (!WriterBegan(hold)) {
                    if (active_.start) active_ = {};
                    continue;
                }
            }
            // The next step down, ending on a huge-page boundary where it can.
            char* high = active_.end;
            char* low = high - std::min<size_t>(kStep, static_cast<size_t>(high - active_.start));
            if (auto misaligned = reinterpret_cast<uintptr_t>(high) % kStep; misaligned && high - misaligned > active_.start)
                low = high - misaligned;
            busy_ = {low, high};
            active_.end = low;
            if (active_.end == active_.start) active_ = {};
            hold.unlock();
            const bool faulted = madvise(low, static_cast<size_t>(high - low), MADV_POPULATE_WRITE) == 0;
            const bool refused = !faulted && errno == EINVAL;
            hold.lock();
            busy_ = {};
            if (refused) {
                // A system without the call: nothing more is faulted in ahead.
                unavailable_ = true;
                queue_.clear();
                active_ = {};
            }
            done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Range> queue_;
    Range active_;
    Range busy_;
    bool started_ = false;
    bool unavailable_ = false;
};

// Never destroyed: the helper may still wait on it while the process exits.
Prefaulter& ThePrefaulter() {
    static Prefaulter* prefaulter = new Prefaulter;
    return *prefaulter;
}

std::atomic<bool> prefaultStarted{false};

void StopPrefault(void* start, size_t size) {
    if (prefaultStarted.load(std::memory_order_acquire)) ThePrefaulter().Stop(static_cast<char*>(start), size);
}

}  // namespace

void PrefaultInBackground(void* start, size_t size) {
    if (size < kPrefaultFrom) return;
    prefaultStarted.store(true, std::memory_order_release);
    ThePrefaulter().Add(static_cast<char*>(start), size);
}

bool CommitPages(void* start, size_t size) {
    if (size == 0) return true;
    if (mprotect(start, size, PROT_READ | PROT_WRITE) != 0) return false;
    AdviseHugePages(start, size);
    return true;
}

bool DecommitPages(void* start, size_t size) {
    if (size == 0) return true;
    // Dropping the pages first means a later commit sees zeros again and the
    // memory goes back to the system at once.
    StopPrefault(start, size);
    bool dropped = madvise(start, size, MADV_DONTNEED) == 0;
    return mprotect(start, size, PROT_NONE) == 0 && dropped;
}

namespace {

// One file in memory per value, this many bytes of it repeated: mapped
// again and again, read pages of every range of the value are its pages.
constexpr size_t kRepeatBytes = size_t{1} << 20;

struct RepeatFile {
    uint64_t bits = 0;
    int fd = -1;
};

int RepeatFileFor(uint64_t bits) {
    static std::mutex lock;
    static std::vector<RepeatFile> files;
    std::lock_guard<std::mutex> hold(lock);
    for (const RepeatFile& file : files)
        if (file.bits == bits) return file.fd;
    const int fd = static_cast<int>(syscall(SYS_memfd_create, "ostrel-repeated-value", MFD_CLOEXEC));
    if (fd < 0) return -1;
    std::vector<uint64_t> piece(kPageSize * 16 / sizeof(uint64_t), bits);
    const size_t pieceBytes = piece.size() * sizeof(uint64_t);
    for (size_t at = 0; at < kRepeatBytes; at += pieceBytes) {
        if (pwrite(fd, piece.data(), pieceBytes, static_cast<off_t>(at)) != static_cast<ssize_t>(pieceBytes)) {
            close(fd);
            return -1;
        }
    }
    files.push_back({bits, fd});
    return fd;
}

}  // namespace

bool MapRepeatedValue(void* start, size_t size, uint64_t bits) {
    if (size == 0 || reinterpret_cast<uintptr_t>(start) % kPageSize != 0 || size % kPageSize != 0) return false;
    const int fd = RepeatFileFor(bits);
    if (fd < 0) return false;
    StopPrefault(start, size);
    auto* at = static_cast<char*>(start);
    for (size_t done = 0; done < size;) {
        const size_t n = std::min(kRepeatBytes, size - done);
        // Private: a write copies the page and leaves the file as it is.
        void* mapped = mmap(at + done, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
        if (mapped == MAP_FAILED) {
            UnmapRepeatedValue(start, done);
            return false;
        }
        done += n;
    }
    return true;
}

void UnmapRepeatedValue(void* start, size_t size) {
    if (size == 0) return;
    StopPrefault(start, size);
    // The same kind of mapping as the reserved range it lies in, so that
    // the system joins them again.
    mmap(start, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    AdviseHugePages(start, size);
}

void ReleaseAddressSpace(void* start, size_t size) {
    if (!start || !size) return;
    StopPrefault(start, size);
    munmap(start, size);
}

void* AllocateScratchBlock(size_t size) {
    if (size == 0) return nullptr;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    AdviseHugePages(block, size);
    return block;
}

void FreeScratchBlock(void* block, size_t size) {
    if (block && size) munmap(block, size);
}

void PadHeapGrowth() { mallopt(M_TOP_PAD, static_cast<int>(kHeapPad)); }

uint64_t AddressSpaceLeftUnderLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoAddressSpaceLimit;
    // The first number of statm is the size of every mapping, in pages.
    unsigned long long mappedPages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &mappedPages) != 1) mappedPages = 0;
        std::fclose(statm);
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    const uint64_t mapped = static_cast<uint64_t>(mappedPages) * static_cast<uint64_t>(pageSize > 0 ? pageSize : 4096);
    const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
    return cap > mapped ? cap - mapped : 0;
}

uint64_t PhysicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace platform
