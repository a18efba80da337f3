// Downloading a URL's file through libcurl into a fresh temporary folder.
#include "command/commands/url_fetch.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/settings/program_settings.h"
#include "core/text/current_error.h"

namespace {

// The writer of the transfer: every block goes to the open file; a short
// write stops the transfer, which then reports the failure.
size_t WriteBlock(char* data, size_t size, size_t count, void* userData) {
    const int fd = *static_cast<int*>(userData);
    const size_t total = size * count;
    size_t done = 0;
    while (done < total) {
        const ssize_t n = ::write(fd, data + done, total - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return total;
}

// What the progress callback watches: the user break, the size of what
// has arrived against the cap (a server that announces no length, or a
// wrong one, is stopped here rather than by libcurl's size check), and the
// time the whole download has taken against its limit (a server that
// trickles just fast enough for the stall limit is stopped here).
struct TransferWatch {
    curl_off_t maxBytes = 0;
    bool tooLarge = false;
    std::chrono::steady_clock::time_point deadline;
    bool tooLong = false;
};

// Called by libcurl about once a second even while nothing arrives, so a
// stalled server cannot keep the user's break from being seen. Non-zero
// aborts the transfer.
int WatchTransfer(void* userData, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* watch = static_cast<TransferWatch*>(userData);
    if (watch->maxBytes > 0 && received > watch->maxBytes) {
        watch->tooLarge = true;
        return 1;
    }
    if (std::chrono::steady_clock::now() >= watch->deadline) {
        watch->tooLong = true;
        return 1;
    }
    return PumpMessages() != 0 ? 1 : 0;
}

// --- what a download leaves, removed on every way out -------------------------------
//
// The folders of the downloads that exist, in fixed slots that a signal
// handler may read: a process ended by SIGTERM, SIGHUP, SIGQUIT or SIGABRT
// (or by exit) while a download's file exists removes the file and its
// folder first. The handlers are installed while a slot is taken and the
// earlier ones put back when the last is free; a signal that was ignored
// stays ignored. Only unlink and rmdir run in a handler.
constexpr int kSlotCount = 8;
constexpr size_t kSlotPath = 4096;
struct DownloadSlot {
    std::atomic<int> taken;
    char folder[kSlotPath];
    char file[kSlotPath];
};
DownloadSlot slots[kSlotCount];
std::atomic<int> slotsTaken{0};
constexpr int kCleanedSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
struct sigaction previousActions[std::size(kCleanedSignals)];

void RemoveSlotFiles() {
    for (DownloadSlot& slot : slots) {
        if (slot.taken.load(std::memory_order_acquire) != 1) continue;
        if (slot.file[0]) ::unlink(slot.file);
        ::rmdir(slot.folder);
    }
}

// Removes what the downloads left, then lets the signal do what it did
// before: the earlier action is put back and the signal raised again, so
// that a default action still ends the process by this signal.
void OnFatalSignal(int signal) {
    RemoveSlotFiles();
    for (size_t k = 0; k < std::size(kCleanedSignals); ++k)
        if (kCleanedSignals[k] == signal) ::sigaction(signal, &previousActions[k], nullptr);
    ::raise(signal);
}

void InstallCleanup() {
    static bool exitHandler = false;
    if (!exitHandler) exitHandler = std::atexit(RemoveSlotFiles) == 0;
    for (size_t k = 0; k < std::size(kCleanedSignals); ++k) {
        struct sigaction action {};
        ::sigaction(kCleanedSignals[k], nullptr, &previousActions[k]);
        if (previousActions[k].sa_handler == SIG_IGN) continue;
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(kCleanedSignals[k], &action, nullptr);
    }
}

void RemoveCleanup() {
    for (size_t k = 0; k < std::size(kCleanedSignals); ++k) {
        struct sigaction current {};
        ::sigaction(kCleanedSignals[k], nullptr, &current);
        if (current.sa_handler == OnFatalSignal) ::sigaction(kCleanedSignals[k], &previousActions[k], nullptr);
    }
}

// The slot of a new folder, -1 when all are taken (the download then goes
// on without the signals' clean-up).
int TakeSlot(const std::string& folder) {
    if (folder.size() >= kSlotPath) return -1;
    for (int index = 0; index < kSlotCount; ++index) {
        int expected = 0;
        DownloadSlot& slot = slots[index];
        // 2 while the paths are written: a handler skips the slot then.
        if (!slot.taken.compare_exchange_strong(expected, 2)) continue;
        std::memcpy(slot.folder, folder.c_str(), folder.size() + 1);
        slot.file[0] = '\0';
        if (slotsTaken.fetch_add(1) == 0) InstallCleanup();
        slot.taken.store(1, std::memory_order_release);
        return index;
    }
    return -1;
}

void SetSlotFile(int index, const std::string& file) {
    if (index < 0 || file.size() >= kSlotPath) return;
    DownloadSlot& slot = slots[index];
    slot.taken.store(2, std::memory_order_release);
    std::memcpy(slot.file, file.c_str(), file.size() + 1);
    slot.taken.store(1, std::memory_order_release);
}

void FreeSlot(int index) {
    if (index < 0) return;
    slots[index].taken.store(0, std::memory_order_release);
    if (slotsTaken.fetch_sub(1) == 1) RemoveCleanup();
}

// A setting in whole units, at least 1 (a zero or negative value in the
// settings file would switch libcurl's limit off).
long PositiveSetting(int key) {
    const int value = GetProgramSettings().Option(key);
    return value > 0 ? value : 1;
}

// libcurl's global state is set up once, on first use.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

}  // namespace

bool UrlLocalFileName(const std::string& url, std::string* name) {
    const std::string& text = url;
    const size_t slash = text.find_last_of("/\\");
    std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    for (char& c : last)
        if (c == '"' || c == ':' || c == '<' || c == '>' || c == '?' || c == '*' || c == '|') c = '_';
    if (last.empty() || last == "." || last == "..") {
        SetErrorWithChars(kErrorUrlFileName, "", url.c_str());
        return false;
    }
    *name = last;
    return true;
}

DownloadedUrlFile::~DownloadedUrlFile() { Remove(); }

void DownloadedUrlFile::Remove() {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!folder_.empty()) ::rmdir(folder_.c_str());
    FreeSlot(slot_);
    slot_ = -1;
    path_.clear();
    folder_.clear();
}

bool DownloadedUrlFile::Fetch(const std::string& url, const std::string& directory) {
    if (ErrorPending()) return false;
    Remove();
    std::string name;
    if (!UrlLocalFileName(url, &name)) return false;
    std::string base = directory.empty() ? std::string(GetProgramSettings().TempDirectory().c_str()) : directory;
    if (base.empty()) base = "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string pattern = base + "/ostrel-url-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        SetErrorWithChars(kErrorFileWrite, base.c_str(), "");
        return false;
    }
    folder_ = buffer.data();
    slot_ = TakeSlot(folder_);
    const std::string path = folder_ + "/" + name;
    SetSlotFile(slot_, path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetErrorWithChars(kErrorFileWrite, path.c_str(), "");
        Remove();
        return false;
    }
    path_ = path;
    CURL* handle = CurlReady() ? curl_easy_init() : nullptr;
    if (!handle) {
        ::close(fd);
        SetErrorWithChars(kErrorDatasetLibrary, "The download could not be started", "");
        Remove();
        return false;
    }
    char message[CURL_ERROR_SIZE] = {};
    int output = fd;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send the client on, but never to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A server that never answers, stalls or trickles gives up the transfer:
    // less than 1,024 bytes a second for the stall time ends it.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, PositiveSetting(kKeyDownloadConnectSeconds));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, PositiveSetting(kKeyDownloadStallSeconds));
    TransferWatch watch;
    watch.maxBytes = static_cast<curl_off_t>(PositiveSetting(kKeyDownloadMaxMegabytes)) * 1024 * 1024;
    const long totalSeconds = PositiveSetting(kKeyDownloadTotalSeconds);
    watch.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(totalSeconds);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, watch.maxBytes);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WatchTransfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBlock);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &output);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    const bool closed = ::close(fd) == 0;
    if (result != CURLE_OK) {
        // A user break is already the pending error and stays the one shown.
        if (!ErrorPending()) {
            std::string text = message[0] ? message : curl_easy_strerror(result);
            if (watch.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                text = "The file is larger than the download limit of " +
                       std::to_string(PositiveSetting(kKeyDownloadMaxMegabytes)) + " MB";
            else if (watch.tooLong)
                text = "The download took longer than its limit of " + std::to_string(totalSeconds) + " seconds";
            SetErrorWithChars(kErrorDatasetLibrary, text.c_str(), "");
        }
        Remove();
        return false;
    }
    if (!closed) {
        SetErrorWithChars(kErrorFileWrite, path.c_str(), "");
        Remove();
        return false;
    }
    return true;
}
