// The work folder, the program folder and the child runs of the seasonal
// programs.
#include "seasonal/work_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "command/commands/child_process.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "platform/folders.h"

namespace {

void SetMessage(const std::string& text) { SetErrorWithChars(kErrorMessageInSubject, text.c_str(), nullptr); }

// Between the steps of the wait: the pending events are handled, and a
// user break stops it.
bool KeepWaiting(double) { return PumpMessages() != kErrorUserBreak && ErrorCode() != kErrorUserBreak; }

}  // namespace

// The slash is added only when missing: "/tmp" and "/tmp/" both give "/tmp/.lock" for ".lock". An
// empty folder would give a path at the root, so WorkFolderLock leaves before it calls here.
std::string PathIn(const std::string& folder, const char* name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool SeasonalWorkFolder(std::string* path) {
    if (ErrorPending()) return false;
    // The directory from the settings comes first and the platform's temporary path is the
    // fallback. Trailing slashes are then dropped, but a lone "/" is kept.
    std::string base(GetProgramSettings().TempDirectory().c_str());
    if (base.empty()) base = platform::GetTempPath();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (!platform::IsExistingDirectory(base)) {
        SetMessage("Specified directory " + base + " does not exist.");
        return false;
    }
    const std::string folder = PathIn(base, ("ostrel-seasonal-" + std::to_string(::getuid())).c_str());
    // A name that exists already is accepted here, whatever it is; the lstat below decides whether
    // it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetErrorWithChars(kErrorCannotCreateTempDirectory, nullptr, folder.c_str());
        return false;
    }
    // Another user could have made the name first, as a folder or as a
    // link to one of theirs: the files must not go there.
    struct stat status;
    // lstat looks at the name itself, where stat would follow a link and report the folder behind
    // it.
    if (::lstat(folder.c_str(), &status) != 0 || S_ISLNK(status.st_mode) || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid()) {
        SetMessage("The work folder " + folder + " is not a private folder of the user.");
        return false;
    }
    // The mask 077 picks the rights of group and others: a folder with mode 0755 leaves 055 and is
    // set to 0700. The ownership test comes first because chmod is for the user's own folder.
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        SetMessage("The work folder " + folder + " is not a private folder of the user.");
        return false;
    }
    *path = folder;
    return true;
}

WorkFolderLock::WorkFolderLock(const std::string& folder) {
    if (folder.empty()) return;
    // O_CLOEXEC keeps the descriptor out of the child programs; an inherited copy would hold the
    // lock for as long as such a child lived. O_NOFOLLOW makes the open fail when .lock is a link.
    fd_ = ::open(PathIn(folder, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0)
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

WorkFolderLock::~WorkFolderLock() {
    // Closing the descriptor releases the lock. The .lock file stays in the folder for the next
    // run.
    if (fd_ >= 0) ::close(fd_);
}

bool SeasonalProgramFolder(std::string* path) {
    if (ErrorPending()) return false;
    std::string folder(GetProgramSettings().ProgramDirectory().c_str());
    if (folder.empty()) {
        // With no folder in the settings, the executable's path is cut at its last slash:
        // "/opt/app/main" gives "/opt/app", and a bare name gives ".".
        folder = platform::GetModuleFileName();
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (HasBlank(folder)) {
        SetError(kErrorProgramDirectoryBlank);
        return false;
    }
    *path = folder;
    return true;
}

int ValidateWorkPath(std::string& path) {
    if (path.empty()) return 0;
    // The caller's string is changed: "/data/" becomes "/data", while "/" stays whole.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!platform::IsExistingDirectory(path)) {
        SetMessage("Specified directory " + path + " does not exist.");
        return 0;
    }
    return 1;
}

int HasBlank(const std::string& text) { return text.find(' ') != std::string::npos ? 1 : 0; }

bool CheckQuotedText(const std::string& text, const char* what) {
    if (text.find_first_of("\"'\r\n") == std::string::npos) return true;
    SetMessage(std::string(what) + " " + text + " holds a quote or a line end and cannot be passed to the seasonal program.");
    return false;
}

bool RunSeasonalProgram(const std::vector<std::string>& words, const std::string& folder, const std::string& inputFile,
                        const std::string& logFile, long timeoutMs, bool* timedOut) {
    ChildProcessOptions options;
    options.directory = folder;
    options.inputFile = inputFile;
    // Without a log file the console output is discarded.
    options.outputFile = logFile.empty() ? std::string("/dev/null") : logFile;
    // Zero or a negative time means no limit and is passed on as -1.
    options.timeoutMs = timeoutMs > 0 ? timeoutMs : -1;
    options.endOnTimeout = true;
    options.sliceMs = 250;
    options.keepWaiting = KeepWaiting;
    const ChildProcessResult result = RunChildProcess(words, options);
    *timedOut = result.timedOut;
    // KeepWaiting may have stopped the child with the user break already pending; the error is set
    // here only when it is not.
    if (result.stopped && ErrorCode() != kErrorUserBreak) SetError(kErrorUserBreak);
    // A child that was stopped or timed out did start, so the result is still true; the caller has
    // to look at *timedOut and the pending error as well.
    return result.started;
}
