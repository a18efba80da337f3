// The print options and the chosen printer, kept in section "Printers" of
// the settings file: loaded before every job and by the print dialog,
// written by the print dialog.
#pragma once

#include <string>

#include "ui/print/printer_spooler.h"

// Graph scale modes.
enum GraphScaleCode {
    kGraphScale75 = 0,
    kGraphScaleFixed = 1,
    kGraphScale120 = 2,
    kGraphScaleCustom = 3,
    kGraphScalePage = 4,
};

struct PrintOptions {
    int borderBox = 1;
    int spoolApplyMode = 0;
    int graphLandscape = 0;
    int textLandscape = 0;
    // 0 left, 1 centre, 2 mixed (graphs centred).
    int spoolJustification = 1;
    int spoolChildProportional = 0;
    int graphScaleMode = kGraphScalePage;
    int textScaling = 1;
    int spoolScaling = 0;
    // 0 top, 1 centre, 2 bottom.
    int graphPosition = 1;
    int colorGraphs = 0;
    int spoolIncludeTitles = 0;
    int spoolIncludeComments = 0;
    // 0 continuous, 1 print to fit, 2 individual.
    int spoolPrintMode = 1;
    // Decimal texts of at most 3 digits.
    std::string textScalePercent = "80";
    std::string graphScalePercent = "80";
    std::string spoolScalePercent = "80";
    // Kept and written back; no dialog shows it.
    int version = 0;
    // The next job's orientation, once: negative landscape, positive
    // portrait, 0 as the settings say.
    int orientationRequest = 0;

    // The printer the settings name.
    PrinterEntry printer;
};

PrintOptions& ThePrintOptions();

// Reads the options and the printer. A printer that is "none" or not
// installed as named (name, driver and port) is replaced by the default
// printer, whose three keys are written back. Always 1: the "PDF file"
// printer is there when the print system has none.
int LoadPrintSettings();

// Writes the options and, when given, the printer, clamping the percents
// first (graph 10 to 100 for a page-scaled graph and 10 to 200 otherwise,
// text 10 to 200).
void SavePrintSettings(const PrinterEntry* printer);

// The percent texts as factors.
double PercentFactor(const std::string& text);

// Hands the spool options of the print options (mode, child spools, titles,
// comments, child size, custom size and percent) to the spools' printing.
void ApplySpoolPrintOptions();
