// The settings fixture and the fake print system.
#include "settings_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "ui/print/print_settings.h"

namespace uitest {

bool FakeSpooler::DefaultDestination(PrinterEntry* entry) {
    if (!defaultDestination) return false;
    *entry = *defaultDestination;
    return true;
}

int FakeSpooler::SubmitFile(const PrinterEntry& destination, const std::string& path, const std::string& title,
                            std::string* why) {
    if (refuse) {
        if (why) *why = "The printer is stopped.";
        return 0;
    }
    // The file's bytes are copied at submission, so a test can still look at them after the caller
    // has removed the file. Job numbers are the count so far: the first job is 1, and 0 is left to
    // mean refused.
    jobs.push_back(Job{destination.name, title, ScopedHome::ReadFile(path)});
    return static_cast<int>(jobs.size());
}

void SettingsTest::SetUp() {
    KitTest::SetUp();
    home_.emplace();
    // The home has to stand before the store loads, since the load reads from it, and the reset
    // drops what an earlier test left in the store.
    ResetProgramSettings();
    GetProgramSettings().LoadAtStartup();
    ThePrintOptions() = PrintOptions{};
    previousSpooler_ = SetPrinterSpooler(&spooler);
    std::filesystem::create_directories(PdfFolder());
}

void SettingsTest::TearDown() {
    SetPrinterSpooler(previousSpooler_);
    ThePrintOptions() = PrintOptions{};
    ResetProgramSettings();
    home_.reset();
    KitTest::TearDown();
}

std::string SettingsTest::FileValue(const std::string& section, const std::string& key) const {
    std::ifstream in(home_->Settings() + "/Ostrel32.ini");
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // For "[Printers]" the bracket is found at 9, so 8 characters from position 1 give
            // "Printers".
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t equals = line.find('=');
        // The key ends at the first equals sign, so a value may hold further ones. The first match
        // wins.
        if (current == section && equals != std::string::npos && line.substr(0, equals) == key)
            return line.substr(equals + 1);
    }
    return std::string();
}

void SettingsTest::ReloadSettingsStore() { GetProgramSettings().LoadAtStartup(); }

void SettingsTest::WriteKey(int section, int key, const char* value) {
    GetProgramSettings().WriteString(section, key, value);
}

void SettingsTest::ChoosePdfPrinter() {
    ProgramSettings& settings = GetProgramSettings();
    settings.WriteString(kSectionPrinters, kKeyPrinter, kPdfFilePrinterName);
    settings.WriteString(kSectionPrinters, kKeyDriver, kPdfFilePrinterDriver);
    settings.WriteString(kSectionPrinters, kKeyPort, PdfFolder().c_str());
}

std::vector<std::string> SettingsTest::FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

std::string SettingsTest::Run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

bool SettingsTest::HasTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace uitest
