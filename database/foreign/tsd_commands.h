// The TSD commands, and the load and fetch of a TSD file that other
// sources reuse (a reply of a data service arrives as a TSD file).
#pragma once

#include <string>

class CommandProcessor;
class workbook;

void SaveTsd(CommandProcessor& processor);
void StoreTsd(CommandProcessor& processor);
void LoadTsd(CommandProcessor& processor);
void FetchTsd(CommandProcessor& processor);

// The whole file into a new workfile over the united range of its blocks
// (which must share one frequency: 250 otherwise), made current; null with
// the error, and nothing left behind.
workbook* LoadTsdFile(const std::string& path);
// Every block into the current page, each through a helper page over its
// own range and the conversion code, in one fetch run.
void FetchTsdFile(const std::string& path, int conversion);
