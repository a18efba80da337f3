// FtpSession: one FTP conversation of the Conference Board data service
// over libcurl (login, directory changes, upload, download, listings,
// logout), each command bounded by its wait and broken off by F1 or Esc
// (libcurl's progress callback pumps the interface's messages), with the
// optional transfer log "xferlog.txt". libcurl runs every command to its
// end before it returns, so the session keeps the current directory itself
// and names every file by its full path.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CbocRequest;

// The seconds each kind of wait allows; tests shorten them.
struct FtpWaitSeconds {
    int connect = 120;
    int command = 130;
    int cleanup = 10;
    int logout = 1;
    int remoteFile = 240;
};
FtpWaitSeconds& TheFtpWaitSeconds();

// The awaited command codes, as the transfer log names them.
enum FtpCommandCode : int {
    kFtpClose = 0,
    kFtpLogin = 3,
    kFtpChangeDirectory = 5,
    kFtpLogout = 8,
    kFtpRetrieve = 15,
    kFtpStore = 16,
    kFtpAbort = 23,
    kFtpNameList = 29,
};

class FtpSession {
public:
    // Writes the request file and, with the log on, starts the log anew.
    explicit FtpSession(CbocRequest& request);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // The whole conversation with the service, through the merge of the
    // reply into the current page.
    void Run();

    // The primitives; each does nothing while an error is pending.
    void ConnectAndLogin(const std::string& host, const std::string& user, const std::string& password,
                         const std::string& account);
    void ChangeDirectory(const std::string& directory);
    void Store(const std::string& localPath, const std::string& remoteName, bool binary);
    void Retrieve(const std::string& remoteName, const std::string& localPath, bool binary);
    // Lists the directory of the path (the current one when it has no "/")
    // and judges the whole listing: 1 when a line names the searched name,
    // else 2.
    void NameList(const std::string& remotePath);
    // Lists until the name shows (mustFind) or until the listing answers at
    // all, within the seconds; 256 when the time runs out, 258 when a
    // listing that need not find the name does not show it.
    void WaitForRemoteFile(const std::string& remotePath, int seconds, bool mustFind);
    // The status file of the reply, fetched when logging or after a failed
    // download; its first line joins the error's detail after a failure.
    void GetStatusFile(const std::string& localPath, bool failed);
    // Logs out and closes, whatever is pending; the pending error stays the
    // first one. A logout that is not answered in time is an error only
    // when nothing was downloaded: after a complete download it is a
    // warning, so that the reply is still merged.
    void LogoutAndClose();

    // "Waiting for ..." texts and the log.
    void ReportTimeout(const std::string& text);
    void LogLine(const std::string& text, int minimumLevel, bool truncate);
    // PumpMessages: true when an error is pending afterwards; a user break
    // is cleared when breaks are ignored.
    bool CheckUserBreak(bool ignoreBreaks);

    int listingResult = 0;
    std::string searchedName;
    bool loggedIn = false;
    bool downloadComplete = false;
    bool logoutTimedOut = false;
    // The status file's text when it was fetched.
    std::string statusText;
    // The remote directory the session stands in.
    std::string currentDirectory = "/";

private:
    struct Operation;
    // Runs one libcurl transfer on the session's connection for the
    // awaited command; false with the error set.
    bool Perform(Operation& operation);
    std::string UrlOf(const std::string& remotePath, bool directory) const;
    std::string Resolve(const std::string& path) const;
    std::string Masked(std::string text) const;
    friend struct FtpCallbacks;
    // libcurl's callbacks: received data (a download or a listing), data
    // to send, the progress tick of every wait, and the commands and
    // replies on the control connection.
    size_t HandleReceive(const char* data, size_t count);
    size_t HandleSend(char* buffer, size_t room);
    int HandleProgress();
    void HandleDebug(int kind, const char* data, size_t size);

    CbocRequest& request_;
    void* curl_ = nullptr;
    std::string host_, user_, password_;
    int awaited_ = 0;
    Operation* running_ = nullptr;
    long long sessionStartMs_ = 0;
    int logLevel_ = 0;
    std::string logPath_;
    std::FILE* localFile_ = nullptr;
    long long toSend_ = 0, sent_ = 0, received_ = 0;
    bool binary_ = false;
    std::string listing_;
    std::string lastReplyText_;
    std::string lastCommand_;
    int lastReplyCode_ = 0;
    bool quitAnswered_ = false;
};
