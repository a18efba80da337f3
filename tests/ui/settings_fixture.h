// A window kit whose settings store is loaded in a home of its own, so that
// the dialogs' writes reach a real "Ostrel32.ini" that the test reads back
// with a reader of its own, and a fake print system whose destinations,
// default and submitted jobs the test decides and sees.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/scoped_home.h"
#include "ui/print/printer_spooler.h"
#include "ui_fixture.h"

namespace uitest {

class FakeSpooler : public PrinterSpooler {
public:
    struct Job {
        std::string printer;
        std::string title;
        std::string bytes;
    };
    std::vector<PrinterEntry> destinations;
    std::optional<PrinterEntry> defaultDestination;
    bool refuse = false;
    std::vector<Job> jobs;

    std::vector<PrinterEntry> Destinations() override { return destinations; }
    bool DefaultDestination(PrinterEntry* entry) override;
    int SubmitFile(const PrinterEntry& destination, const std::string& path, const std::string& title,
                   std::string* why) override;
};

class SettingsTest : public KitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The value of a key as the settings file holds it ("" when absent),
    // read line by line without the program's profile code.
    std::string FileValue(const std::string& section, const std::string& key) const;
    // Loads the settings store again as a start-up does.
    static void ReloadSettingsStore();
    // Writes a key of the settings through the store.
    static void WriteKey(int section, int key, const char* value);
    // The "PDF file" printer on a folder of the home, chosen in the settings.
    void ChoosePdfPrinter();
    std::string PdfFolder() const { return home_->Path("pdf"); }
    // The files a folder holds, hidden ones too.
    static std::vector<std::string> FilesIn(const std::string& folder);
    // Runs a shell command and returns what it printed.
    static std::string Run(const std::string& command);
    static bool HasTool(const char* name);

    std::optional<ScopedHome> home_;
    FakeSpooler spooler;

private:
    PrinterSpooler* previousSpooler_ = nullptr;
};

}  // namespace uitest
