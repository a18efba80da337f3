// Printing through the print job: the print options read from the settings,
// the printer that stands in for one that is gone, the page geometry, the
// document name, tables, texts and graphs on the "PDF file" printer as
// pdfinfo, pdftotext and pdftoppm read them, a job sent to the print system,
// and Cancel in the abort dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/objects/text_object.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "output/filters/pdf_writer.h"
#include "output/table/dense_table.h"
#include "platform/event_queue.h"
#include "ui/settings_fixture.h"
#include "ui/print/print_settings.h"
#include "ui/print/print_views.h"
#include "ui/print/printer_job.h"

namespace uitest {
namespace {

class PrintingTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ChoosePdfPrinter();
    }
    void WritePrinterKey(int key, const char* value) {
        GetProgramSettings().WriteString(kSectionPrinters, key, value);
    }
    std::string Pdf(const std::string& name) const { return PdfFolder() + "/" + name; }
    static std::vector<std::string> Lines(int count) {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i) {
            char text[40];
            std::snprintf(text, sizeof text, "line %04d  %8.3f", i, i * 1.25);
            lines.push_back(text);
        }
        return lines;
    }
    // The text of the pages as pdftotext lays fixed-pitch text out, one entry a
    // line without trailing blanks, page breaks and blank lines dropped.
    static std::vector<std::string> PdfLines(const std::string& path, int first = 0, int last = 0) {
        // Liberation Mono's characters are 0.6 em wide: 6 points at the
        // print font's 10 points, the pitch pdftotext -fixed lays out by.
        std::string command = "pdftotext -fixed 6";
        if (first) command += " -f " + std::to_string(first) + " -l " + std::to_string(last);
        std::istringstream in(Run(command + " " + path + " -"));
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // The left margin, half an inch, is 6 columns of 6 points.
            if (line.compare(0, 6, "      ") == 0) line.erase(0, 6);
            else if (!line.empty()) line = "(no margin) " + line;
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    static std::string Info(const std::string& path, const char* field) {
        std::smatch match;
        const std::string info = Run("pdfinfo " + path);
        if (!std::regex_search(info, match, std::regex(std::string(field) + ": +([^\n]*)"))) return "";
        return match[1];
    }
    static bool HavePoppler() { return HasTool("pdfinfo") && HasTool("pdftotext") && HasTool("pdftoppm"); }
};

TEST_F(PrintingTest, PercentTextsAreKeptWithinTenAndTwoHundred) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"5", "10"}, {"350", "200"}, {"10", "10"}, {"200", "200"}, {"75", "75"},
        // Not a number: the value before stays.
        {"abc", "55"}, {"", "55"},
    };
    for (const Case& c : cases) {
        ThePrintOptions().textScalePercent = "55";
        ThePrintOptions().graphScalePercent = "55";
        WritePrinterKey(kKeyTextScalePercent, c.text);
        WritePrinterKey(kKeyGraphScalePercent, c.text);
        ASSERT_EQ(LoadPrintSettings(), 1);
        EXPECT_EQ(ThePrintOptions().textScalePercent, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(ThePrintOptions().graphScalePercent, c.expected) << '"' << c.text << '"';
    }
}

TEST_F(PrintingTest, APrinterThatIsGoneGivesWayToTheDefaultInTheSettings) {
    WritePrinterKey(kKeyPrinter, "Basement");
    WritePrinterKey(kKeyDriver, "Old laser");
    WritePrinterKey(kKeyPort, "ipp://basement/");
    spooler.destinations = {{"Office", "Colour laser", "ipp://office/"}};
    spooler.defaultDestination = spooler.destinations[0];
    ASSERT_EQ(LoadPrintSettings(), 1);
    EXPECT_EQ(ThePrintOptions().printer.name, "Office");
    EXPECT_EQ(FileValue("Printers", "Printer"), "Office");
    EXPECT_EQ(FileValue("Printers", "Driver"), "Colour laser");
    EXPECT_EQ(FileValue("Printers", "Port"), "ipp://office/");
    // An installed printer stays.
    ASSERT_EQ(LoadPrintSettings(), 1);
    EXPECT_EQ(ThePrintOptions().printer.port, "ipp://office/");
    // With no printer of the print system, the "PDF file" printer on the
    // working directory; one whose folder is gone too.
    spooler.destinations.clear();
    spooler.defaultDestination.reset();
    for (const char* folder : {"ipp://office/", "/no/such/folder"}) {
        WritePrinterKey(kKeyPrinter, folder[0] == '/' ? "PDF file" : "Office");
        WritePrinterKey(kKeyDriver, folder[0] == '/' ? "PDF" : "Colour laser");
        WritePrinterKey(kKeyPort, folder);
        ASSERT_EQ(LoadPrintSettings(), 1);
        EXPECT_EQ(FileValue("Printers", "Printer"), "PDF file") << folder;
        EXPECT_EQ(FileValue("Printers", "Port"), GetProgramSettings().WorkingDirectory().c_str()) << folder;
    }
}

TEST_F(PrintingTest, TheCompactAreaOfAPageScaledGraphIsItsPercentCentred) {
    WritePrinterKey(kKeyGraphScale, "page");
    WritePrinterKey(kKeyGraphScalePercent, "80");
    PrinterJob& job = ThePrinterJob();
    // A start that only prepares: the geometry of a letter page at 300 dots
    // per inch, 2550 by 3300.
    EXPECT_EQ(job.StartJob(kPrintKindGraph, nullptr, 0, nullptr), 0);
    EXPECT_FALSE(job.IsPrinting());
    struct Case {
        int compact;
        platform::Rect expected;
    } cases[] = {
        // Margins of half an inch sideways, 1 inch above and 0.8 below.
        {0, {150, 300, 2400, 3060}},
        // Half an inch each (2250 by 3000), then 80 % of it about the centre.
        {1, {375, 450, 2175, 2850}},
    };
    for (const Case& c : cases) {
        const platform::Rect rect = job.GetPrintableRect(c.compact);
        EXPECT_EQ(rect.left, c.expected.left) << c.compact;
        EXPECT_EQ(rect.top, c.expected.top) << c.compact;
        EXPECT_EQ(rect.right, c.expected.right) << c.compact;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.compact;
    }
    // Any other scale mode leaves the compact area whole.
    WritePrinterKey(kKeyGraphScale, "fixed");
    job.StartJob(kPrintKindGraph, nullptr, 0, nullptr);
    EXPECT_EQ(job.GetPrintableRect(1).left, 150);
}

TEST_F(PrintingTest, TheDocumentIsNamedByTheFirstFortyCharactersOfTheTitle) {
    const std::string longTitle = "A table of quarterly national accounts for the euro area";
    struct Case {
        const std::string* title;
        std::string expected;
    } cases[] = {
        {&longTitle, longTitle.substr(0, 40)},
        {nullptr, "Ostrel Doc"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ThePrinterJob().StartJob(kPrintKindText, c.title, 1, nullptr), 1);
        EXPECT_EQ(ThePrinterJob().DocumentName(), c.expected);
        ASSERT_NE(ThePrinterJob().AbortDialog(), nullptr);
        EXPECT_EQ(ThePrinterJob().AbortDialog()->ControlText(101), "Printing " + c.expected);
        EXPECT_EQ(ThePrinterJob().AbortDialog()->ControlText(102), "on the PDF file Printer");
        EXPECT_EQ(ThePrinterJob().AbortDialog()->ControlText(103), "connected to " + PdfFolder());
        EXPECT_TRUE(ThePrinterJob().FrameDisabled());
        ThePrinterJob().EndJob(1);
        EXPECT_FALSE(ThePrinterJob().FrameDisabled());
        EXPECT_EQ(ThePrinterJob().AbortDialog(), nullptr);
    }
    // The print system receives the job under that name.
    spooler.destinations = {{"Office", "Colour laser", "ipp://office/"}};
    WritePrinterKey(kKeyPrinter, "Office");
    WritePrinterKey(kKeyDriver, "Colour laser");
    WritePrinterKey(kKeyPort, "ipp://office/");
    ASSERT_EQ(PrintTextPages(longTitle, Lines(3), false), 1) << ErrorCode();
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Office");
    EXPECT_EQ(spooler.jobs[0].title, longTitle.substr(0, 40));
    EXPECT_EQ(spooler.jobs[0].bytes.substr(0, 5), "%PDF-");
    EXPECT_TRUE(FilesIn(home_->Path("tmp")).empty()) << "the drawn file is removed";
}

TEST_F(PrintingTest, TextPagesHoldTheLinesInsideTheMargins) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::vector<std::string> lines = Lines(200);
    ASSERT_EQ(PrintTextPages("NOTES", lines, false), 1) << ErrorCode();
    const std::string path = Pdf("notes.pdf");
    ASSERT_EQ(ThePrinterJob().DeliveredPath(), path);
    // The 10-point print font (text scaling is off while the settings do
    // not ask for it) in Liberation Mono is 1.15 em high: 9.2 inches of
    // lines at 11.5 points take 57 lines, give or take the rounding to dots.
    const int perPage = static_cast<int>(PdfLines(path, 1, 1).size());
    EXPECT_GE(perPage, 55);
    EXPECT_LE(perPage, 59);
    // pdfinfo notes.pdf: the page count and the letter size.
    EXPECT_EQ(Info(path, "Pages"), std::to_string((200 + perPage - 1) / perPage));
    EXPECT_EQ(Info(path, "Page size").substr(0, 16), "612 x 792 pts (l");
    // pdftotext -fixed 6 notes.pdf -: the lines as given, in order.
    const std::vector<std::string> printed = PdfLines(path);
    ASSERT_EQ(printed.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(printed[i], lines[i]) << "line " << i + 1;
    EXPECT_EQ(PdfLines(path, 2, 2).front(), lines[static_cast<size_t>(perPage)]);
    // pdftotext -bbox: the first word starts at the left margin (36 points)
    // just below the top margin (72 points).
    std::smatch match;
    const std::string boxes = Run("pdftotext -bbox -f 1 -l 1 " + path + " -");
    ASSERT_TRUE(std::regex_search(boxes, match, std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>line<")))
        << boxes.substr(0, 400);
    EXPECT_NEAR(std::stod(match[1]), 36.0, 1.0);
    EXPECT_GE(std::stod(match[2]), 72.0);
    EXPECT_LT(std::stod(match[2]), 76.0);
    // The files of the folder: the document alone, no drawn leftovers.
    EXPECT_EQ(FilesIn(PdfFolder()), std::vector<std::string>{"notes.pdf"});
}

TEST_F(PrintingTest, OrientationComesFromTheSettingsOrTheOneShotRequest) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    struct Case {
        const char* textOrientation;
        int request;
        const char* size;
    } cases[] = {
        {"portrait", 0, "612 x 792"},
        {"landscape", 0, "792 x 612"},
        {"portrait", -1, "792 x 612"},
        {"landscape", 1, "612 x 792"},
    };
    for (const Case& c : cases) {
        WritePrinterKey(kKeyTextOrientation, c.textOrientation);
        auto* text = new TextObject;
        text->SetText("first line\nsecond line");
        ASSERT_EQ(PrintViewOnPrinter(nullptr, text, c.request), 1);
        delete text;
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string path = Pdf("untitled.pdf");
        EXPECT_EQ(Info(path, "Page size").substr(0, 9), c.size) << c.textOrientation << " " << c.request;
        EXPECT_EQ(PdfLines(path), (std::vector<std::string>{"first line", "second line"}));
        // The request is for one job only.
        EXPECT_EQ(ThePrintOptions().orientationRequest, 0);
    }
}

TEST_F(PrintingTest, ATablePrintsItsCellsInItsOwnLayoutOnThePdfFilePrinter) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    DenseSheet table(3, 3, 100, 0);
    const char* cells[3][3] = {{"Variable", "Coefficient", "Prob."}, {"C", "1.250000", "0.0012"},
                               {"X", "-0.500000", "0.3400"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) table.SetText(column, row, vstring(cells[row][column]));
    table.SetName("RESULTS", 0);
    ASSERT_EQ(PrintViewOnPrinter(&table, &table, 0), 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::string path = Pdf("results.pdf");
    EXPECT_EQ(Info(path, "Pages"), "1");
    // `pdftotext -layout` gives each row on a line of its own, its cells in
    // their order.
    std::vector<std::string> lines;
    {
        std::istringstream in(Run("pdftotext -layout " + path + " -"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    for (const auto& row : cells) {
        bool found = false;
        for (const std::string& line : lines) {
            const size_t first = line.find(row[0]);
            const size_t second = first == std::string::npos ? first : line.find(row[1], first + 1);
            const size_t third = second == std::string::npos ? second : line.find(row[2], second + 1);
            if (third != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << row[0] << "\n" << Run("pdftotext -layout " + path + " -");
    }
    // Only the finished document is left in the printer's folder.
    EXPECT_EQ(FilesIn(PdfFolder()).size(), 1u);
}

TEST_F(PrintingTest, CancelInTheAbortDialogStopsTheJobWithNoFileLeft) {
    // The front end posts the abort dialog's Cancel while the job prints.
    platform::PostEvent(platform::Event{platform::kMsgCommand, kIdCancel, 0});
    EXPECT_EQ(PrintTextPages("LONG", Lines(400), false), 0);
    EXPECT_EQ(ErrorCode(), 423);
    const std::string message = GetErrorMessage().c_str();
    EXPECT_NE(message.find("Printing cancelled"), std::string::npos) << message;
    EXPECT_NE(message.find("by user."), std::string::npos) << message;
    ClearError();
    EXPECT_FALSE(ThePrinterJob().IsPrinting());
    EXPECT_FALSE(ThePrinterJob().FrameDisabled());
    EXPECT_TRUE(FilesIn(PdfFolder()).empty());
    // A job the print system refuses leaves nothing in the temporary folder.
    spooler.destinations = {{"Office", "Colour laser", "ipp://office/"}};
    spooler.refuse = true;
    WritePrinterKey(kKeyPrinter, "Office");
    WritePrinterKey(kKeyDriver, "Colour laser");
    WritePrinterKey(kKeyPort, "ipp://office/");
    EXPECT_EQ(PrintTextPages("LONG", Lines(10), false), 0);
    EXPECT_EQ(ErrorCode(), 423);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("from Print Manager."), std::string::npos);
    ClearError();
    EXPECT_TRUE(FilesIn(home_->Path("tmp")).empty());
}

}  // namespace
}  // namespace uitest
