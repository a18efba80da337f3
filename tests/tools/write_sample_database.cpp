// Writes the files of the check of stored records (check_database_dump.sh):
// one series as a workfile file and as a record of a database, for the
// independent dumper to list alike, and a thousand more records of which
// half are deleted again, with the packable space the database reports;
// with --pack, packs that database and reports the space again.
//
//     write_sample_database FOLDER          x.wf1, t.odb and packable.txt
//     write_sample_database --pack FOLDER   packs t.odb, packable.txt anew
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "database/db_io_specification.h"
#include "database/ox_database.h"
#include "workfile/file/database_records.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "%s failed: error %d %s\n", what, ErrorCode(), GetErrorMessage().c_str());
    return 1;
}

// The record count and packable space, as the database tells them.
bool WriteStatistics(DBIOSpecification& endpoint, const std::string& path) {
    if (!endpoint.RefreshRecordStatistics()) return false;
    std::ofstream out(path);
    out << endpoint.RecordCount() << " " << endpoint.PackableSpace() << "\n";
    endpoint.Close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const bool pack = argc == 3 && std::strcmp(argv[1], "--pack") == 0;
    if (argc != 2 && !pack) {
        std::fprintf(stderr, "usage: write_sample_database [--pack] FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    StartData();
    StartWorkfile();
    RegisterRecordHooks();
    DBRegistryEntry entry;
    entry.path.AssignFromChars((folder + "/t.odb").c_str());
    entry.format = 1;
    DBIOSpecification endpoint(entry);
    if (pack) {
        if (!endpoint.PackDatabase()) return Fail("pack");
        return WriteStatistics(endpoint, folder + "/packable.txt") ? 0 : Fail("statistics");
    }
    auto* book = static_cast<workbook*>(CreatePage(nullptr, kFrequencyAnnual, "1001", "2000", 1, "YEARS", nullptr));
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int k = 0; k < x->Count(); ++k) x->SetValue(k, 0.5 * k - 7);
    x->SetDescription("The stored series");
    OptionList options;
    if (!SaveWorkfile(book, (folder + "/x.wf1").c_str(), &options, false)) return Fail("save");
    if (!CreateDatabase(entry, "")) return Fail("create");
    if (!StoreObjectInRecord(&endpoint, "X", x)) return Fail("store");
    // A thousand records of some 8 kilobytes; those ending in an odd digit
    // are deleted by one pattern.
    char name[16];
    for (int k = 1; k <= 1000; ++k) {
        std::snprintf(name, sizeof name, "S%04d", k);
        x->Rename(name, 1, 1);
        if (!StoreObjectInRecord(&endpoint, name, x)) return Fail("store");
    }
    endpoint.Close();
    if (!endpoint.DeleteObjects("S???[13579]")) return Fail("delete");
    return WriteStatistics(endpoint, folder + "/packable.txt") ? 0 : Fail("statistics");
}
