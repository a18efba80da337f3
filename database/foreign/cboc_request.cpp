// The request record of the data service: its settings, database list,
// options and dialogs, the request file, and the CBOC command.
#include "database/foreign/cboc_request.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "command/command_processor.h"
#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "database/foreign/ftp_session.h"
#include "database/foreign/service_folders.h"
#include "database/foreign/vendor_dialog_records.h"
#include "database/store_fetch.h"
#include "platform/profile_file.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr const char kSection[] = "FTPConfig";
constexpr int kMostPageSeries = 16;

// A whole number of seconds; anything else, and a negative one, is 0.
int DelayOf(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || value < 0) return 0;
    return static_cast<int>(std::min(value, 86400L));
}

// The path completed in the data directory, its file name lower-cased (a
// folder keeps its case: paths are case-sensitive here).
std::string CompletedLower(const std::string& typed, const char* extension) {
    vstring path(typed.c_str());
    std::string full = path.CompleteFilePath(extension).c_str();
    const size_t slash = full.find_last_of('/');
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    return full.substr(0, from) + LowerAscii(full.substr(from));
}

}  // namespace

std::string& CbocPassword() {
    static std::string password;
    return password;
}

std::string CbocYear(const std::string& typed) {
    std::string year = UpperAscii(TrimmedBlanks(typed, kLineBlanks));
    const size_t cut = year.find('.') != std::string::npos ? year.find('.') : year.find(':');
    if (cut != std::string::npos) year.resize(cut);
    if (year.empty() || year == "ALL") return "ALL";
    char* end = nullptr;
    const long value = std::strtol(year.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 9999) {
        SetErrorWithChars(kErrorInvalidFrequency, year.c_str(), "");
        return std::string();
    }
    // A two-digit year counts from 1900, as the service's calendar does.
    const long full = value < 100 ? 1900 + value : value;
    char text[16];
    std::snprintf(text, sizeof text, "%04ld01", full);
    return text;
}

std::string CbocStatusPath(const std::string& typed) { return CompletedLower(typed, ""); }
std::string CbocOutputPath(const std::string& typed) { return CompletedLower(typed, ".TSD"); }

std::string CbocRequest::SettingsFile() { return ServiceSettingsFolder() + "/CBOC_FTP.INI"; }
std::string CbocRequest::DatabaseListFile() { return ServiceTempFolder() + "/db.lst"; }

CbocRequest::CbocRequest() {
    std::ifstream list(DatabaseListFile());
    std::string line;
    while (std::getline(list, line)) {
        line = TrimmedBlanks(line, kLineBlanks);
        if (!line.empty()) databases.push_back(line);
    }
    if (databases.empty()) {
        SetErrorWithChars(kErrorNoDatabaseNames, "", DatabaseListFile().c_str());
        return;
    }
    LoadSettings();
}

void CbocRequest::LoadSettings() {
    const std::string file = SettingsFile();
    auto read = [&](const char* key, const char* fallback) {
        const std::string value = TrimmedBlanks(platform::ReadProfileValue(kSection, key, "", file.c_str()), kLineBlanks);
        return value.empty() ? std::string(fallback) : value;
    };
    // The service's host has no built-in default: it is the user's setting.
    hostName = read("HostName", "");
    ftpUserName = read("FTPUserName", "ftp");
    serviceUserName = read("CBUserName", "");
    project = read("CBProject", "");
    remoteInputPath = read("RemoteInputPath", "/input");
    remoteOutputPath = read("RemoteOutputPath", "/output");
    statusFile = CbocStatusPath(read("StatusFile", "FOUND.LOG"));
    outputFile = CbocOutputPath(read("OutputFile", "getdata.tsd"));
    const std::string database = read("CBDatabase", "");
    databaseIndex = 0;
    for (size_t k = 0; k < databases.size(); ++k)
        if (databases[k] == database) databaseIndex = static_cast<int>(k);
    logTransactions = EqualsNoCase(read("LogTransactions", "FALSE"), "TRUE");
    keepFiles = EqualsNoCase(read("KeepFiles", "TRUE"), "TRUE");
    mergeData = EqualsNoCase(read("MergeData", "TRUE"), "TRUE");
    pollingDelay = DelayOf(read("PollingDelay", "0"));
    char* end = nullptr;
    const std::string servers = read("NumberOfServers", "4");
    const long count = std::strtol(servers.c_str(), &end, 10);
    numberOfServers = end == servers.c_str() || count < 1 ? 1 : static_cast<int>(std::min(count, 1000L));
}

void CbocRequest::WriteSetting(const char* key, const std::string& value) const {
    platform::WritePrivateProfileString(kSection, key, value.c_str(), SettingsFile().c_str());
}

int CbocRequest::Configure() {
    if (!HasDialog("FtpConfigDlg")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The FtpConfigDlg dialog", "");
        return 0;
    }
    CbocConfigRecord record;
    record.form = {hostName, ftpUserName, remoteInputPath, remoteOutputPath, statusFile, std::to_string(pollingDelay)};
    if (RunDialog("FtpConfigDlg", record) != kDialogOk) return 0;
    const CbocConfigForm& form = record.form;
    hostName = TrimmedBlanks(form.hostName, kLineBlanks);
    ftpUserName = TrimmedBlanks(form.ftpUserName, kLineBlanks);
    remoteInputPath = TrimmedBlanks(form.inputPath, kLineBlanks);
    remoteOutputPath = TrimmedBlanks(form.outputPath, kLineBlanks);
    statusFile = CbocStatusPath(TrimmedBlanks(form.statusFile, kLineBlanks));
    pollingDelay = DelayOf(TrimmedBlanks(form.pollingDelay, kLineBlanks));
    WriteSetting("HostName", hostName);
    WriteSetting("FTPUserName", ftpUserName);
    WriteSetting("RemoteInputPath", remoteInputPath);
    WriteSetting("RemoteOutputPath", remoteOutputPath);
    WriteSetting("StatusFile", statusFile);
    WriteSetting("PollingDelay", std::to_string(pollingDelay));
    WriteSetting("NumberOfServers", std::to_string(numberOfServers));
    return 1;
}

int CbocRequest::AskCredentials() {
    if (!HasDialog("FtpPasswordDlg")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The FtpPasswordDlg dialog", "");
        return 0;
    }
    // The kept password is never shown: as many asterisks stand for it.
    CbocCredentialsRecord record;
    record.form = {serviceUserName, project, std::string(CbocPassword().size(), '*')};
    if (RunDialog("FtpPasswordDlg", record) != kDialogOk) return 0;
    const CbocCredentialsForm& form = record.form;
    serviceUserName = TrimmedBlanks(form.userName, kLineBlanks);
    project = TrimmedBlanks(form.project, kLineBlanks);
    WriteSetting("CBUserName", serviceUserName);
    WriteSetting("CBProject", project);
    if (!form.password.empty() && form.password[0] != '*') CbocPassword() = form.password;
    return 1;
}

int CbocRequest::AskRequest() {
    if (!HasDialog("FtpFetchDlg")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The FtpFetchDlg dialog", "");
        return 0;
    }
    if (outputFile.empty()) outputFile = "GETDATA.TSD";
    outputFile = CbocOutputPath(outputFile);
    if (TrimmedBlanks(seriesNames, kLineBlanks).empty()) {
        if (workfile* page = GetCurrentWorkfile() ? GetCurrentWorkfile()->ActivePage() : nullptr) {
            objectList list;
            page->SelectObjects(list, "*", true, false);
            std::string names;
            for (int k = 0; k < list.Count() && k < kMostPageSeries; ++k)
                names += (names.empty() ? "" : " ") + std::string(list.At(k)->GetNameChars());
            seriesNames = names;
        }
    }
    CbocFetchRecord record;
    CbocFetchForm& form = record.form;
    form.names = seriesNames;
    form.startYear = startYear;
    form.endYear = endYear;
    form.outputFile = outputFile;
    form.databases = databases;
    form.chosen = databaseIndex;
    form.keepFiles = keepFiles;
    form.displayLog = logTransactions;
    form.mergeData = mergeData;
    form.askCredentials = [this] { return AskCredentials() == 1; };
    form.configure = [this] { return Configure() == 1; };
    if (RunDialog("FtpFetchDlg", record) != kDialogOk) return 0;
    seriesNames = TrimmedBlanks(form.names, kLineBlanks);
    startYear = TrimmedBlanks(form.startYear, kLineBlanks);
    endYear = TrimmedBlanks(form.endYear, kLineBlanks);
    outputFile = form.outputFile.empty() ? std::string() : CbocOutputPath(TrimmedBlanks(form.outputFile, kLineBlanks));
    if (form.chosen >= 0 && form.chosen < static_cast<int>(databases.size())) databaseIndex = form.chosen;
    keepFiles = form.keepFiles;
    logTransactions = form.displayLog;
    mergeData = form.mergeData;
    WriteSetting("OutputFile", outputFile);
    WriteSetting("CBDatabase", databases[static_cast<size_t>(databaseIndex)]);
    WriteSetting("LogTransactions", logTransactions ? "TRUE" : "FALSE");
    WriteSetting("MergeData", mergeData ? "TRUE" : "FALSE");
    WriteSetting("KeepFiles", keepFiles ? "TRUE" : "FALSE");
    return 1;
}

int CbocRequest::Prepare(const std::string& names, const std::vector<std::string>& typedOptions, bool programRunning) {
    if (ErrorPending()) return 0;
    startYear = endYear = "ALL";
    if (!TrimmedBlanks(names, kLineBlanks).empty()) {
        mergeData = keepFiles = true;
        logTransactions = false;
    }
    for (const std::string& option : typedOptions) {
        const std::string text = TrimmedBlanks(option, kLineBlanks);
        if (text.empty()) continue;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            if (letter == 'F') mergeData = false;
            else if (letter == 'K') keepFiles = false;
            else if (letter == 'X') logTransactions = true;
            continue;
        }
        const std::string value = TrimmedBlanks(text.substr(equals + 1), kLineBlanks);
        switch (letter) {
            case 'D': {
                int found = -1;
                for (size_t k = 0; k < databases.size(); ++k)
                    if (EqualsNoCase(databases[k], value)) found = static_cast<int>(k);
                if (found < 0) {
                    SetErrorWithChars(kErrorNoDatabaseNames, "", DatabaseListFile().c_str());
                    return 0;
                }
                databaseIndex = found;
                break;
            }
            case 'B': startYear = value; break;
            case 'E': endYear = value; break;
            case 'G': pollingDelay = DelayOf(value); break;
            case 'O': outputFile = value; break;
            case 'R': statusFile = value; break;
            case 'U': serviceUserName = value; break;
            case 'P': project = value; break;
            case 'W': CbocPassword() = value; break;
            default: break;
        }
    }
    statusFile = statusFile.empty() ? std::string() : CbocStatusPath(statusFile);
    outputFile = outputFile.empty() ? std::string() : CbocOutputPath(outputFile);
    seriesNames = TrimmedBlanks(names, kLineBlanks);
    if (hostName.empty() || ftpUserName.empty() || remoteInputPath.empty() || remoteOutputPath.empty() ||
        replyTsdName.empty()) {
        SetErrorWithChars(kErrorFtpConfiguration, "", hostName.empty() ? "(HostName in CBOC_FTP.INI)" : "");
        return 0;
    }
    while (CbocPassword().empty() || serviceUserName.empty()) {
        if (AskCredentials() != 1) return 0;
    }
    while (statusFile.empty() || outputFile.empty() || seriesNames.empty()) {
        if (programRunning || ErrorPending()) return 0;
        if (AskRequest() != 1) return 0;
    }
    return 1;
}

bool CbocRequest::WriteRequestFile() {
    if (ErrorPending()) return false;
    if (requestFolder_.empty()) {
        // The file carries the password: it is made in a folder only the
        // user may enter, and both go when the command ends.
        std::string pattern = ServiceTempFolder() + "/ostrel-cboc-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            SetErrorWithChars(kErrorFileOpen, pattern.c_str(), "");
            return false;
        }
        ::chmod(pattern.c_str(), 0700);
        requestFolder_ = pattern;
        requestFile_ = requestFolder_ + "/input.cmd";
    }
    const std::string start = CbocYear(startYear), end = CbocYear(endYear);
    if (ErrorPending()) return false;
    requestTime_ = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string text = requestTime_ + "\n" + serviceUserName + "\n" + CbocPassword() + "\n" + project + "\n" +
                       "data\n" + databases[static_cast<size_t>(databaseIndex)] + "\n" + start + "\n" + end +
                       "\nTSD\n" + seriesNames + "\n";
    const int descriptor = ::open(requestFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool written = descriptor >= 0 && ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (descriptor >= 0) written = ::close(descriptor) == 0 && written;
    std::fill(text.begin(), text.end(), '\0');
    if (!written) SetErrorWithChars(kErrorFileWrite, requestFile_.c_str(), "");
    return written;
}

void CbocRequest::RemoveRequestFile() {
    if (requestFolder_.empty()) return;
    ::unlink(requestFile_.c_str());
    ::rmdir(requestFolder_.c_str());
    requestFolder_.clear();
    requestFile_.clear();
}

void FetchCboc(CommandProcessor& processor) {
    if (ErrorPending()) return;
    if (CheckWorkfileAvailable(1)) return;
    CbocRequest request;
    if (ErrorPending()) return;
    request.conversion = GetConversionOption(processor);
    if (request.conversion < 0) return;
    std::vector<std::string> options;
    for (int k = 0; k < CommandProcessor::kMaxOptions; ++k) {
        if (processor.typedOptions[k].IsEmpty()) break;
        options.push_back(processor.typedOptions[k].c_str());
    }
    std::string names;
    for (const std::string& word : TypedWords(processor)) names += (names.empty() ? "" : " ") + word;
    if (request.Prepare(names, options, processor.programRunning != 0) == 1 && !ErrorPending()) {
        FtpSession session(request);
        session.Run();
    }
    request.RemoveRequestFile();
}
