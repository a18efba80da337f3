// The page structure record (type 61): the range dates, the count and, on a
// page with identifiers, the names and flags of its dimensions. All prefix:
// 24 bytes without identifiers, 46 + 22 x dimensions with them.
#pragma once

#include <string>
#include <vector>

#include "core/files/record_layout.h"

class workIOFile;
class WFStructure;
class workfile;

struct StoredStructure {
    double firstDate = 0, lastDate = 0;
    int obsCount = 0;
    int dimCount = -1;  // -1: no identifier index
    int dateDim = -1;
    std::vector<std::string> names;
    std::vector<int> flags;
    int hasIds = 0;
    double latestStart = 0, earliestEnd = 0;
    int regularWithin = 0;
    int unstructured = 0;
};

bool WriteStructureRecord(workIOFile* file, const WFStructure& structure, RecordHeader* header);
bool ReadStructureRecord(workIOFile* file, const RecordHeader& header, StoredStructure* out);
// Gives the current page the identifiers the record names (each must name a
// series of the page, else error 6 with the name); the structure's flags.
bool ApplyStoredStructure(workfile* page, const StoredStructure& stored);
