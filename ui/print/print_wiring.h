// The printers' start-up: the output layer's printed views and print jobs
// are routed through the chosen printer.
#pragma once

void RegisterPrintingWithTheKit();
