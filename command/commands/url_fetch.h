// Downloading the file of a URL for the commands that open files (LOAD,
// WFLOAD, WFOPEN): the local name is made safe, the file goes into a fresh
// folder of its own in the temporary directory, and both are removed when
// the command is done with them, and also when the process is ended by
// SIGTERM, SIGHUP, SIGQUIT or SIGABRT or exits while they exist.
#pragma once

#include <string>

// The local name of a URL's file: the text after the last "/" or "\" of the
// address, each of the characters double quote, ":", "<", ">", "?", "*" and
// "|" replaced by "_". False with error 9850 when that leaves no usable name: empty, "." or "..".
bool UrlLocalFileName(const std::string& url, std::string* name);

// A downloaded file; the destructor removes the file and its folder,
// whatever happened between.
class DownloadedUrlFile {
public:
    DownloadedUrlFile() = default;
    ~DownloadedUrlFile();
    DownloadedUrlFile(const DownloadedUrlFile&) = delete;
    DownloadedUrlFile& operator=(const DownloadedUrlFile&) = delete;

    // Downloads the URL (http, https or file; redirects only to http and
    // https) into a fresh folder made with mkdtemp under directory (the
    // temporary directory of the settings when empty), as the URL's local
    // name; the file is created exclusively, so nothing that exists is ever
    // overwritten. False with the error set: 9850 for a URL without a file
    // name, 1708 with the transfer's message when the download fails
    // (an HTTP status of 400 or more counts as failed, and so do a server
    // that cannot be reached within the connect time, a transfer that moves
    // less than 1,024 bytes a second for the stall time, a file past the
    // size limit and a download that is not done within the total time:
    // the settings "Download Connect Seconds", "Download Stall Seconds",
    // "Download Max Megabytes" and "Download Total Seconds", 30, 60, 2048
    // and 600 by default),
    // 48 when the folder or the file cannot be made. The user break (F1,
    // Esc, Ctrl-C) stops the transfer within a second and stays the error.
    bool Fetch(const std::string& url, const std::string& directory = std::string());

    // The local path of the file; empty before a successful Fetch.
    const std::string& Path() const { return path_; }

private:
    void Remove();

    std::string folder_;
    std::string path_;
    // The slot that the signals' clean-up reads, -1 for none.
    int slot_ = -1;
};
