// A printed spool through the printers: the manager's document is drawn
// under a hidden name beside its destination and takes the name only when
// whole, or goes to the print system as one job when a printer of it is
// chosen.
#include <gtest/gtest.h>

#include <optional>

#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "output/output_front_end_access.h"
#include "output/spool/print_manager.h"
#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "support/scoped_hook.h"
#include "ui/print/print_wiring.h"
#include "ui/settings_fixture.h"

namespace uitest {
namespace {

class SpoolPrintingTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        OutputFrontEndAccess printers = GetOutputFrontEndAccess();
        FillPrinterServices(printers);
        printers_.emplace(printers);
        ChoosePdfPrinter();
    }
    void TearDown() override {
        printers_.reset();
        SettingsTest::TearDown();
    }
    static void Fill(SpoolViewObject& spool) {
        for (int i = 0; i < 2; ++i) {
            auto* table = new DenseSheet(1, 1, 100, 0);
            table->SetText(0, 0, vstring("cell"));
            spool.InsertMember(table, -1, -1, false, true, nullptr);
        }
    }

private:
    std::optional<ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess>> printers_;
};

TEST_F(SpoolPrintingTest, TheDocumentTakesItsNameOnlyWhenWhole) {
    SpoolViewObject spool;
    Fill(spool);
    const std::string path = PdfFolder() + "/sp1.pdf";
    spool.Print(path.c_str(), 0);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(ScopedHome::ReadFile(path).substr(0, 5), "%PDF-");
    EXPECT_EQ(FilesIn(PdfFolder()), std::vector<std::string>{"sp1.pdf"});
}

TEST_F(SpoolPrintingTest, APrinterOfThePrintSystemTakesTheDocumentAsOneJob) {
    spooler.destinations = {{"Office", "Colour laser", "ipp://office/"}};
    WriteKey(kSectionPrinters, kKeyPrinter, "Office");
    WriteKey(kSectionPrinters, kKeyDriver, "Colour laser");
    WriteKey(kSectionPrinters, kKeyPort, "ipp://office/");
    SpoolViewObject spool;
    Fill(spool);
    const std::string path = PdfFolder() + "/sp1.pdf";
    spool.Print(path.c_str(), 0);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Office");
    EXPECT_EQ(spooler.jobs[0].bytes.substr(0, 5), "%PDF-");
    EXPECT_TRUE(FilesIn(PdfFolder()).empty());
    EXPECT_TRUE(FilesIn(home_->Path("tmp")).empty());
    // A refused job is error 423 and leaves nothing either.
    spooler.refuse = true;
    spool.Print(path.c_str(), 0);
    EXPECT_EQ(ErrorCode(), 423);
    ClearError();
    EXPECT_TRUE(FilesIn(home_->Path("tmp")).empty());
}

}  // namespace
}  // namespace uitest
