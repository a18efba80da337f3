// The data service's FTP conversation against a local server that plays
// the service (tests/database/data/ftp/ftp_service.py, pyftpdlib on
// 127.0.0.1 only): the request file and the commands the server sees, the
// merge of the reply, time-outs, a user break, a late logout, the transfer
// log, and the password kept out of every text but the request. The tests
// skip when python3 with pyftpdlib is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/date_calendar.h"
#include "database/foreign/cboc_request.h"
#include "database/foreign/foreign_commands.h"
#include "database/foreign/ftp_session.h"
#include "database/foreign/service_folders.h"
#include "database/foreign/vendor_dialog_records.h"
#include "database/store_fetch.h"
#include "database_fixture.h"
#include "platform/event_queue.h"
#include "support/scoped_dialogs.h"

// Handed to posix_spawnp, so the server process inherits this test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A relative __FILE__ is completed from the folder above the one that holds the test executable,
// so the script is found whatever the current directory is.
std::filesystem::path ServiceScript() {
    std::filesystem::path file(__FILE__);
    if (file.is_relative()) file = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / file;
    return file.parent_path() / "data" / "ftp" / "ftp_service.py";
}

// The first python3 that has pyftpdlib, or empty.
std::string PythonWithFtpServer() {
    // The absolute path is tried first, then whatever python3 the PATH yields. The shell's exit
    // status is 0 only when the import succeeds, so an interpreter without the module is passed
    // over like a missing one.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import pyftpdlib' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return std::string();
}

// A file that cannot be opened reads as an empty string, so callers see missing and empty files
// alike. Binary mode keeps the bytes as they were written.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A monthly X and a quarterly Y, six months and two quarters of 1990.
const char kReplyTsd[] =
    "X\r\n                                01/01/900000199001  199006  M0 0\r\n"
    " 1.00000000E+00 2.00000000E+00 3.00000000E+00 4.00000000E+00 5.00000000E+00\r\n"
    " 6.00000000E+00\r\n"
    "Y\r\n                                01/01/900000199001  199002  Q0 0\r\n"
    " 1.00000000E+01 2.00000000E+01\r\n";

// Each test gets its own folders, settings and wait times. A test then calls StartServer() with
// the behaviour it wants, makes a workfile, issues the command through Run(), and checks both
// ends: the workfile and error state here, the request and command log on the server's side.
class CbocService : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        python_ = PythonWithFtpServer();
        // The skip returns from SetUp at once and the test body does not run, but TearDown still
        // does. Nothing below this line has been set then, which is why TearDown looks at python_
        // again.
        if (python_.empty()) GTEST_SKIP() << "python3 with pyftpdlib is not installed";
        StartCommand();
        RegisterForeignSourceCommands();
        RegisterStoreFetchCommands();
        home_ = PathOf("work");
        fs::create_directories(home_);
        GetProgramSettings().SetWorkingDirectory(vstring(home_.c_str()), false);
        // Both folders must exist before the files are written: an ofstream does not create
        // folders and would fail without a word.
        fs::create_directories(ServiceSettingsFolder());
        fs::create_directories(ServiceTempFolder());
        // The names that D= may give. GDPDB stands between blanks and is followed by an empty
        // line, so the tests also depend on the list being read with blanks trimmed.
        std::ofstream(ServiceTempFolder() + "/db.lst") << "BASIC\n  GDPDB  \n\n";
        std::ofstream(PathOf("reply.tsd")) << kReplyTsd;
        // The wait times are shared by the whole process and some tests change them further, so
        // the values found here are kept for TearDown.
        savedWaits_ = TheFtpWaitSeconds();
        TheFtpWaitSeconds() = FtpWaitSeconds{5, 5, 2, 1, 6};
        // The password also outlives a command; one left by an earlier test must not stand in for
        // the one a test gives with W=.
        CbocPassword().clear();
    }
    void TearDown() override {
        StopServer();
        // After a skip savedWaits_ was never filled, and restoring it would overwrite the real
        // wait times.
        if (!python_.empty()) {
            TheFtpWaitSeconds() = savedWaits_;
            // Removing a file that does not exist is no error, so tests that never wrote the
            // settings need no special case.
            fs::remove(CbocRequest::SettingsFile());
            fs::remove(CbocRequest::DatabaseListFile());
        }
        CbocPassword().clear();
        DatabaseTest::TearDown();
    }
    // Starts the service with the extra arguments and writes the settings
    // that point at it.
    void StartServer(std::vector<std::string> extra = {}, const std::string& settings = "") {
        root_ = PathOf("ftproot");
        fs::create_directories(root_);
        commandLog_ = PathOf("commands.log");
        const std::string portFile = PathOf("port");
        // The wait below takes the file's existence as the sign that the server is up, so a file
        // from an earlier start must not be there.
        fs::remove(portFile);
        std::vector<std::string> args = {python_, ServiceScript().string(), "--root", root_, "--port-file", portFile,
                                         "--command-log", commandLog_, "--password", "ann", "--tsd",
                                         PathOf("reply.tsd"), "--lifetime", "40"};
        // The extra arguments go in before argv is built: argv points into the strings of args,
        // and growing the vector afterwards could move them and leave the pointers dangling.
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawnp(&server_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Waits at most 100 times 50 ms, about 5 seconds. The assertion after it leaves only this
        // helper, which must return void for that.
        for (int k = 0; k < 100 && !fs::exists(portFile); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(portFile)) << "the FTP server did not start";
        const std::string port = Slurp(portFile);
        // The port is known only now, so the settings are written after the start. The user "ann"
        // and project "proj" come back as lines of the request, and the user also begins the
        // reply's name.
        std::ofstream(CbocRequest::SettingsFile())
            << "[FTPConfig]\nHostName=127.0.0.1:" << port << "\nCBUserName=ann\nCBProject=proj\n"
            << "NumberOfServers=none\n" << settings;
    }
    void StopServer() {
        // Zero means no server is running. The guard matters, since kill() with process 0 would
        // signal the test's own process group. Waiting after the signal reaps the child, and the
        // reset makes a second call harmless.
        if (server_ <= 0) return;
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        server_ = 0;
    }
    // The commands the server received, without the ones that only set up
    // a transfer (PWD, TYPE, EPSV, PASV, SIZE), a run of listings as one.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        std::stringstream lines(Slurp(commandLog_));
        std::string line;
        while (std::getline(lines, line)) {
            // A command without an argument has no blank; find() then gives npos and substr()
            // takes the whole line.
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "PWD" || verb == "TYPE" || verb == "EPSV" || verb == "PASV" || verb == "SIZE") continue;
            // How often the client lists while it waits depends on timing. Since the transfer
            // commands are dropped first, PASV, NLST, PASV, NLST also counts as a single NLST.
            if (verb == "NLST" && !commands.empty() && commands.back() == "NLST") continue;
            commands.push_back(verb == "NLST" ? "NLST" : line);
        }
        return commands;
    }
    std::string Request() const { return Slurp(root_ + "/input/server1"); }
    // Null both when there is no such object and when the object is not a series.
    static series* Named(const char* name) { return dynamic_cast<series*>(Active()->FindObject(name, 0, false)); }
    bool RequestFolderLeft() const {
        for (const auto& item : fs::directory_iterator(ServiceTempFolder()))
            if (item.path().filename().string().rfind("ostrel-cboc-", 0) == 0) return true;
        return false;
    }
    std::string Run(const std::string& options) {
        // O= and R= put the data and status files into the test's folder, as got.tsd and
        // found.log. The line is returned so that a test can check how it is shown with an error.
        const std::string line = "CBOC(" + options + ",O=" + PathOf("got") + ",R=" + PathOf("found.log") + ") X Y";
        ExecuteCommandText(line.c_str(), false);
        return line;
    }

    std::string python_, home_, root_, commandLog_;
    pid_t server_ = 0;
    FtpWaitSeconds savedWaits_;
};

TEST_F(CbocService, TheRequestIsSentTheReplyFetchedAndMergedConverted) {
    StartServer();
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    Run("D=GDPDB,B=1990,E=ALL,W=Secret1,C=S");
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    std::vector<std::string> lines;
    std::stringstream request(Request());
    for (std::string line; std::getline(request, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u);
    // The first line is a number that differs from run to run, so only its digits are checked
    // here; it is used below to form the name of the reply's folder.
    EXPECT_EQ(lines[0].find_first_not_of("0123456789"), std::string::npos);
    const std::vector<std::string> rest(lines.begin() + 1, lines.end());
    // B=1990 travels as 199001, the year with month 01, while E=ALL is sent as it is.
    EXPECT_EQ(rest, (std::vector<std::string>{"ann", "Secret1", "proj", "data", "GDPDB", "199001", "ALL", "TSD",
                                              "X Y"}));
    const std::string reply = "/output/ann" + lines[0];
    // The first NLST stands for the repeated look into /output until the reply's folder appears,
    // the second for the listing inside it.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"USER ftp", "PASS ann", "CWD /", "CWD /input", "STOR server1",
                                                    "CWD /output", "NLST", "CWD " + reply, "NLST",
                                                    "RETR GETDATA.TSD", "QUIT"}));
    // Sums of the months, and the quarters as they are.
    ASSERT_NE(Named("X"), nullptr);
    // C=S adds up the months of each quarter: 1+2+3 is 6 for 1990Q1 and 4+5+6 is 15 for 1990Q2.
    EXPECT_DOUBLE_EQ(Named("X")->Value(0), 6.0);
    EXPECT_DOUBLE_EQ(Named("X")->Value(1), 15.0);
    ASSERT_NE(Named("Y"), nullptr);
    EXPECT_DOUBLE_EQ(Named("Y")->Value(1), 20.0);
    // Names on the command line keep the files and write no log; the
    // request and its private folder are gone.
    EXPECT_TRUE(fs::exists(PathOf("got.tsd")));
    EXPECT_FALSE(fs::exists(home_ + "/xferlog.txt"));
    EXPECT_FALSE(RequestFolderLeft());
}

TEST_F(CbocService, TheTransferLogIsWrittenWhenAskedAndNeverHoldsThePassword) {
    StartServer();
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    // X asks for the transfer log and K for the removal of the downloaded files.
    Run("D=GDPDB,W=Secret1,X,K");
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    const std::string log = Slurp(home_ + "/xferlog.txt");
    EXPECT_EQ(log.rfind("Download started at ", 0), 0u);
    EXPECT_NE(log.find("Storing "), std::string::npos);
    EXPECT_NE(log.find("Download ended at "), std::string::npos);
    EXPECT_EQ(log.find("Secret1"), std::string::npos);
    // Shows that the password was really in use, so its absence from the log means something.
    EXPECT_NE(Request().find("Secret1"), std::string::npos);
    // K: the local files go after the merge.
    EXPECT_NE(Named("X"), nullptr);
    EXPECT_FALSE(fs::exists(PathOf("got.tsd")));
    EXPECT_FALSE(fs::exists(PathOf("found.log")));
}

// While the reply is being made, the listing shows "ann<time>.part": a
// longer name that holds the one awaited is not the reply.
TEST_F(CbocService, OnlyTheReplysOwnNameInTheListingCounts) {
    StartServer({"--part-delay", "2"});
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    Run("D=GDPDB,W=Secret1");
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_NE(Named("Y"), nullptr);
}

// A reply without its data: the server's refusal is the error, the status
// file's first line its detail, and the session still logs out.
TEST_F(CbocService, AFailedDownloadIsExplainedByTheStatusFile) {
    StartServer({"--no-tsd", "--found-log", "No data for series Q\nsee the catalogue\n"});
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    Run("D=GDPDB,W=Secret1");
    EXPECT_EQ(ErrorCode(), kErrorFtp);
    // The detail begins with a colon because it continues the message text, and it ends before the
    // status file's second line.
    EXPECT_STREQ(CurrentError().detail.c_str(), ": No data for series Q");
    ClearError();
    EXPECT_EQ(Commands().back(), "QUIT");
    EXPECT_EQ(Named("X"), nullptr);
    EXPECT_TRUE(fs::exists(PathOf("found.log")));
}

TEST_F(CbocService, AServiceThatAnswersLateHitsTheTimeOut) {
    StartServer({"--reply-delay", "30"});
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    // The reply would take 30 seconds and the client waits 2. The 15 second limit below leaves
    // room for connecting and logging out, yet cannot be met by waiting for the reply.
    TheFtpWaitSeconds().remoteFile = 2;
    const auto start = std::chrono::steady_clock::now();
    const std::string line = Run("D=GDPDB,W=Secret1");
    EXPECT_EQ(ErrorCode(), kErrorFtpTimeout);
    // The detail starts with the name that was awaited, the user name followed by the request's
    // number.
    EXPECT_EQ(std::string(CurrentError().detail.c_str()).rfind("ann", 0), 0u);
    EXPECT_EQ(std::string(GetErrorMessage().c_str()).find("Secret1"), std::string::npos);
    ClearError();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(Commands().back(), "QUIT");
    EXPECT_FALSE(RequestFolderLeft());
    // The line shown with an error does not repeat the password.
    EXPECT_EQ(ErrorContextText(line.c_str()).find("Secret1"), std::string::npos);
}

TEST_F(CbocService, EscEndsTheWaitForTheReply) {
    StartServer({"--reply-delay", "30"});
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    // As long as the server's delay, so that neither a time-out nor the reply can end the command
    // within the 10 seconds allowed below.
    TheFtpWaitSeconds().remoteFile = 30;
    // The command blocks this thread, so the key has to come from another one, 1.5 seconds after
    // the start. The thread is joined before any check, as destroying a joinable thread ends the
    // program.
    std::thread esc([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        platform::PostEvent({platform::kMsgKeyDown, platform::kKeyEscape, 0});
    });
    const auto start = std::chrono::steady_clock::now();
    Run("D=GDPDB,W=Secret1");
    esc.join();
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Named("X"), nullptr);
}

TEST_F(CbocService, ALateLogoutAfterACompleteDownloadStillMerges) {
    StartServer({"--quit-delay", "3"});
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    // X is given because the log is the only place where the late logout shows; the command itself
    // reports no error.
    Run("D=GDPDB,W=Secret1,X");
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ClearError();
    EXPECT_NE(Named("X"), nullptr);
    EXPECT_NE(Slurp(home_ + "/xferlog.txt").find("Waiting for logout timed out"), std::string::npos);
}

TEST_F(CbocService, WithoutAHostTheSettingIsNamed) {
    // No server is started here: the settings lack HostName, and the command has to fail on that.
    std::ofstream(CbocRequest::SettingsFile()) << "[FTPConfig]\nCBUserName=ann\n";
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    ExecuteCommandText("CBOC(D=GDPDB,W=x) X", false);
    EXPECT_EQ(ErrorCode(), kErrorFtpConfiguration);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("HostName"), std::string::npos);
    ClearError();
    // The host is still missing, but the unknown database name is what gets reported.
    ExecuteCommandText("CBOC(D=NOSUCH,W=x) X", false);
    EXPECT_EQ(ErrorCode(), kErrorNoDatabaseNames);
    ClearError();
}

TEST(CbocYears, AreSentAsTheServiceReadsThem) {
    const struct {
        const char* typed;
        // A period after the year, as in 1990.2 or 1990:3, is dropped and month 01 sent instead.
        // Two digits mean a year of the 1900s, and nothing typed means ALL.
        const char* sent;
    } cases[] = {{"1990", "199001"}, {"1990.2", "199001"}, {"1990:3", "199001"}, {"", "ALL"},
                 {"all", "ALL"},     {" 2004 ", "200401"}, {"85", "198501"}};
    for (const auto& c : cases) EXPECT_EQ(CbocYear(c.typed), c.sent) << c.typed;
    // Text that is no year gives an empty string and leaves an error pending, unlike empty input,
    // which is valid.
    EXPECT_EQ(CbocYear("soon"), "");
    EXPECT_EQ(ErrorCode(), kErrorInvalidFrequency);
    ClearError();
}

TEST_F(CbocService, LeavingTheAsterisksKeepsThePassword) {
    // Static, so the dialog's handler can read it without a capture and each round below can
    // change the answer.
    static std::string typed;
    ScopedDialogs dialogs;
    dialogs.On<CbocCredentialsRecord>("FtpPasswordDlg", [](CbocCredentialsRecord& record) {
        EXPECT_EQ(record.form.password, "*******");
        record.form.password = typed;
        return kDialogOk;
    });
    CbocRequest request;
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    // Untouched asterisks and an emptied field both mean that the password stays; the mask itself
    // must never be stored as one.
    for (const char* answer : {"*******", ""}) {
        CbocPassword() = "Secret1";
        typed = answer;
        EXPECT_EQ(request.AskCredentials(), 1);
        EXPECT_EQ(CbocPassword(), "Secret1");
    }
    CbocPassword() = "Secret1";
    // Any other text replaces the stored password.
    typed = "Other22";
    request.AskCredentials();
    EXPECT_EQ(CbocPassword(), "Other22");
}

}  // namespace
