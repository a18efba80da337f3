// The process-wide registry of watched files: who is told when a file in a
// watched directory appears, is removed or is written. Nothing registers a
// watch yet, so it stays empty; it is torn down at exit.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// What a watched directory's watcher reports.
class IDirectoryAdvice {
public:
    virtual ~IDirectoryAdvice() = default;
    // Names in the directory changed (files made, removed or renamed).
    virtual void OnNamesChanged(int directoryIndex) = 0;
    // Files in the directory were written.
    virtual void OnWritesChanged(int directoryIndex) = 0;
};

// Told about one watched file; the cookie is the one given with the watch.
class FileNotificationSink {
public:
    virtual ~FileNotificationSink() = default;
    virtual void FileAppeared(void* cookie) = 0;
    virtual void FileRemoved(void* cookie) = 0;
    virtual void FileChanged(void* cookie) = 0;
};

class FileAdvisor final : public IDirectoryAdvice {
public:
    struct Listener {
        FileNotificationSink* sink;
        void* cookie;
    };
    struct WatchedFile {
        std::string name;
        long long lastModified = -1;  // -1 while the file is absent
        std::vector<Listener> listeners;
    };
    struct Watcher {
        std::thread thread;
        std::atomic<bool> stop{false};
        bool active = false;
    };
    struct WatchedDirectory {
        std::string path;  // ends with the path separator
        Watcher watcher;
        std::vector<WatchedFile> files;
    };

    FileAdvisor() = default;
    // Stops every active watcher (waiting for its thread) and frees every
    // record.
    ~FileAdvisor() override;
    FileAdvisor(const FileAdvisor&) = delete;
    FileAdvisor& operator=(const FileAdvisor&) = delete;

    void OnNamesChanged(int directoryIndex) override;
    void OnWritesChanged(int directoryIndex) override;

    int DirectoryCount() const { return static_cast<int>(directories_.size()); }
    int FileCount() const;
    int ListenerCount() const;

private:
    std::vector<WatchedDirectory*> directories_;
};

FileAdvisor& TheFileAdvisor();
