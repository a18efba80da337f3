// DsFetchUrl: a URL's file downloaded by the open commands' transfer and
// copied to a local path that must not exist yet.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "command/commands/url_fetch.h"
#include "core/text/current_error.h"
#include "import/dset/dset_internal.h"

int DsFetchUrl(const char* localPath, const char* url) {
    if (!localPath || !*localPath || !url || !*url) return dset::Fail(kDsBadArgument, "No URL or local path given");
    DownloadedUrlFile downloaded;
    const int pending = ErrorCode();
    if (!downloaded.Fetch(url)) {
        std::string message = GetErrorMessage().c_str();
        const bool cancelled = ErrorCode() == kErrorUserBreak;
        if (!pending) ClearError();
        if (cancelled) return dset::Fail(kDsCancelled, "Cancelled by the user");
        return dset::Fail(kDsCannotOpen, message.empty() ? "The download failed" : message);
    }
    // Created exclusively: nothing that exists is overwritten.
    const int fd = ::open(localPath, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return dset::Fail(kDsDatasetExists, std::string("Unable to create '") + localPath + "'");
    std::ifstream in(downloaded.Path(), std::ios::binary);
    char block[65536];
    bool ok = true;
    while (ok && in) {
        in.read(block, sizeof block);
        const std::streamsize n = in.gcount();
        for (std::streamsize done = 0; done < n;) {
            const ssize_t k = ::write(fd, block + done, static_cast<size_t>(n - done));
            if (k <= 0) {
                ok = false;
                break;
            }
            done += k;
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok) {
        ::unlink(localPath);
        return dset::Fail(kDsWriteFailed, std::string("Unable to write '") + localPath + "'");
    }
    return kDsOk;
}
