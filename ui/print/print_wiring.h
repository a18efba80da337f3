// The printers' start-up: the output layer's printed views and print jobs
// are routed through the chosen printer.
#pragma once

struct OutputFrontEndAccess;

// Sets the printer fields of the output layer's OutputFrontEndAccess
// (StartUi registers the whole hook).
void FillPrinterServices(OutputFrontEndAccess& access);
