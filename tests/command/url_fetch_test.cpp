// Downloads of URL files: the local name made safe, the file in a fresh
// folder that never replaces an existing file, failures reported with the
// transfer's message, and everything removed afterwards. A one-shot HTTP
// server on the loopback interface, started by the test, stands in for a
// web server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "command/commands/url_fetch.h"
#include "core/text/current_error.h"

namespace {

// A scratch folder of the test, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/ostrel-url-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~ScratchFolder() {
        std::string command = "rm -rf '" + path_ + "'";
        (void)std::system(command.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Serves one request on 127.0.0.1 with the status line and body given,
// then closes. The port is chosen by the system.
class OneShotServer {
public:
    OneShotServer(std::string status, std::string body) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, status, body] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            char request[4096];
            (void)::recv(connection, request, sizeof request, 0);
            std::string reply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
            (void)::send(connection, reply.data(), reply.size(), 0);
            ::close(connection);
        });
    }
    ~OneShotServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class UrlFetchTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(UrlFetchTest, LocalNamesAreMadeSafe) {
    struct Case {
        const char* url;
        const char* name;  // null: error 9850
    };
    const Case cases[] = {
        {"http://host/dir/data.csv", "data.csv"},
        {"http://host/dir/a\"b<c>d|e*f.txt", "a_b_c_d_e_f.txt"},
        {"http://host/dir\\back\\file.wf1", "file.wf1"},
        {"http://host/dir/a?b:c.csv", "a_b_c.csv"},
        {"http://host/dir/", nullptr},
        {"http://host/dir/.", nullptr},
        {"http://host/dir/..", nullptr},
        {"http://host", "host"},
    };
    for (const Case& row : cases) {
        ClearError();
        std::string name;
        const bool ok = UrlLocalFileName(row.url, &name);
        if (row.name) {
            EXPECT_TRUE(ok) << row.url;
            EXPECT_EQ(name, row.name) << row.url;
        } else {
            EXPECT_FALSE(ok) << row.url;
            EXPECT_EQ(CurrentError().code, kErrorUrlFileName) << row.url;
        }
    }
}

TEST_F(UrlFetchTest, ServedFileArrivesAndGoesWithItsHolder) {
    ScratchFolder scratch;
    OneShotServer server("200 OK", "1,2\n3,4\n");
    std::string path;
    {
        DownloadedUrlFile file;
        ASSERT_TRUE(file.Fetch(server.Url("/files/table.csv"), scratch.Path())) << CurrentError().code;
        path = file.Path();
        EXPECT_EQ(path.substr(path.rfind('/') + 1), "table.csv");
        EXPECT_EQ(path.compare(0, scratch.Path().size(), scratch.Path()), 0);
        EXPECT_EQ(ReadWhole(path), "1,2\n3,4\n");
    }
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path.substr(0, path.rfind('/'))));
}

TEST_F(UrlFetchTest, AnExistingFileOfTheNameIsNeverTouched) {
    ScratchFolder scratch;
    const std::string kept = scratch.Path() + "/data.txt";
    std::ofstream(kept) << "mine";
    const std::string source = scratch.Path() + "/source";
    ::mkdir(source.c_str(), 0700);
    std::ofstream(source + "/data.txt") << "downloaded";
    DownloadedUrlFile first, second;
    ASSERT_TRUE(first.Fetch("file://" + source + "/data.txt", scratch.Path()));
    ASSERT_TRUE(second.Fetch("file://" + source + "/data.txt", scratch.Path()));
    EXPECT_NE(first.Path(), kept);
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_EQ(ReadWhole(first.Path()), "downloaded");
    EXPECT_EQ(ReadWhole(second.Path()), "downloaded");
    EXPECT_EQ(ReadWhole(kept), "mine");
}

TEST_F(UrlFetchTest, FailuresReportTheTransferAndLeaveNothing) {
    ScratchFolder scratch;
    OneShotServer server("404 Not Found", "no such file");
    DownloadedUrlFile file;
    EXPECT_FALSE(file.Fetch(server.Url("/missing.csv"), scratch.Path()));
    EXPECT_EQ(CurrentError().code, kErrorDatasetLibrary);
    EXPECT_NE(CurrentError().subject.c_str()[0], '\0');
    EXPECT_TRUE(file.Path().empty());
    ClearError();
    EXPECT_FALSE(file.Fetch("file://" + scratch.Path() + "/absent.txt", scratch.Path()));
    EXPECT_EQ(CurrentError().code, kErrorDatasetLibrary);
    ClearError();
    // Only the leftovers of the test's own files may remain.
    const std::string command = "test -z \"$(ls -A '" + scratch.Path() + "')\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
