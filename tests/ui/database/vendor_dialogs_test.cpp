// The vendor services' dialogs through the scripted driver: the Haver
// choice and names, and the fetch dialog's database list, switches and the
// password dialog run from its button.
#include "database/foreign/vendor_dialog_records.h"
#include "ui/database/vendor_dialogs.h"
#include "../ui_fixture.h"

namespace {

class VendorDialogsTest : public uitest::KitTest {
protected:
    // RunDialog looks dialogs up by template name, so they are registered here, before a test body
    // runs one.
    void SetUp() override {
        KitTest::SetUp();
        RegisterVendorDialogsWithTheKit();
    }
};

TEST_F(VendorDialogsTest, TheHaverDialogGivesTheChoiceAndTheNames) {
    HaverDialogRecord record;
    HaverDialogForm& form = record.form;
    form.database = "/data/usecon";
    // The choice is answered with 1, which comes back as import false. No input touches the
    // database, so the path set above must return as it went in.
    driver.Answer("IO_Haver", kIdOk, {ControlInput::Value(kHaverLabel, 1), ControlInput::Text(kHaverNames, "gdp cpi")});
    ASSERT_EQ(RunDialog("IO_Haver", record), kDialogOk);
    EXPECT_FALSE(form.import);
    EXPECT_EQ(form.names, "gdp cpi");
    EXPECT_EQ(form.database, "/data/usecon");
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Haver Database");
    driver.Answer("IO_Haver", kIdCancel, {});
    EXPECT_EQ(RunDialog("IO_Haver", record), kDialogCancel);
}

TEST_F(VendorDialogsTest, TheFetchDialogRunsThePasswordDialogAndTakesItsSwitches) {
    CbocFetchRecord record;
    CbocFetchForm& form = record.form;
    form.names = "X Y";
    form.databases = {"BASIC", "GDPDB"};
    int asked = 0;
    std::string password;
    // The fetch dialog calls this while it is still running. The credentials record lives only for
    // the call, so the password is copied out to the test's own variable first.
    form.askCredentials = [&] {
        ++asked;
        CbocCredentialsRecord credentials;
        credentials.form = {"ann", "proj", "***"};
        const bool ok = RunDialog("FtpPasswordDlg", credentials) == kDialogOk;
        password = credentials.form.password;
        return ok;
    };
    // One RunDialog call uses all three answers in order: pressing the password button runs the
    // callback and its nested dialog, then the fetch dialog takes its second answer and closes on
    // OK. The merge switch gets no input, so mergeData keeps its starting value of true.
    driver.Answer("FtpFetchDlg", kCbocPasswordButton, {});
    driver.Answer("FtpPasswordDlg", kIdOk, {ControlInput::Text(kCbocPassword, "Secret1")});
    driver.Answer("FtpFetchDlg", kIdOk,
                  {ControlInput::Value(kCbocDatabase, 1), ControlInput::Value(kCbocKeepFile, 0),
                   ControlInput::Text(kCbocStartYear, "1990")});
    ASSERT_EQ(RunDialog("FtpFetchDlg", record), kDialogOk);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(password, "Secret1");
    EXPECT_EQ(form.chosen, 1);
    EXPECT_FALSE(form.keepFiles);
    EXPECT_TRUE(form.mergeData);
    EXPECT_EQ(form.startYear, "1990");
}

}  // namespace
