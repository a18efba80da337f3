// The workfile statistics view.
#include "output/table/workbook_stats_table.h"

#include <cstdio>
#include <ctime>

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "output/output_front_end_access.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/restructure/workbook_statistics_access.h"

namespace {

// One width for each of the five columns MakeStatisticsTable creates, in tenths of a character;
// its loop reads them by column number, so the two counts must agree.
constexpr int kColumnWidths[] = {30, 120, 150, 150, 100};
constexpr double kCountSpec = 5;
constexpr uint32_t kRightAligned = 2;
// The types listed first, in this order; the others follow by code.
constexpr int kLeadingTypes[] = {kTypeSeries, kTypeAlpha, kTypeCoef, kTypeVector, kTypeMatrix, kTypeSym, kTypeScalar};

const char* FrequencyWord(int frequency) {
    switch (frequency) {
    case kFrequencyAnnual: return "Annual";
    case kFrequencyQuarterly: return "Quarterly";
    case kFrequencyMonthly: return "Monthly";
    case kFrequencyWeekly: return "Weekly";
    case kFrequencyDaily5: return "Daily5";
    case kFrequencyDaily7: return "Daily7";
    case kFrequencyUndated: return "Undated";
    case kFrequencySemiannual: return "Semiannual";
    default: return "";
    }
}

// Up to twelve significant digits without trailing zeros: 2500000 prints in full, while 1e12,
// which has thirteen digits, comes out as 1e+12.
std::string G12(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", x);
    return buffer;
}

bool IsLeadingType(int code) {
    for (int leading : kLeadingTypes)
        if (leading == code) return true;
    return false;
}

// The structure lines of a page: its kind, and with identifiers the index
// names and the panel's dimensions.
std::vector<std::string> StructureLines(workfile* page) {
    const WFStructure& s = *page->structure;
    std::vector<std::string> lines;
    if (s.hasIds && s.ids) {
        const int f = DateUnitToFrequency(s.calendar.unit);
        const bool panel = s.ids->dimCount > 1;
        std::string kind;
        // An annual panel gives "Panel - Annual", a single date index on monthly data "Monthly
        // (irregular)", and a single index that isn't dated just the frequency word.
        if (panel) kind = std::string("Panel - ") + (f == kFrequencyUndated ? (s.datedById ? "Integer dates" : "Undated")
                                                                            : FrequencyWord(f));
        else if (!s.datedById) kind = FrequencyWord(f);
        else kind = f == kFrequencyUndated ? "Integer date irregular" : std::string(FrequencyWord(f)) + " (irregular)";
        lines.push_back("Workfile structure: " + kind);
        std::string names = s.ids->dimCount == 1 ? "Index: " : "Indices: ";
        std::string sizes = "Panel dimension: ";
        // Dimensions are listed from last to first in both texts. Each adds a trailing " x ", and
        // the cut of two characters below removes the last "x ", so names a and b give "Indices: b
        // x a" and a blank.
        for (int d = s.ids->dimCount - 1; d >= 0; --d) {
            names += s.ids->names[d] + " x ";
            // Category counts are read only below kMaxIdentifierDimensions; a dimension past that
            // shows 0.
            sizes += std::to_string(d < kMaxIdentifierDimensions ? s.ids->categoryCount[d] : 0) + " x ";
        }
        lines.push_back(names.substr(0, names.size() - 2));
        lines.push_back(sizes.substr(0, sizes.size() - 2));
        return lines;
    }
    const int f = page->GetFrequency();
    std::string kind = f == kFrequencyUndated ? (s.IsUnstructured() ? "Unstructured/Undated" : "Integer dates")
                                              : FrequencyWord(f);
    lines.push_back("Workfile structure: " + kind);
    return lines;
}

// The data points an object carries: a series one per observation, an
// alphanumeric series its characters, matrices their elements, a scalar 1.
double DataPoints(nobject* member, int typeCode, long long observations) {
    switch (typeCode) {
    case kTypeSeries: return static_cast<double>(observations);
    case kTypeAlpha: {
        auto* texts = dynamic_cast<seriesAlpha*>(member);
        // Width counts the characters of one observation: 100 observations at width 8 give 800.
        // AppendPageStatistics moves this figure into a cell comment.
        return static_cast<double>(observations) * (texts ? texts->Width() : 0);
    }
    case kTypeCoef:
    case kTypeVector:
    case kTypeMatrix:
    case kTypeSym: {
        auto* matrix = dynamic_cast<nvMatrix*>(member);
        return matrix ? matrix->GetLength() : 0;
    }
    case kTypeScalar: return 1;
    default: return 0;
    }
}

// The view shown in the workfile's window, which takes the table; without
// a window kit the table goes back to the caller.
viewObject* MakeView(workbook* book) {
    WorkBookStatsTable* table = MakeStatisticsTable(book);
    const OutputFrontEndAccess& windows = GetOutputFrontEndAccess();
    // Null comes back both when no table was made and when the window has taken it, so the caller
    // must not read it as failure alone.
    if (!table || !windows.ShowObjectView) return table;
    windows.ShowObjectView(book, table);
    return nullptr;
}

}  // namespace

void AppendPageStatistics(WorkBookStatsTable& table, int& row, workfile* page,
                          const std::vector<std::string>& typeNames) {
    if (!page || !page->objects || !page->structure) return;
    // The name shares its row with the first structure line, because row advances only as the
    // lines in column 1 are written.
    table.SetTextChars(0, row, ("Page: " + std::string(page->GetNameChars())).c_str());
    for (const std::string& line : StructureLines(page)) table.SetTextChars(1, row++, line.c_str());
    table.SetTextChars(1, row++,
                       ("Range: " + page->structure->GetRangeText() + "   --   " + std::to_string(page->obsCount) +
                        " obs")
                           .c_str());
    // Both vectors are indexed by type code, as typeNames is.
    const size_t types = typeNames.size();
    std::vector<long long> counts(types, 0);
    std::vector<double> points(types, 0);
    for (int index = 0; index < page->objects->Count(); ++index) {
        object* member = page->objects->At(index);
        // The cast to nobject below relies on the IsNamedObject test.
        if (!member->IsNamedObject() || !member->GetStateByte()) continue;
        auto* named = static_cast<nobject*>(member);
        // The hidden shared objects ("&&Const") are the page's own, not the user's.
        if (named->GetNameChars()[0] == '&') continue;
        const int code = named->GetTypeCode();
        // Codes without a name in typeNames have no slot in the vectors and are left out of the
        // counts.
        if (code < 0 || static_cast<size_t>(code) >= types) continue;
        ++counts[static_cast<size_t>(code)];
        points[static_cast<size_t>(code)] += DataPoints(named, code, page->obsCount);
    }
    table.SetTextCharsAndFlags(1, row, "Object", 16);
    table.SetTextCharsAndFlags(2, row, "Count", 18);
    table.SetTextCharsAndFlags(3, row, "Data Points", 18);
    table.SetRowHeight(row, static_cast<int>(table.GetRowHeight(row) * 1.2));
    ++row;
    std::vector<int> order(std::begin(kLeadingTypes), std::end(kLeadingTypes));
    for (int code = 0; code < static_cast<int>(types); ++code)
        if (!IsLeadingType(code)) order.push_back(code);
    long long totalCount = 0;
    double totalPoints = 0;
    int lastTypeRow = -1;
    for (int code : order) {
        const size_t c = static_cast<size_t>(code);
        // Types without objects get no row. The bound also covers a leading type whose code lies
        // past the end of typeNames.
        if (c >= types || counts[c] == 0) continue;
        table.SetTextChars(1, row, LowerAscii(typeNames[c]).c_str());
        table.SetNumberSpecAndFlags(2, row, static_cast<double>(counts[c]), kCountSpec, kRightAligned);
        totalCount += counts[c];
        // Other types show a count only, and add nothing to the total of data points.
        if (IsLeadingType(code)) {
            // For three alphanumeric series of widths 8, 10 and 12 over 100 observations, points
            // holds 3000 characters, which go into the comment, while the cell and the total take
            // 3 x 100 = 300.
            double shown = points[c];
            if (code == kTypeAlpha) {
                // The characters are the comment; the points are the
                // observations of every alphanumeric series.
                shown = static_cast<double>(counts[c]) * page->obsCount;
                table.SetCellComment(3, row, (G12(points[c]) + " characters").c_str());
            }
            table.SetNumberSpecAndFlags(3, row, shown, kCountSpec, kRightAligned);
            totalPoints += shown;
        }
        lastTypeRow = row++;
    }
    // lastTypeRow stays -1 when the page has no objects to count, and then there is no row to
    // mark. This call takes the row first, unlike the cell calls above, which take the column
    // first.
    if (lastTypeRow >= 0) table.AddCellFlags(lastTypeRow, 1, 3, 16);
    table.SetTextChars(1, row, "Total");
    table.SetTextCharsAndFlags(2, row, std::to_string(totalCount).c_str(), kRightAligned);
    table.SetTextCharsAndFlags(3, row, G12(totalPoints).c_str(), kRightAligned);
    row += 2;
}

WorkBookStatsTable* MakeStatisticsTable(workbook* book) {
    if (ErrorPending() || !book) return nullptr;
    std::vector<std::string> typeNames;
    // The position in typeNames equals the type code, which AppendPageStatistics relies on. The
    // list ends at the first code named UNDEFINED; the limit of 1000 stops the loop if none is.
    for (int code = 0;; ++code) {
        std::string name = TypeNameOfCode(code).c_str();
        if (name == "UNDEFINED" || code > 1000) break;
        typeNames.push_back(name);
    }
    // Rows are reserved for the worst case. A page needs at most three structure lines, the range,
    // the header, one row a type, the total and an empty row, which is types + 7 and fits in types
    // + 10; the last 5 are for the head.
    const int rows = book->PageCount() * (static_cast<int>(typeNames.size()) + 10) + 5;
    auto* table = new WorkBookStatsTable(5, rows);
    for (int column = 0; column < 5; ++column) table->SetColumnWidth(column, kColumnWidths[column]);
    table->SetTextChars(0, 0, "Workfile Statistics");
    table->SetTextChars(0, 1, FormatDateTimeHeader(std::time(nullptr)).c_str());
    table->SetTextChars(0, 2, ("Name: " + std::string(book->GetWorkfileName())).c_str());
    table->SetTextChars(0, 3, ("Number of pages: " + std::to_string(book->PageCount())).c_str());
    int row = 5;
    for (int index = 0; index < book->PageCount() && !ErrorPending(); ++index)
        AppendPageStatistics(*table, row, book->PageAt(index), typeNames);
    // Rows reserved above but not filled are hidden.
    table->HideRowsFrom(row);
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    return table;
}

void RegisterWorkbookStatisticsView() {
    WorkbookStatisticsAccess access;
    access.MakeStatisticsTable = MakeView;
    // This entry returns the table without showing it, whereas MakeView offers it to a window
    // first.
    access.BuildStatisticsTable = [](workbook* book) -> viewObject* { return MakeStatisticsTable(book); };
    RegisterWorkbookStatistics(access);
}
