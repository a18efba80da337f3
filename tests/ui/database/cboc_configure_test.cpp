// The data service's configuration as a user reaches it: CBOC typed
// without names (the user and password given as options) opens the fetch
// dialog, whose Configure button opens the FTP configuration dialog over
// the settings file; OK writes what was typed there (the status file
// completed in the working folder and lower-cased, a polling delay that is
// no number as 0) and the fetch dialog stays for the request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "database/foreign/cboc_request.h"
#include "database/foreign/service_folders.h"
#include "platform/profile_file.h"
#include "../typed_session.h"
#include "ui/database/vendor_dialogs.h"
#include "ui/kit/dialog.h"

namespace {

class CbocConfigureTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        std::filesystem::create_directories(ServiceSettingsFolder());
        std::filesystem::create_directories(ServiceTempFolder());
        std::ofstream(CbocRequest::DatabaseListFile()) << "BASIC\n";
        std::ofstream(CbocRequest::SettingsFile())
            << "[FTPConfig]\nHostName=old.example\nRemoteInputPath=/a\nRemoteOutputPath=/b\nNumberOfServers=3\n";
        ASSERT_EQ(Type("wfcreate a 1990 2000"), "");
        frontend.SetCanAsk(true);
    }
    void TearDown() override {
        std::filesystem::remove(CbocRequest::SettingsFile());
        std::filesystem::remove(CbocRequest::DatabaseListFile());
        TypedSessionTest::TearDown();
    }
    static std::string Setting(const char* key) {
        return platform::ReadProfileValue("FTPConfig", key, "", CbocRequest::SettingsFile().c_str());
    }
};

TEST_F(CbocConfigureTest, TheFetchDialogsConfigureButtonEditsTheSettings) {
    frontend.Answer("FtpFetchDlg", kCbocConfigureButton);
    frontend.Answer("FtpConfigDlg", kIdOk,
                    {ControlInput::Text(kCbocHost, " ftp.service.example "), ControlInput::Text(kCbocFtpUser, "anon"),
                     ControlInput::Text(kCbocInputPath, "/in"), ControlInput::Text(kCbocDataPath, "/out"),
                     ControlInput::Text(kCbocStatusFile, "STATUS"), ControlInput::Text(kCbocPollingDelay, "x")});
    frontend.Answer("FtpFetchDlg", kIdCancel);
    EXPECT_EQ(Type("cboc(u=ann, w=Secret1)"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u) << "the configuration opens from the fetch dialog, which stays";
    const ShownDialog* shown = nullptr;
    for (const ShownDialog& dialog : frontend.Transcript())
        if (dialog.templateName == "FtpConfigDlg") shown = &dialog;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TextOf(kCbocHost), "old.example") << "the dialog opens on the settings";
    EXPECT_EQ(Setting("HostName"), "ftp.service.example");
    EXPECT_EQ(Setting("FTPUserName"), "anon");
    EXPECT_EQ(Setting("RemoteInputPath"), "/in");
    EXPECT_EQ(Setting("RemoteOutputPath"), "/out");
    EXPECT_EQ(Setting("StatusFile"), home.Home() + "/status") << "completed in the working folder, lower case";
    EXPECT_EQ(Setting("PollingDelay"), "0");
    EXPECT_EQ(Setting("NumberOfServers"), "3");
}

}  // namespace
