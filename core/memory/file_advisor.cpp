// The watched-file registry: notices for watched files, and its teardown.
#include "core/memory/file_advisor.h"

#include <sys/stat.h>

namespace {

// The file's modification time, or -1 when it is absent or a directory.
long long ModificationTime(const std::string& path, bool* readable) {
    struct stat status;
    *readable = ::stat(path.c_str(), &status) == 0;
    // The failed stat is tested first because status is then unfilled. A directory also gives -1,
    // but leaves readable true.
    if (!*readable || S_ISDIR(status.st_mode)) return -1;
    return static_cast<long long>(status.st_mtime);
}

}  // namespace

FileAdvisor& TheFileAdvisor() {
    static FileAdvisor advisor;
    return advisor;
}

// The stop flag is raised before the join, since the join waits for the thread to end. The record
// is deleted only afterwards, because it holds both the flag and the std::thread, and destroying a
// joinable std::thread terminates the process.
FileAdvisor::~FileAdvisor() {
    for (WatchedDirectory* directory : directories_) {
        Watcher& watcher = directory->watcher;
        if (watcher.active) {
            watcher.stop = true;
            if (watcher.thread.joinable()) watcher.thread.join();
            watcher.active = false;
        }
        delete directory;
    }
    directories_.clear();
}

int FileAdvisor::FileCount() const {
    int count = 0;
    for (const WatchedDirectory* directory : directories_) count += static_cast<int>(directory->files.size());
    return count;
}

// Counts registrations, not distinct sinks: one sink listening to two files counts twice.
int FileAdvisor::ListenerCount() const {
    int count = 0;
    for (const WatchedDirectory* directory : directories_) {
        for (const WatchedFile& file : directory->files) count += static_cast<int>(file.listeners.size());
    }
    return count;
}

// Reports only a change between absent and present, judged against lastModified. A file going from
// -1 to time 500 gives FileAppeared, and a second call gives nothing. A newer time on a file
// already known is not recorded here, so OnWritesChanged can still detect it.
void FileAdvisor::OnNamesChanged(int directoryIndex) {
    if (directoryIndex < 0 || directoryIndex >= DirectoryCount()) return;
    WatchedDirectory* directory = directories_[directoryIndex];
    for (WatchedFile& file : directory->files) {
        bool readable;
        long long modified = ModificationTime(directory->path + file.name, &readable);
        if (modified < 0 && file.lastModified >= 0) {
            // Recorded before the sinks are called, so that the next notice finds the file already
            // absent.
            file.lastModified = -1;
            for (const Listener& listener : file.listeners) listener.sink->FileRemoved(listener.cookie);
        } else if (modified >= 0 && file.lastModified < 0 && readable) {
            file.lastModified = modified;
            for (const Listener& listener : file.listeners) listener.sink->FileAppeared(listener.cookie);
        }
    }
}

// Compares times, so a notice for the directory reaches only the listeners of files whose time
// moved forward: 500 to 510 gives FileChanged, 500 again gives nothing. A file recorded as absent
// also counts as changed, since any time from 0 up exceeds -1.
void FileAdvisor::OnWritesChanged(int directoryIndex) {
    if (directoryIndex < 0 || directoryIndex >= DirectoryCount()) return;
    WatchedDirectory* directory = directories_[directoryIndex];
    for (WatchedFile& file : directory->files) {
        bool readable;
        long long modified = ModificationTime(directory->path + file.name, &readable);
        if (modified < 0) {
            if (file.lastModified >= 0) {
                file.lastModified = -1;
                for (const Listener& listener : file.listeners) listener.sink->FileRemoved(listener.cookie);
            }
        } else if (modified > file.lastModified) {
            file.lastModified = modified;
            for (const Listener& listener : file.listeners) listener.sink->FileChanged(listener.cookie);
        }
    }
}
