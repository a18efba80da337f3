// The printers the program can print on: the print system's destinations
// (CUPS) and, always, the "PDF file" printer, which writes each job as a PDF
// file into a folder. The spooler is the one place that talks to the print
// system; tests put a fake of their own in its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One installed printer as the settings name it: its name, its driver and
// its port. The "PDF file" printer's port is the folder it writes into.
struct PrinterEntry {
    std::string name;
    std::string driver;
    std::string port;
};

inline constexpr char kPdfFilePrinterName[] = "PDF file";
inline constexpr char kPdfFilePrinterDriver[] = "PDF";

bool IsPdfFilePrinter(const PrinterEntry& entry);

class PrinterSpooler {
public:
    virtual ~PrinterSpooler() = default;
    // The print system's destinations (the "PDF file" printer not among them).
    virtual std::vector<PrinterEntry> Destinations() = 0;
    // The print system's default destination; false when it names none.
    virtual bool DefaultDestination(PrinterEntry* entry) = 0;
    // Hands a finished PDF file to the destination as one job titled
    // `title`; the file may be removed once this returns. The job's number,
    // or 0 when the print system refused it (`why` says why).
    virtual int SubmitFile(const PrinterEntry& destination, const std::string& path, const std::string& title,
                           std::string* why) = 0;
};

// The spooler in use: CUPS unless another was installed.
PrinterSpooler& ThePrinterSpooler();
// Installs a spooler (owned by the caller, which must outlive its use) and
// returns the one before; null puts CUPS back.
PrinterSpooler* SetPrinterSpooler(PrinterSpooler* spooler);

// The installed printers in list order: the print system's destinations,
// then the "PDF file" printer, whose folder is `pdfFolder` when that is an
// existing folder and the working directory otherwise.
std::vector<PrinterEntry> InstalledPrinters(const std::string& pdfFolder);
// The default printer: the print system's default destination, else the
// "PDF file" printer on the working directory.
PrinterEntry DefaultPrinter();
