// The CUPS spooler and the list of installed printers.
#include "ui/print/printer_spooler.h"

#include <cups/cups.h>

#include <strings.h>

#include "core/settings/program_settings.h"
#include "platform/folders.h"

namespace {

std::string OptionOf(const cups_dest_t& dest, const char* name, const char* fallback) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    // An option that is there but empty is treated like a missing one, so an entry always has some
    // text for its driver and port.
    return value && *value ? value : fallback;
}

PrinterEntry EntryOf(const cups_dest_t& dest) {
    PrinterEntry entry;
    // A destination with an instance is listed as "name/instance", such as "laser/draft";
    // SubmitFile cuts the name at the slash again.
    entry.name = dest.instance ? std::string(dest.name) + "/" + dest.instance : dest.name;
    entry.driver = OptionOf(dest, "printer-make-and-model", "CUPS");
    entry.port = OptionOf(dest, "device-uri", "cups");
    return entry;
}

class CupsSpooler : public PrinterSpooler {
public:
    std::vector<PrinterEntry> Destinations() override {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        std::vector<PrinterEntry> entries;
        // Each entry copies its strings, since the next call frees the array they come from.
        for (int i = 0; i < count; ++i) entries.push_back(EntryOf(dests[i]));
        cupsFreeDests(count, dests);
        return entries;
    }
    bool DefaultDestination(PrinterEntry* entry) override {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        // With no name given CUPS looks up the default. The result points into `dests`, so it is
        // copied before the array is freed.
        const cups_dest_t* found = cupsGetDest(nullptr, nullptr, count, dests);
        if (found) *entry = EntryOf(*found);
        cupsFreeDests(count, dests);
        return found != nullptr;
    }
    int SubmitFile(const PrinterEntry& destination, const std::string& path, const std::string& title,
                   std::string* why) override {
        std::string name = destination.name;
        const size_t slash = name.find('/');
        if (slash != std::string::npos) name.resize(slash);
        const int job = cupsPrintFile(name.c_str(), path.c_str(), title.c_str(), 0, nullptr);
        // CUPS keeps only its latest error, so the text is fetched before another call can replace
        // it.
        if (job == 0 && why) *why = cupsLastErrorString();
        return job;
    }
};

CupsSpooler& Cups() {
    static CupsSpooler spooler;
    return spooler;
}

PrinterSpooler*& Installed() {
    static PrinterSpooler* spooler = nullptr;
    return spooler;
}

std::string WorkingFolder() { return GetProgramSettings().WorkingDirectory().c_str(); }

}  // namespace

bool IsPdfFilePrinter(const PrinterEntry& entry) {
    // Name and driver must both match, in any case of letters, so a print queue that merely bears
    // the name is not taken for the built-in printer.
    return strcasecmp(entry.name.c_str(), kPdfFilePrinterName) == 0 &&
           strcasecmp(entry.driver.c_str(), kPdfFilePrinterDriver) == 0;
}

PrinterSpooler& ThePrinterSpooler() { return Installed() ? *Installed() : Cups(); }

PrinterSpooler* SetPrinterSpooler(PrinterSpooler* spooler) {
    // Null is returned when CUPS was in use, so handing the result back later restores the former
    // state in either case.
    PrinterSpooler* previous = Installed();
    Installed() = spooler;
    return previous;
}

std::vector<PrinterEntry> InstalledPrinters(const std::string& pdfFolder) {
    std::vector<PrinterEntry> printers = ThePrinterSpooler().Destinations();
    // This entry is added even when the print system lists nothing, so the list is not empty.
    PrinterEntry pdf{kPdfFilePrinterName, kPdfFilePrinterDriver,
                     !pdfFolder.empty() && platform::IsExistingDirectory(pdfFolder) ? pdfFolder : WorkingFolder()};
    printers.push_back(pdf);
    return printers;
}

PrinterEntry DefaultPrinter() {
    PrinterEntry entry;
    // A default without a name is passed over too, because PreparePrinter takes an empty name to
    // mean that there is no printer.
    if (ThePrinterSpooler().DefaultDestination(&entry) && !entry.name.empty()) return entry;
    return PrinterEntry{kPdfFilePrinterName, kPdfFilePrinterDriver, WorkingFolder()};
}
