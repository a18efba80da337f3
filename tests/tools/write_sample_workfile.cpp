// Writes a small two-page workfile for the check of the independent dumper
// (tools/wf1_dump.py), and beside it the listing the dumper must give for
// it, made from what was put into the workfile: each page with its name,
// count and frequency, each object with its type and the record type its
// values call for. The quarterly page also goes beside it as a predecessor
// Macintosh workfile (sample.mac), a seed of the fuzz target.
//
//     write_sample_workfile FILE LISTING
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "workfile/file/predecessor_files.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_sample_workfile FILE LISTING\n");
        return 2;
    }
    StartData();
    StartWorkfile();
    auto* book = static_cast<workbook*>(CreatePage(nullptr, kFrequencyAnnual, "1901", "2000", 1, "YEARS", nullptr));
    // Two runs of one value each compress; a smooth curve does not.
    auto* steps = new series("STEPS", 1, 1, kSeriesStored);
    auto* curve = new series("CURVE", 1, 1, kSeriesStored);
    for (int k = 0; k < 100; ++k) {
        steps->SetValue(k, k < 50 ? 5 : 7);
        curve->SetValue(k, std::sin(0.1 * k + 0.3));
    }
    auto* group = new series_list(30);
    group->AddItems("STEPS CURVE(-1)", false, true, kItemExpressions, false, group);
    group->Rename("G", 1, 1);
    auto* m = new Matrix(3, 2);
    m->Rename("M", 1, 1);
    Scalar* s = Scalar::ConstructValue(2.5);
    s->Rename("S", 1, 1);
    CreatePage(book, kFrequencyQuarterly, "2001Q1", "2002Q4", 1, "QUARTERS", nullptr);
    auto* labels = new seriesAlpha(4, "LABELS", 1, 1);
    labels->SetString(0, "one", 1);
    OptionList options;
    options.Add("C");
    if (!SaveWorkfile(book, argv[1], &options, false)) {
        std::fprintf(stderr, "save failed: error %d\n", ErrorCode());
        return 1;
    }
    // Beside it, the quarterly page as a predecessor Macintosh workfile: a
    // seed of that reader for the fuzz target.
    std::string macPath = argv[1];
    const size_t slash = macPath.rfind('/');
    macPath = (slash == std::string::npos ? std::string() : macPath.substr(0, slash + 1)) + "sample.mac";
    if (!WriteMacWorkfile(book->PageAt(1), macPath)) {
        std::fprintf(stderr, "predecessor save failed: error %d\n", ErrorCode());
        return 1;
    }
    // Objects come in list order (by name), the numeric ones first; a
    // page's own C, RESID and constant series are stored too. Compressed
    // saves store constant and two-valued series as type 60; the
    // coefficient vector of 751 zeros as 12 (matrices never compress); the
    // alpha series of two distinct texts in eight as 74.
    std::ofstream listing(argv[2]);
    listing << "page YEARS obs=100 freq=0 entries=8 version=800551\n"
               "object &&Const type=44 record=60 count=100\n"
               "object C type=43 record=12 count=751\n"
               "object CURVE type=44 record=11 count=100\n"
               "object RESID type=44 record=60 count=100\n"
               "object S type=35 record=32\n"
               "object STEPS type=44 record=60 count=100\n"
               "object G type=38 record=30 members=STEPS CURVE(-1)\n"
               "object M type=41 record=13 count=6\n"
               "page QUARTERS obs=8 freq=1 entries=4 version=800551\n"
               "object &&Const type=44 record=60 count=8\n"
               "object C type=43 record=12 count=751\n"
               "object LABELS type=15 record=74 count=8\n"
               "object RESID type=44 record=60 count=8\n";
    return 0;
}
