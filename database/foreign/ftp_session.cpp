// The FTP conversation of the data service over libcurl: one easy handle
// whose connection stays open from the login to the logout, one transfer
// per command, the replies and commands seen through libcurl's debug
// callback (for the transfer log and the error texts), and the waits bounded
// by libcurl's time-outs and broken off from its progress callback.
#include "database/foreign/ftp_session.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "command/program/execution_mode.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "database/foreign/cboc_request.h"
#include "database/foreign/tsd_commands.h"
#include "numerics/random/rnd_gen.h"

namespace {

constexpr size_t kChunkBytes = 3999;
constexpr int kIdlePollMs = 250;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
    return text;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void ShowStatus(const std::string& text) {
    if (StatusOutputOn()) ShowStatusText(text.c_str());
}

// A pending error taken out of the channel and put back on request.
struct HeldError {
    int code = 0;
    std::string subject, detail;
    void Take() {
        code = ErrorCode();
        subject = CurrentError().subject.c_str();
        detail = CurrentError().detail.c_str();
        ClearError();
    }
    // The held error back in place of whatever the clean-up left.
    void Restore() const {
        if (code == 0) return;
        ClearError();
        SetErrorWithChars(code, subject.c_str(), detail.c_str());
    }
};

}  // namespace

FtpWaitSeconds& TheFtpWaitSeconds() {
    static FtpWaitSeconds seconds;
    return seconds;
}

struct FtpSession::Operation {
    std::string url;
    std::string waitText;
    int seconds = 0;
    int connectSeconds = 0;
    bool ignoreBreaks = false;
    bool noBody = false;
    bool upload = false;
    bool listing = false;
    bool download = false;
    bool text = true;
    bool forbidReuse = false;
    std::vector<std::string> quote;
    long long lastShownSecond = -1;
};

// libcurl's callbacks, which hand over to the session.
struct FtpCallbacks {
    static size_t Receive(char* data, size_t size, size_t count, void* user) {
        return static_cast<FtpSession*>(user)->HandleReceive(data, size * count);
    }
    static size_t Send(char* buffer, size_t size, size_t count, void* user) {
        return static_cast<FtpSession*>(user)->HandleSend(buffer, size * count);
    }
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<FtpSession*>(user)->HandleProgress();
    }
    static int Debug(CURL*, curl_infotype kind, char* data, size_t size, void* user) {
        static_cast<FtpSession*>(user)->HandleDebug(static_cast<int>(kind), data, size);
        return 0;
    }
};

FtpSession::FtpSession(CbocRequest& request) : request_(request) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    request_.WriteRequestFile();
    logLevel_ = request_.logTransactions ? 1 : 0;
    vstring log("xferlog.txt");
    logPath_ = log.CompleteFilePath("").c_str();
    LogLine("Download started at " + LocalTimeText(), 1, true);
    curl_ = curl_easy_init();
    sessionStartMs_ = NowMs();
}

FtpSession::~FtpSession() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
    if (localFile_) std::fclose(localFile_);
    LogLine("Download ended at " + LocalTimeText(), 1, false);
}

// --- the log ----------------------------------------------------------------------------

std::string FtpSession::Masked(std::string text) const {
    const std::string& password = CbocPassword();
    if (password.empty()) return text;
    for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + password.size()))
        text.replace(at, password.size(), std::string(password.size(), '*'));
    return text;
}

void FtpSession::LogLine(const std::string& text, int minimumLevel, bool truncate) {
    const std::string line = Masked(text);
    if (logLevel_ != 0 && logLevel_ >= minimumLevel) {
        if (std::FILE* file = std::fopen(logPath_.c_str(), truncate ? "w" : "a")) {
            std::fputs(line.c_str(), file);
            std::fputc('\n', file);
            std::fclose(file);
        }
    }
    if (minimumLevel == 0) ShowStatus(line);
}

void FtpSession::ReportTimeout(const std::string& text) {
    LogLine(text + " timed out", 0, false);
    SetErrorWithChars(kErrorFtpTimeout, "", text.c_str());
}

bool FtpSession::CheckUserBreak(bool ignoreBreaks) {
    PumpMessages();
    if (ErrorCode() == kErrorUserBreak) {
        if (ignoreBreaks) {
            ClearError();
            return false;
        }
        LogLine("User Break", 0, false);
        return true;
    }
    return ErrorPending();
}

// --- paths ------------------------------------------------------------------------------

std::string FtpSession::Resolve(const std::string& path) const {
    std::string full = !path.empty() && path[0] == '/' ? path : currentDirectory + "/" + path;
    std::string out;
    for (char c : full)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "/" : out;
}

std::string FtpSession::UrlOf(const std::string& remotePath, bool directory) const {
    // "%2F" makes the path absolute rather than relative to the login
    // directory; every part is escaped, so that no name changes the request.
    std::string url = "ftp://" + host_ + "/%2F";
    std::string part;
    std::stringstream parts(remotePath);
    bool first = true;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        char* escaped = curl_easy_escape(static_cast<CURL*>(curl_), part.c_str(), static_cast<int>(part.size()));
        url += (first ? "" : "/") + std::string(escaped ? escaped : "");
        curl_free(escaped);
        first = false;
    }
    if (directory) url += "/";
    return url;
}

// --- libcurl's callbacks ----------------------------------------------------------------

size_t FtpSession::HandleReceive(const char* data, size_t count) {
    const size_t taken = count;
    if (running_ && running_->listing) {
        listing_.append(data, count);
        LogLine("Recv data --->" + std::string(data, count) + "<--- count = " + std::to_string(count), 1, false);
        return taken;
    }
    LogLine("Recv data: pre strip count = " + std::to_string(count), 1, false);
    std::string chunk(data, count);
    if (!binary_) chunk.erase(std::remove(chunk.begin(), chunk.end(), '\r'), chunk.end());
    if (!localFile_) return taken;
    if (!chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), localFile_) != chunk.size()) return 0;
    received_ += static_cast<long long>(chunk.size());
    LogLine("Recv: ---> Transferred so far : " + std::to_string(received_), 1, false);
    return taken;
}

size_t FtpSession::HandleSend(char* buffer, size_t room) {
    if (!localFile_) return 0;
    const size_t wanted = std::min({room, kChunkBytes, static_cast<size_t>(std::max(toSend_, 0LL))});
    const size_t read = wanted ? std::fread(buffer, 1, wanted, localFile_) : 0;
    if (read > 0) {
        sent_ += static_cast<long long>(read);
        toSend_ -= static_cast<long long>(read);
        LogLine("Send: ---> Transferring: " + std::to_string(sent_) + " bytes", 1, false);
        LogLine("Send: ---> data: " + std::string(buffer, read), 1, false);
    }
    if (read == 0) LogLine("Send: ---> Data rate: " + std::to_string(sent_) + " bytes/sec.  Data connection closing.", 1, false);
    return read;
}

int FtpSession::HandleProgress() {
    if (!running_) return 0;
    const long long second = (NowMs() - sessionStartMs_) / 1000;
    if (second != running_->lastShownSecond) {
        running_->lastShownSecond = second;
        if (!running_->waitText.empty())
            LogLine(running_->waitText + ": " + std::to_string(second) + " sec. elapsed", 1, false);
    }
    return CheckUserBreak(running_->ignoreBreaks) ? 1 : 0;
}

void FtpSession::HandleDebug(int kind, const char* data, size_t size) {
    std::string text(data, size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (kind == CURLINFO_HEADER_OUT) {
        // The FTP password is the service user name: kept out of the log too.
        if (text.compare(0, 5, "PASS ") == 0) text = "PASS *****";
        lastCommand_ = text.substr(0, text.find(' '));
        LogLine("Log: ---> " + text + "<---", 1, false);
        return;
    }
    if (kind == CURLINFO_TEXT) {
        LogLine("Log: ---> " + text + "<---", 1, false);
        return;
    }
    if (kind != CURLINFO_HEADER_IN) return;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        const int code = std::atoi(line.substr(0, 3).c_str());
        const int status = code >= 400 ? 2 : 1;
        LogLine("Reply ---> Command: " + lastCommand_ + " wait code: " + std::to_string(awaited_) +
                    " current code: " + std::to_string(code) + " Status: " + std::to_string(status),
                1, false);
        LogLine("Reply ---> " + line + " <---", 1, false);
        if (code >= 400) {
            lastReplyCode_ = code;
            lastReplyText_ = line;
        }
        if (code == 221) quitAnswered_ = true;
    }
}

// --- one command --------------------------------------------------------------------------

bool FtpSession::Perform(Operation& operation) {
    if (!curl_) {
        SetErrorWithChars(kErrorFtp, "", "the FTP client could not be started");
        return false;
    }
    CURL* curl = static_cast<CURL*>(curl_);
    // A reset keeps the connection, so the login carries over.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, operation.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, FtpCallbacks::Debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, FtpCallbacks::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, FtpCallbacks::Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    const long connectMs = 1000L * (operation.connectSeconds > 0 ? operation.connectSeconds : operation.seconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 1000L * (operation.seconds + operation.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(std::max(operation.seconds, 1)));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, operation.text ? 1L : 0L);
    if (operation.noBody) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (operation.listing) curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    if (operation.forbidReuse) curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    if (operation.upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, FtpCallbacks::Send);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(toSend_));
    }
    curl_slist* quote = nullptr;
    for (const std::string& command : operation.quote) quote = curl_slist_append(quote, command.c_str());
    if (quote) curl_easy_setopt(curl, CURLOPT_QUOTE, quote);

    lastReplyCode_ = 0;
    lastReplyText_.clear();
    running_ = &operation;
    const CURLcode result = curl_easy_perform(curl);
    running_ = nullptr;
    curl_slist_free_all(quote);
    if (result == CURLE_OK) return true;
    if (ErrorPending()) return false;  // a user break or an error of a callback
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            ReportTimeout(operation.waitText);
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            SetErrorWithChars(kErrorFtpConnectFailed, "", host_.c_str());
            break;
        default: {
            const std::string text = lastReplyCode_ >= 400 ? lastReplyText_ : std::string(curl_easy_strerror(result));
            LogLine("Exception: Error: ---> " + std::to_string(static_cast<int>(result)) + " text: " + text + "<---", 1,
                    false);
            SetErrorWithChars(kErrorFtp, "", Masked(text).c_str());
            break;
        }
    }
    return false;
}

// --- the commands -----------------------------------------------------------------------

void FtpSession::ConnectAndLogin(const std::string& host, const std::string& user, const std::string& password,
                                 const std::string& account) {
    if (CheckUserBreak(false)) return;
    (void)account;  // the service's server asks for no account
    host_ = host;
    user_ = user;
    password_ = password;
    awaited_ = kFtpLogin;
    sessionStartMs_ = NowMs();
    LogLine("Do connect and login", 1, false);
    Operation login;
    login.url = UrlOf("/", true);
    login.noBody = true;
    login.connectSeconds = TheFtpWaitSeconds().connect;
    login.seconds = TheFtpWaitSeconds().command;
    login.waitText = "Waiting for login";
    loggedIn = Perform(login);
    if (loggedIn) currentDirectory = "/";
    LogLine(std::string("Do connect and login: ") + (loggedIn ? "logged in" : "failed"), 1, false);
}

void FtpSession::ChangeDirectory(const std::string& directory) {
    if (CheckUserBreak(false)) return;
    awaited_ = kFtpChangeDirectory;
    const std::string target = Resolve(directory);
    Operation change;
    change.url = UrlOf(target, true);
    change.noBody = true;
    change.seconds = TheFtpWaitSeconds().command;
    change.waitText = "Waiting for Host to process request";
    LogLine("Do change directory " + directory + " : status = 0", 1, false);
    if (Perform(change)) currentDirectory = target;
}

void FtpSession::Store(const std::string& localPath, const std::string& remoteName, bool binary) {
    if (CheckUserBreak(false)) return;
    localFile_ = std::fopen(localPath.c_str(), "rb");
    if (!localFile_) {
        SetErrorWithChars(kErrorFileOpen, localPath.c_str(), "");
        return;
    }
    struct stat info {};
    ::fstat(fileno(localFile_), &info);
    toSend_ = static_cast<long long>(info.st_size);
    sent_ = 0;
    awaited_ = kFtpStore;
    Operation store;
    store.url = UrlOf(Resolve(remoteName), false);
    store.upload = true;
    store.text = !binary;
    store.seconds = TheFtpWaitSeconds().command;
    store.waitText = "Waiting for Host to process request";
    LogLine("Storing " + localPath + " as " + remoteName + " status = 0", 1, false);
    Perform(store);
    std::fclose(localFile_);
    localFile_ = nullptr;
}

void FtpSession::Retrieve(const std::string& remoteName, const std::string& localPath, bool binary) {
    if (CheckUserBreak(false)) return;
    localFile_ = std::fopen(localPath.c_str(), "wb");
    if (!localFile_) {
        SetErrorWithChars(kErrorFileOpen, localPath.c_str(), "");
        return;
    }
    awaited_ = kFtpRetrieve;
    binary_ = binary;
    received_ = 0;
    Operation retrieve;
    retrieve.url = UrlOf(Resolve(remoteName), false);
    retrieve.download = true;
    retrieve.text = !binary;
    retrieve.seconds = TheFtpWaitSeconds().command;
    retrieve.waitText = "Retrieving " + localPath;
    LogLine("Retrieving " + localPath + " : status = 0", 1, false);
    const long long startMs = NowMs();
    const bool done = Perform(retrieve);
    const bool closed = std::fclose(localFile_) == 0;
    localFile_ = nullptr;
    if (done && !closed) SetErrorWithChars(kErrorFileWrite, localPath.c_str(), "");
    if (done && received_ > 0)
        LogLine("Recv done: ---> Rate : " + std::to_string(received_ * 1000 / std::max(NowMs() - startMs, 1LL)) +
                    " Bytes/Sec",
                1, false);
    if (done && closed && remoteName == request_.replyTsdName) downloadComplete = true;
}

void FtpSession::NameList(const std::string& remotePath) {
    if (ErrorPending()) return;
    listingResult = 0;
    const size_t slash = remotePath.find_last_of('/');
    searchedName = slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
    const std::string directory = slash == std::string::npos ? currentDirectory
                                  : slash == 0                ? std::string("/")
                                                              : Resolve(remotePath.substr(0, slash));
    awaited_ = kFtpNameList;
    Operation list;
    list.url = UrlOf(directory, true);
    list.listing = true;
    list.seconds = TheFtpWaitSeconds().command;
    list.waitText = "Waiting for Host to process request";
    listing_.clear();
    LogLine("Do directory (" + searchedName + ") : status = 0", 1, false);
    if (!Perform(list)) return;
    // The whole listing, line by line: a name only counts as itself, not
    // as a part of a longer name or of a later chunk's line.
    listingResult = 2;
    std::stringstream lines(listing_);
    std::string line;
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t last = line.find_last_of('/');
        const std::string name = last == std::string::npos ? line : line.substr(last + 1);
        if (name == searchedName) {
            listingResult = 1;
            break;
        }
    }
}

void FtpSession::WaitForRemoteFile(const std::string& remotePath, int seconds, bool mustFind) {
    if (CheckUserBreak(false)) return;
    const long long startMs = NowMs();
    auto elapsed = [&] { return (NowMs() - startMs) / 1000; };
    while (true) {
        NameList(remotePath);
        if (ErrorPending()) break;
        if (mustFind ? listingResult == 1 : listingResult != 0) break;
        if (elapsed() >= seconds) break;
        // Between listings: the polling delay, and at least a short pause,
        // so that a delay of 0 does not flood the server with listings.
        const long long pauseMs = std::max(1000LL * request_.pollingDelay, static_cast<long long>(kIdlePollMs));
        const long long pauseStart = NowMs();
        long long shown = -1;
        while (NowMs() - pauseStart < pauseMs && elapsed() < seconds) {
            if (CheckUserBreak(false)) return;
            const long long second = (NowMs() - pauseStart) / 1000;
            if (request_.pollingDelay > 0 && second != shown && second > 0) {
                shown = second;
                LogLine("Waiting for Host to process request: " + std::to_string(elapsed()) + " sec. elapsed", 0, false);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (ErrorPending()) return;
    if (listingResult == 0 || (mustFind && listingResult != 1)) {
        // A name that never showed within the time is the service not
        // answering, whichever listing came last.
        ReportTimeout(searchedName);
    } else if (listingResult == 2) {
        LogLine("Request for " + searchedName + " failed", 0, false);
        if (!mustFind) SetErrorWithChars(kErrorNotOnRemoteHost, remotePath.c_str(), "");
    }
}

void FtpSession::GetStatusFile(const std::string& localPath, bool failed) {
    HeldError held;
    held.Take();
    std::string firstLine;
    if ((logLevel_ != 0 && held.code == 0) || failed) {
        Retrieve("FOUND.LOG", localPath, false);
        // The status file only explains: failing to fetch it adds no error.
        ClearError();
        if (FileExists(localPath)) {
            std::ifstream file(localPath);
            std::stringstream text;
            text << file.rdbuf();
            statusText = text.str();
            std::string second;
            std::stringstream lines(statusText);
            std::getline(lines, firstLine);
            std::getline(lines, second);
            if (!failed) firstLine.clear();
            if (logLevel_ != 0 || (failed && !second.empty())) ShowStatus(statusText);
        }
    }
    held.Restore();
    if (!firstLine.empty() && ErrorPending()) {
        if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
        const std::string subject = CurrentError().subject.c_str();
        const int code = ErrorCode();
        ClearError();
        SetErrorWithChars(code, subject.c_str(), (": " + firstLine).c_str());
    }
}

void FtpSession::LogoutAndClose() {
    HeldError held;
    held.Take();
    if (loggedIn) {
        LogLine("State of FTP session at logout = 4", 1, false);
        // libcurl has finished every command before it returns, so there is
        // no running command left to abort.
        if (held.code != 0) LogLine("Aborting previous command : status = 0", 1, false);
        awaited_ = kFtpLogout;
        Operation logout;
        logout.url = UrlOf("/", true);
        logout.noBody = true;
        logout.quote = {"QUIT"};
        logout.forbidReuse = true;
        logout.seconds = TheFtpWaitSeconds().logout;
        logout.waitText = "Waiting for logout";
        quitAnswered_ = false;
        LogLine("Do logout: status (0 if already closed)= 0", 1, false);
        Perform(logout);
        // After its answer the server closes the connection, which libcurl
        // may report as a failure of its own; only the answer counts.
        ClearError();
        logoutTimedOut = !quitAnswered_;
        loggedIn = false;
    }
    if (curl_) {
        awaited_ = kFtpClose;
        curl_easy_cleanup(static_cast<CURL*>(curl_));
        curl_ = nullptr;
        LogLine("FTP close, status (0 if cannot be procesed) = 0", 1, false);
    }
    held.Restore();
    if (logoutTimedOut && held.code == 0) {
        if (downloadComplete) LogLine("Waiting for logout timed out; the reply was received whole", 0, false);
        else ReportTimeout("Waiting for logout");
    }
}

// --- the conversation -------------------------------------------------------------------

void FtpSession::Run() {
    if (ErrorPending()) return;
    const int servers = std::max(request_.numberOfServers, 1);
    const int server = std::min(servers, 1 + static_cast<int>(CurrentRndGen().Uniform() * servers));
    const std::string requestName = "server" + std::to_string(server);
    ConnectAndLogin(request_.hostName, request_.ftpUserName, request_.serviceUserName, "");
    ChangeDirectory(request_.remoteInputPath);
    Store(request_.RequestFilePath(), requestName, false);
    ChangeDirectory(request_.remoteOutputPath);
    const std::string reply = request_.ReplyDirectory();
    WaitForRemoteFile(reply, TheFtpWaitSeconds().remoteFile, true);
    WaitForRemoteFile(reply + "/FOUND.LOG", TheFtpWaitSeconds().remoteFile, true);
    const bool errorBefore = ErrorPending();
    ChangeDirectory(reply);
    Retrieve(request_.replyTsdName, request_.outputFile, false);
    const bool failed = !errorBefore && ErrorPending();
    GetStatusFile(request_.statusFile, failed);
    LogoutAndClose();
    if (ErrorPending()) return;
    bool merged = false;
    if (request_.mergeData) {
        FetchTsdFile(request_.outputFile, request_.conversion);
        merged = !ErrorPending();
    }
    if ((!request_.mergeData || merged) && !request_.keepFiles) {
        ::unlink(request_.outputFile.c_str());
        ::unlink(request_.statusFile.c_str());
    }
}
