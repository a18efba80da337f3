// The Conference Board data service: the request record with its settings
// file "CBOC_FTP.INI" (section "FTPConfig"), its database list "db.lst",
// the command options and the three dialogs, the request file, and the
// CBOC command that runs the FTP conversation and merges the reply's TSD
// file into the current page.
#pragma once

#include <string>
#include <vector>

class CommandProcessor;

class CbocRequest {
public:
    // Loads the database list (263 when it is empty or missing), then the
    // settings.
    CbocRequest();
    // The request file and its folder go with the record, whatever happened.
    ~CbocRequest() { RemoveRequestFile(); }
    CbocRequest(const CbocRequest&) = delete;
    CbocRequest& operator=(const CbocRequest&) = delete;

    // The dialogs; each gives 1 when confirmed and writes what it changed
    // into the settings file.
    int Configure();
    int AskCredentials();
    int AskRequest();
    // The options, the configuration check (261) and the dialogs that fill
    // what is missing; 1 when the request can be sent. typedOptions are the
    // options as typed (the user, project and password keep their case).
    int Prepare(const std::string& names, const std::vector<std::string>& typedOptions, bool programRunning);
    // The request file, in a private folder of its own (mode 0700) made on
    // first use; the file and the folder go with RemoveRequestFile.
    bool WriteRequestFile();
    void RemoveRequestFile();

    // The lines of the request file (without the password, which it
    // carries on line 3).
    std::string RequestTime() const { return requestTime_; }
    // The name of the reply directory: the service user name followed by
    // the request time.
    std::string ReplyDirectory() const { return serviceUserName + requestTime_; }
    const std::string& RequestFilePath() const { return requestFile_; }

    // The settings file and the database list file.
    static std::string SettingsFile();
    static std::string DatabaseListFile();

    std::string hostName, ftpUserName = "ftp", serviceUserName, project;
    std::string remoteInputPath = "/input", remoteOutputPath = "/output";
    std::string statusFile, outputFile;
    std::string replyTsdName = "GETDATA.TSD";
    std::string startYear = "ALL", endYear = "ALL";
    std::string seriesNames;
    std::vector<std::string> databases;
    int databaseIndex = 0;
    bool logTransactions = false, keepFiles = true, mergeData = true;
    int pollingDelay = 0;
    int numberOfServers = 4;
    int conversion = 0;

private:
    void LoadSettings();
    void WriteSetting(const char* key, const std::string& value) const;
    std::string requestTime_;
    std::string requestFolder_, requestFile_;
};

// The password of the service: typed once (or given with W=) and kept in
// memory for the rest of the run, shared by every CBOC command; never
// written anywhere but into the request file.
std::string& CbocPassword();

// A request year as sent: upper-cased, cut before its first "." (or, with
// none, its first ":"); empty or ALL as "ALL", a year as the year and "01";
// 250 and an empty text for a year that is no annual date.
std::string CbocYear(const std::string& typed);

// The local files of the request: the status file completed as a file name
// in the data directory, the output file with ".tsd", both lower-cased.
std::string CbocStatusPath(const std::string& typed);
std::string CbocOutputPath(const std::string& typed);

void FetchCboc(CommandProcessor& processor);
