// libFuzzer targets of the dataset library's readers of other packages'
// files, one executable a family (OSTREL_DATASET_FUZZ_KIND: 1 Stata, 2
// SPSS, 3 SAS data and transport files, 4 .xls, 5 .xlsx): every input is a
// file of the family's formats, whose tables are read whole through the
// library's calls (every variable, every row, every element) and which is
// then opened as a page by WFOPEN and closed again. Whatever the bytes, the
// reader must end with its tables or an error, never read or write outside
// its buffers, hang or take memory beyond what the file's length allows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "fuzz/fuzz_startup.h"
#include "import/dset/dset.h"
#include "import/import_startup.h"

#ifndef OSTREL_DATASET_FUZZ_KIND
#error "OSTREL_DATASET_FUZZ_KIND chooses the family of formats"
#endif

namespace {

struct Format {
    int code;
    const char* extension;
};

std::vector<Format> FamilyFormats() {
    switch (OSTREL_DATASET_FUZZ_KIND) {
        case 1: return {{kDsFormatStata, ".dta"}};
        case 2: return {{kDsFormatSpss, ".sav"}};
        case 3: return {{kDsFormatSas, ".sas7bdat"}, {kDsFormatSasTransport, ".xpt"}};
        case 4: return {{kDsFormatExcel, ".xls"}};
        default: return {{kDsFormatExcelXml, ".xlsx"}};
    }
}

// Every element of the table, as its variable's type reads it.
void ReadTableWhole(DsDataset* dataset, const char* text, int kind) {
    DsTable* table = nullptr;
    if (DsOpenTable(&table, dataset, text, kind, 0) != kDsOk) return;
    int count = 0;
    DsGetVarCount(table, &count);
    std::vector<int> types(static_cast<size_t>(count > 0 ? count : 0), kDsTypeNumber);
    for (int k = 0; k < count; ++k) {
        char name[256], label[1024], map[256];
        DsVarFormat format;
        if (DsGetVar(table, k, name, sizeof name, label, sizeof label, map, sizeof map, &format) != kDsOk) continue;
        int width = 0;
        DsDecodeVarFormat(&types[static_cast<size_t>(k)], &width, &format);
    }
    int more = 0;
    while (DsReadRow(table, &more) == kDsOk && more) {
        for (int k = 0; k < count; ++k) {
            int status = 0, spare = 0;
            const int type = types[static_cast<size_t>(k)];
            if (type == kDsTypeNumber || type == kDsTypeDate) {
                double value = 0;
                DsElementFormat format{type == kDsTypeDate ? kDsElemDate : kDsElemNumber, 8};
                DsReadElem(table, &status, k, &format, &value, &spare);
            } else {
                char buffer[512];
                DsElementFormat format{kDsElemText, sizeof buffer};
                DsReadElem(table, &status, k, &format, buffer, &spare);
            }
        }
    }
    DsCloseTable(table);
}

void ReadDataset(int code, const std::string& path) {
    DsDataset* dataset = nullptr;
    if (DsOpenDataset(&dataset, code, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr) == kDsOk) {
        int tables = 0;
        DsGetTableCount(dataset, &tables);
        // A damaged directory may claim many tables: a few reach the readers.
        for (int index = 0; index < tables && index < 8; ++index) {
            char name[1024] = {}, description[1024] = {};
            int kind = 0;
            if (DsGetTableInfo(dataset, name, sizeof name, description, sizeof description, &kind, index) != kDsOk)
                continue;
            const bool sheets = code == kDsFormatExcel || code == kDsFormatExcelXml;
            const std::string text = sheets ? "range='" + std::string(name) + "'" : std::string(name);
            ReadTableWhole(dataset, text.c_str(), kind);
        }
        ReadTableWhole(dataset, "", 0);
        DsCloseDataset(dataset);
    }
    DsClearError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartCommandLayersQuietly();
        StartImport();
        return true;
    }();
    (void)started;
    for (const Format& format : FamilyFormats()) {
        const std::string path = "/tmp/ostrel-fuzz-" + std::to_string(::getpid()) + format.extension;
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return 0;
        std::fwrite(data, 1, size, out);
        std::fclose(out);
        ReadDataset(format.code, path);
        ClearError();
        const std::string open = "WFOPEN \"" + path + "\"";
        ExecuteCommandText(open.c_str(), false);
        ClearError();
        ExecuteCommandText("CLOSE(NOERR) @ALL", false);
        ClearError();
        std::remove(path.c_str());
    }
    return 0;
}
