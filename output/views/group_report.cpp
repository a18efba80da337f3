// The group's formatted table view: layout of rows and column groups,
// period values with transformations and frequency conversions, automatic
// number formats and column widths.
#include "output/views/group_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/lists/group_report_spec.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/series_reference.h"
#include "output/table/table_measure_access.h"
#include "output/views/table_dialog_records.h"

namespace {

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kLabelMargin = 10;

// 0 marks a page frequency the report can't lay out, such as weekly or undated; LayOut turns it
// into an error.
int PagePeriodsPerYear(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return 1;
        case kFrequencySemiannual: return 2;
        case kFrequencyQuarterly: return 4;
        case kFrequencyMonthly: return 12;
        default: return 0;
    }
}

// The periods a year of a column group's frequency code; 0 for none.
int GroupPeriodsPerYear(int code, int pagePerYear) {
    // A monthly group on a quarterly page gives 4. Two groups can end up equal this way, and
    // LayOut then drops the second.
    int perYear = 0;
    switch (code) {
        case kReportNativeFrequency: perYear = pagePerYear; break;
        case kReportNoFrequency: return 0;
        case kFrequencyAnnual: perYear = 1; break;
        case kFrequencyQuarterly: perYear = 4; break;
        case kFrequencyMonthly: perYear = 12; break;
        case kFrequencySemiannual: perYear = 2; break;
        default: return 0;
    }
    // A higher frequency than the page's is shown at the page's.
    return perYear > pagePerYear ? pagePerYear : perYear;
}

// Decides which of two ways ReportPeriodValue takes: transform each observation and then combine,
// or combine first. A level has nothing to transform, so it goes the first way under any
// conversion, which is why the averaging there also covers kReportAverageThenTransform.
bool TransformsFirst(int transform, int conversion) {
    return transform == kReportLevel || conversion == kReportTransformThenAverage ||
           conversion == kReportFirstPeriod || conversion == kReportLastPeriod;
}

// Repeated squaring: for p = 5, binary 101, the result takes x and x to the 4th. p = 0 gives 1. p
// must not be negative, because the cast would turn it into a huge exponent.
double Power(double x, int p) {
    double result = 1, square = x;
    for (unsigned n = static_cast<unsigned>(p); n; n >>= 1) {
        if (n & 1) result *= square;
        square *= square;
    }
    return result;
}

// earlier is the value one lag back. A level doesn't need it, so it is returned before earlier is
// tested and a first observation still shows. A zero base gives NA instead of a division. As an
// annual rate, 102 after 100 with power 4 gives 100 * (1.02^4 - 1), about 8.24.
double Transform(int transform, double x, double earlier, int power) {
    if (IsNA(x)) return NA;
    if (transform == kReportLevel) return x;
    if (IsNA(earlier)) return NA;
    switch (transform) {
        case kReportDifference:
        case kReportYearDifference: return x - earlier;
        case kReportPercentChange:
        case kReportYearPercentChange: return earlier == 0 ? NA : 100 * (x / earlier - 1);
        case kReportAnnualRate: return earlier == 0 ? NA : 100 * (Power(x / earlier, power) - 1);
        default: return x;
    }
}

// The effective flags: "table default" parts take the table's.
int EffectiveFlags(int own, int table) {
    // The low byte is the transformation and the next byte the conversion, and each falls back to
    // the table's on its own. A row with its own transformation but conversion 0 keeps the first
    // and takes the table's second. Higher bits are dropped.
    int transform = own & 0xFF, conversion = own & 0xFF00;
    if (transform == kReportTableDefault || transform == 0) transform = table & 0xFF;
    if (conversion == kReportConversionDefault || conversion == 0) conversion = table & 0xFF00;
    return transform | conversion;
}

const char* TransformSuffix(int transform) {
    switch (transform) {
        case kReportPercentChange: return " (% ch.)";
        case kReportYearPercentChange: return " (year % ch.)";
        case kReportAnnualRate: return " (% ch. a.r.)";
        case kReportDifference: return " (dif)";
        case kReportYearDifference: return " (year dif)";
        default: return "";
    }
}

}  // namespace

// first and span give the column's observations and last the end of the sample. perYear is the
// page's periods a year, used as the lag of year-on-year changes; power is the column's, used as
// the exponent of annual rates. With included given, an observation outside the sample counts as
// missing, on the earlier side of a change too. NA means nothing usable was found or the change
// has no base.
double ReportPeriodValue(series& shown, int shift, int first, int span, int last, int perYear, int power, int flags,
                         const unsigned char* included) {
    const int transform = flags & 0xFF, conversion = flags & 0xFF00;
    const int count = shown.Count();
    auto native = [&](int k) -> double {
        if (k < 0 || k >= count || (included && !included[k])) return NA;
        // The sample is tested at the column's own observation k, but the value is read shift
        // observations away, so both positions are bounds-checked.
        const int at = k + shift;
        if (at < 0 || at >= count) return NA;
        return shown.Value(at);
    };
    const bool yearly = transform == kReportYearDifference || transform == kReportYearPercentChange;
    // On a monthly page a quarterly column has span 3: a plain change looks back 3 observations, a
    // yearly one 12.
    const int lag = yearly ? perYear : span;
    // A period that runs past the end of the sample is cut there: span 3 from 12 with last 13 uses
    // 12 and 13 only.
    int runFirst = first, runLast = std::min(first + span - 1, last);
    if (runLast < runFirst) return NA;
    if (conversion == kReportFirstPeriod) runLast = runFirst;
    if (conversion == kReportLastPeriod) runFirst = runLast;
    if (TransformsFirst(transform, conversion)) {
        double sum = 0;
        int used = 0;
        for (int k = runFirst; k <= runLast; ++k) {
            const double v = Transform(transform, native(k), native(k - lag), power);
            if (IsNA(v)) continue;
            sum += v;
            ++used;
        }
        if (used == 0) return NA;
        // The level of 10, 12 and NA is 11 under an averaging conversion and 22 under a summing
        // one.
        const bool average = conversion == kReportTransformThenAverage || conversion == kReportAverageThenTransform;
        return average && used > 1 ? sum / used : sum;
    }
    // Aggregate the period and the period a lag earlier, then transform.
    auto aggregate = [&](int from, int to) -> double {
        double sum = 0;
        int used = 0;
        for (int k = from; k <= to; ++k) {
            const double v = native(k);
            if (IsNA(v)) continue;
            sum += v;
            ++used;
        }
        if (used == 0) return NA;
        return conversion == kReportSumThenTransform ? sum : sum / used;
    };
    // The earlier run is moved by the lag at both ends, so a period cut short is compared with an
    // equally short one: 12 to 13 against 9 to 10 for a lag of 3.
    return Transform(transform, aggregate(runFirst, runLast), aggregate(runFirst - lag, runLast - lag), power);
}

// f and e are the largest and smallest powers of ten among the values. A result of 0 or more is a
// count of decimals; MeasureColumns gives a negative one 2 minus the format in characters.
int ReportAutomaticFormat(const std::vector<double>& values) {
    int f = -1000, e = 1000;
    bool any = false, allWhole = true;
    for (double v : values) {
        if (IsNA(v)) continue;
        any = true;
        if (v != std::floor(v)) allWhole = false;
        const double a = std::fabs(v);
        // Values this close to 0 don't sway f and e (log10 of 0 isn't even finite), though they
        // still count in the whole-number test.
        if (a > 1e-10) {
            const int exponent = static_cast<int>(std::floor(std::log10(a)));
            f = std::max(f, exponent);
            e = std::min(e, exponent);
        }
    }
    if (!any) return -5;
    if (f == -1000) return 0;  // every value is 0
    // Figures from 1e8 up, or tiny ones below 1e-4, take -7, even when all are whole.
    if (f > 7 || e < -4) return -7;
    // Whole numbers need no decimals. With fractions, a spread of more than five powers of ten,
    // such as 12345.5 beside 0.05, takes -7.
    if (f - e > 5 || allWhole) return allWhole ? 0 : -7;
    if (f > 1) return f < 4 ? 1 : 0;
    // Enough decimals to reach the leading digit of the smallest value, and at least three
    // significant digits for the largest: 12.5 and 0.04 give f = 1, e = -2 and max(2, 1) = 2
    // decimals.
    return std::max(-e, 2 - f);
}

namespace {

// A font in the packed layout of the settings record: height, width,
// escapement, orientation and weight as 16-bit values, the eight attribute
// bytes, the 32-byte face name.
ReportFont PackFont(const LogFont& font) {
    ReportFont packed{};
    size_t at = 0;
    for (int value : {font.height, font.width, font.escapement, font.orientation, font.weight}) {
        // The low byte goes first whatever the machine's order, and UnpackFont reads it the same
        // way. A height of -13 becomes FFF3 and is stored as F3 FF.
        const auto bits = static_cast<uint16_t>(value);
        packed[at++] = static_cast<unsigned char>(bits & 0xFF);
        packed[at++] = static_cast<unsigned char>(bits >> 8);
    }
    for (uint8_t b : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                      font.clipPrecision, font.quality, font.pitchAndFamily})
        packed[at++] = b;
    std::memcpy(packed.data() + at, font.faceName, sizeof font.faceName);
    packed[kReportFontBytes - 1] = 0;
    return packed;
}

// False for a zero height: the settings name no font of their own.
bool UnpackFont(const ReportFont& packed, LogFont* font) {
    size_t at = 0;
    int values[5];
    for (int& value : values) {
        value = static_cast<int16_t>(packed[at] | (packed[at + 1] << 8));
        at += 2;
    }
    if (values[0] == 0) return false;
    font->height = values[0];
    font->width = values[1];
    font->escapement = values[2];
    font->orientation = values[3];
    font->weight = values[4];
    for (uint8_t* field : {&font->italic, &font->underline, &font->strikeOut, &font->charSet, &font->outPrecision,
                           &font->clipPrecision, &font->quality, &font->pitchAndFamily})
        *field = packed[at++];
    std::memcpy(font->faceName, packed.data() + at, sizeof font->faceName);
    font->faceName[sizeof font->faceName - 1] = 0;
    return true;
}

}  // namespace

// Starts as a grid of one cell; Rebuild lays it out to its real size. A failure shows only as a
// pending error, which MakeGroupReport tests.
GroupReport::GroupReport(series_list* shown, viewObject* page)
    : SpreadSheet(1, 1, shown, false, page), group_(shown) {
    kind_ = kTableKindGroupReport;
    SetGridLines(0);
    Rebuild();
}

void GroupReport::SetTitle(const vstring& title) {
    Table::SetTitle(title);
    // Kept in the group's record as well, since Rebuild takes the title from there and would
    // otherwise put the old one back.
    if (group_) group_->GetReportSpecOrDefault().title = std::string(title.c_str());
}

void GroupReport::ApplyFont(const LogFont& font) {
    if (!group_) return;
    SetTableFont(font);
    group_->GetReportSpecOrDefault().font = PackFont(font);
    MeasureColumns();
}

void GroupReport::Print(const char* printerText, int flags) {
    // Printed labels may be set in bold: the label column is measured for
    // that while the table prints, then takes its screen width again.
    const int shown = GetColumnWidth(0);
    LogFont bold = GetTableFont();
    bold.weight = 700;
    Table::SetColumnWidth(0, std::max(shown, LabelColumnWidth(bold)));
    Table::Print(printerText, flags);
    Table::SetColumnWidth(0, shown);
}

int GroupReport::Rebuild() {
    if (ErrorPending() || !group_) return 0;
    LogFont font;
    // The order matters: the font has to be set before MeasureColumns measures labels with it, and
    // LayOut has to fill the rows, blocks and values that MeasureColumns reads.
    if (UnpackFont(group_->GetReportSpecOrDefault().font, &font)) SetTableFont(font);
    if (!LayOut()) return 0;
    MeasureColumns();
    const GroupReportSpec& spec = group_->GetReportSpecOrDefault();
    Table::SetTitle(vstring(spec.title ? spec.title->c_str() : ""));
    return ErrorPending() ? 0 : 1;
}

// Works out the column blocks, the rows and the figures that GetCell later only looks up. Anything
// that changes the series, the sample or the record needs a new Rebuild to show.
bool GroupReport::LayOut() {
    const vsample range = CurrentPageRange();
    pagePerYear_ = PagePeriodsPerYear(range.frequency);
    if (pagePerYear_ == 0) {
        SetError(kErrorReportFrequency);
        return false;
    }
    GroupReportSpec& spec = group_->GetReportSpecOrDefault();
    const int count = CurrentPageObservationCount();
    const ObservationSample* current = CurrentPageSample();
    included_.assign(static_cast<size_t>(count), 1);
    if (current)
        for (int k = 0; k < count; ++k) included_[static_cast<size_t>(k)] = current->IsIncluded(k) ? 1 : 0;
    firstObs_ = current ? current->FirstIncluded() : 0;
    lastObs_ = current ? current->LastIncluded() : count - 1;
    rows_.clear();
    blocks_.clear();
    blockYears_.clear();
    values_.clear();
    // Year and period of an observation, and the observation of a year's
    // first period.
    auto yearOf = [&range](int obs) {
        int parts[3] = {0, 1, 1};
        range.ObsToDateParts(obs, parts);
        return parts[0];
    };
    int parts0[3] = {0, 1, 1};
    range.ObsToDateParts(0, parts0);
    const int year0 = parts0[0], period0 = pagePerYear_ == 1 ? 1 : parts0[1];
    // The page may begin within a year. On a monthly page from March 2001, period0 is 3, so 2001
    // starts at -2 and 2002 at 10. Negative positions read as missing in ReportPeriodValue.
    auto yearStart = [&](int year) { return (year - year0) * pagePerYear_ - (period0 - 1); };
    if (count == 0 || firstObs_ < 0 || lastObs_ < firstObs_) return true;
    firstYear_ = yearOf(firstObs_);
    const int lastYear = yearOf(lastObs_);

    int perYear[2] = {GroupPeriodsPerYear(spec.firstFrequency, pagePerYear_),
                      GroupPeriodsPerYear(spec.secondFrequency, pagePerYear_)};
    if (perYear[1] == perYear[0]) perYear[1] = 0;
    const bool sampleMode = spec.sampleMode == 1 || spec.sampleMode == 2;
    const int yearsPerRow = spec.yearsPerRow < 2 ? 1 : spec.yearsPerRow;

    // The columns of one block of years.
    auto blockColumns = [&](int fromYear, int toYear) {
        // Entries whose kind isn't set to 1 are the label column, gaps and spacers; GetCell shows
        // no figure in them.
        std::vector<ColumnEntry> columns(1);  // the label column
        for (int g = 0; g < 2; ++g) {
            if (perYear[g] == 0) continue;
            if (g == 1 && columns.size() > 1) columns.emplace_back();  // the gap before the second group
            const int span = pagePerYear_ / perYear[g];
            auto period = [&](int start, int year, int q) {
                ColumnEntry column;
                column.kind = 1;
                column.group = g;
                column.first = start;
                column.span = span;
                column.perYear = perYear[g];
                column.year = year;
                column.period = q;
                // Marks where a year's heading stands and which columns MeasureColumns leaves
                // without the gap. Annual columns have it set, as their period is 1.
                column.firstOfYear = q == 1;
                columns.push_back(column);
            };
            if (sampleMode && perYear[g] != 1) {
                // The first or last N display periods of the sample.
                std::vector<std::pair<int, int>> starts;
                for (int obs = firstObs_; obs <= lastObs_; ++obs) {
                    const int year = yearOf(obs);
                    // With span 3, an observation 7 places into its year gives 7 / 3 + 1 = 3, and
                    // the period starts 6 places in.
                    const int q = (obs - yearStart(year)) / span + 1;
                    const int start = yearStart(year) + (q - 1) * span;
                    // Observations come in order, so a comparison with the last entry is enough to
                    // keep each period once. Year and period are packed into one number, 2003 and
                    // 4 as 200304, and split again below.
                    if (starts.empty() || starts.back().first != start) starts.emplace_back(start, year * 100 + q);
                }
                const int n = std::max(1, spec.observations);
                // Mode 1 keeps the last N periods and mode 2 the first: with 10 periods and N = 4
                // these are 6 to 9 and 0 to 3. With fewer periods than N all are shown.
                const size_t from = spec.sampleMode == 1 && starts.size() > static_cast<size_t>(n) ? starts.size() - n : 0;
                const size_t to = spec.sampleMode == 2 ? std::min(starts.size(), static_cast<size_t>(n)) : starts.size();
                for (size_t i = from; i < to; ++i) period(starts[i].first, starts[i].second / 100, starts[i].second % 100);
                continue;
            }
            for (int year = fromYear; year <= toYear; ++year) {
                if (perYear[g] == 1) {
                    period(yearStart(year), year, 1);
                    continue;
                }
                for (int q = 1; q <= perYear[g]; ++q) period(yearStart(year) + (q - 1) * span, year, q);
                if (year < toYear) columns.emplace_back();  // the spacer after a year
            }
        }
        return columns;
    };
    if (sampleMode) {
        blocks_.push_back(blockColumns(firstYear_, lastYear));
        blockYears_.emplace_back(firstYear_, lastYear);
    } else {
        // 2001 to 2005 at two years a row gives blocks of 2001-2002, 2003-2004 and 2005 alone.
        for (int year = firstYear_; year <= lastYear; year += yearsPerRow) {
            const int to = std::min(year + yearsPerRow - 1, lastYear);
            blocks_.push_back(blockColumns(year, to));
            blockYears_.emplace_back(year, to);
        }
    }

    // The rows: each block repeats the member rows.
    const bool headed = blocks_.size() > 1;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        // Row kinds: 1 is a block's year headings, 2 a member's heading, 3 a row of figures, 0 an
        // empty row between blocks.
        if (headed) rows_.push_back(RowEntry{1, -1, 0, 0, 0, static_cast<int>(b)});
        for (int i = 0; i < group_->Count(); ++i) {
            const GroupMemberRowSpec* member = group_->GetMemberRowSpec(i);
            if (!member) return false;
            if (member->heading) rows_.push_back(RowEntry{2, i, 0, 0, 0, static_cast<int>(b)});
            for (int which = 0; which < 2; ++which) {
                const int flags = EffectiveFlags(which == 0 ? member->firstRowFlags : member->secondRowFlags,
                                                 which == 0 ? spec.firstRowFlags : spec.secondRowFlags);
                if ((flags & 0xFF) == kReportNoRow) continue;
                int format = which == 0 ? member->firstRowFormat : member->secondRowFormat;
                if (format == kReportFormatOfTable) format = which == 0 ? spec.firstRowFormat : spec.secondRowFormat;
                rows_.push_back(RowEntry{3, i, which, flags, format, static_cast<int>(b)});
            }
        }
        if (headed && b + 1 < blocks_.size()) rows_.push_back(RowEntry{0, -1, 0, 0, 0, static_cast<int>(b)});
    }
    size_t width = 1;
    for (const auto& block : blocks_) width = std::max(width, block.size());
    // One row more than rows_ for the period headings, so grid row r belongs to rows_[r - 1].
    SpreadSheet::SetDimensions(static_cast<int>(width), static_cast<int>(rows_.size()) + 1, 120);
    for (int r = 0; r < GetRowCount(); ++r) SetRowStyle(r, 0);

    // The figures, and each row's automatic format over them.
    values_.assign(rows_.size(), std::vector<double>(width, NA));
    for (size_t r = 0; r < rows_.size(); ++r) {
        RowEntry& row = rows_[r];
        if (row.kind != 3) continue;
        series* shown = group_->GetMemberSeries(row.member);
        const int shift = group_->Entry(row.member).shift;
        std::vector<double> shownValues;
        const auto& columns = blocks_[static_cast<size_t>(row.block)];
        for (size_t c = 1; c < columns.size(); ++c) {
            const ColumnEntry& column = columns[c];
            if (column.kind != 1 || !shown || shown->IsTextValued()) continue;
            const double v = ReportPeriodValue(*shown, shift, column.first, column.span, lastObs_, pagePerYear_,
                                               column.perYear, row.flags, included_.data());
            values_[r][c] = v;
            shownValues.push_back(v);
        }
        // A format outside -15 to 12 is replaced by an automatic one. It is chosen for each row of
        // each block, so one member may show different decimals in two blocks.
        if (row.format < -15 || row.format > 12) row.format = ReportAutomaticFormat(shownValues);
    }
    return true;
}

void GroupReport::MeasureColumns() {
    const GroupReportSpec& spec = group_->GetReportSpecOrDefault();
    const bool sampleMode = spec.sampleMode == 1 || spec.sampleMode == 2;
    const int minimum = sampleMode ? 6 : 5;
    // The widest row's need in characters, and whether that row is negative.
    int widest = 4;
    bool widestNegative = false;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const RowEntry& row = rows_[r];
        if (row.kind != 3) continue;
        bool negative = false;
        double largest = 0;
        for (double v : values_[r])
            if (!IsNA(v)) {
                negative = negative || v < 0;
                largest = std::max(largest, std::fabs(v));
            }
        int need;
        if (row.format < 0) {
            need = 2 - row.format;
        } else {
            const int integerDigits = largest >= 1 ? static_cast<int>(std::floor(std::log10(largest))) + 1 : 1;
            // -1234.5 with one decimal needs 1 for the sign, 4 digits, 1 decimal and 2 more, 8 in
            // all.
            need = (negative ? 1 : 0) + integerDigits + row.format + 2;
        }
        if (need > widest) {
            widest = need;
            widestNegative = negative;
        }
    }
    int gap = widestNegative ? 20 : 30;
    // Raising the columns to the minimum width already adds space, so the gap gives up as much:
    // widest 4 under a minimum of 5 cuts 30 to 20.
    if (widest < minimum) gap -= 10 * (minimum - widest);
    if (gap < 0) gap = 0;
    const int firstWidth = std::max(widest, minimum) * 10;
    // The first block has the most columns, since only the last can be short of years, so its
    // layout sets the widths for all.
    const auto& columns = blocks_.empty() ? std::vector<ColumnEntry>(1) : blocks_.front();
    for (int c = 1; c < GetColumnCount(); ++c) {
        const ColumnEntry* column = c < static_cast<int>(columns.size()) ? &columns[static_cast<size_t>(c)] : nullptr;
        int width = gap + 20;
        if (column && column->kind == 1) width = column->firstOfYear ? firstWidth : firstWidth + gap;
        Table::SetColumnWidth(c, width);
    }
    Table::SetColumnWidth(0, LabelColumnWidth(GetTableFont()));
}

int GroupReport::LabelColumnWidth(const LogFont& font) {
    // The longest label in the font, taken up to whole characters of the
    // table's font.
    int lineHeight = 0, charWidth = 0;
    TableMeasureFontAtScale(GetTableFont(), 1.0, &lineHeight, &charWidth);
    if (charWidth <= 0) charWidth = 1;
    int longest = 0;
    for (const RowEntry& row : rows_) {
        const std::string label = RowLabel(row);
        const int pixels = TableTextWidth(font, label.c_str(), static_cast<int>(label.size()));
        // Rounded up: 53 pixels at 8 a character is (53 + 7) / 8 = 7 characters, which as the
        // longest label makes a column of 7 * 10 + 20 = 90.
        longest = std::max(longest, (pixels + charWidth - 1) / charWidth);
    }
    return longest * 10 + kLabelMargin + 10;
}

std::string GroupReport::RowLabel(const RowEntry& row) {
    if (row.kind != 2 && row.kind != 3) return std::string();
    const GroupMemberRowSpec* member = group_->GetMemberRowSpec(row.member);
    if (!member) return std::string();
    if (row.kind == 2) return member->heading ? *member->heading : std::string();
    // A label of the row's own is used as it is, without a suffix. A second row without one shows
    // just the indented suffix, since the member's name is left to the first row.
    const ReportText& own = row.which == 0 ? member->firstRowLabel : member->secondRowLabel;
    if (own) return *own;
    const char* suffix = TransformSuffix(row.flags & 0xFF);
    if (row.which == 1) return std::string("   ") + suffix;
    const GroupReportSpec& spec = group_->GetReportSpecOrDefault();
    const int shift = group_->Entry(row.member).shift;
    std::string name;
    if (spec.displayNamesAsLabels) name = group_->GetMemberDisplayName(row.member).c_str();
    else name = group_->GetMemberName(row.member).c_str();
    // A display name gets its shift appended once: GDP at shift -1 becomes GDP(-1), while a name
    // that already has a bracket is left alone.
    if (shift != 0 && spec.displayNamesAsLabels && name.find('(') == std::string::npos)
        name += "(" + std::to_string(shift) + ")";
    return name + suffix;
}

const GroupReport::ColumnEntry* GroupReport::ColumnOf(int block, int column) const {
    if (block < 0 || block >= static_cast<int>(blocks_.size())) return nullptr;
    const auto& columns = blocks_[static_cast<size_t>(block)];
    if (column < 0 || column >= static_cast<int>(columns.size())) return nullptr;
    return &columns[static_cast<size_t>(column)];
}

// The result points to one of two cells kept in this object and refilled by later calls, so it is
// good only until the next call and the caller must not delete it.
cell* GroupReport::GetCell(int column, int row) {
    if (!group_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    strRefCell& text = text_;
    text.InitRecord();
    text.SetFlags(kCellFixed | kCellJustifyRight);
    text.SetText(vstring());
    const bool headed = blocks_.size() > 1;
    char buffer[32] = "";
    if (row == 0) {
        // Period headings; the years themselves head each block when there
        // are several, otherwise they stand over the annual columns.
        const ColumnEntry* entry = ColumnOf(0, column);
        if (!entry || entry->kind != 1) return &text;
        const GroupReportSpec& spec = group_->GetReportSpecOrDefault();
        const bool sampleMode = spec.sampleMode == 1 || spec.sampleMode == 2;
        if (sampleMode) {
            if (entry->perYear == 1) std::snprintf(buffer, sizeof buffer, "%d", entry->year);
            else std::snprintf(buffer, sizeof buffer, "%d:%d", entry->year, entry->period);
        } else if (entry->perYear == 1 && headed) {
            // Over several blocks the years head each block; row 0 holds
            // one "Year", preceded by blanks to centre it over the annual
            // columns of a block, running on from the first of them.
            const auto& columns = blocks_.front();
            int first = -1, width = 0;
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                const ColumnEntry& other = columns[static_cast<size_t>(c)];
                if (other.kind != 1 || other.group != entry->group) continue;
                if (first < 0) first = c;
                width += GetColumnWidth(c);
            }
            if (column != first) return &text;
            // Two annual columns 50 wide make 10 characters; less the 4 of the word, halved, that
            // is 3 blanks.
            const int blanks = std::max(0, (width / 10 - 4) / 2);
            text.SetFlags(kCellFixed | kCellJustifyLeft);
            text.SetText(vstring((std::string(static_cast<size_t>(blanks), ' ') + "Year").c_str()));
            return &text;
        } else if (entry->perYear == 1) {
            std::snprintf(buffer, sizeof buffer, "%d", entry->year);
        } else if (entry->perYear == 4) {
            std::snprintf(buffer, sizeof buffer, "Q%d", entry->period);
        } else if (entry->perYear == 12) {
            std::snprintf(buffer, sizeof buffer, "%s", kMonthNames[(entry->period - 1) % 12]);
        } else {
            std::snprintf(buffer, sizeof buffer, "P%d", entry->period);
        }
        text.SetText(vstring(buffer));
        return &text;
    }
    const RowEntry& entry = rows_[static_cast<size_t>(row - 1)];
    if (column == 0) {
        // Headings and figure rows leave out the fixed flag, because SetTextChars accepts typing
        // in their label cells.
        text.SetFlags((entry.kind >= 2 ? 0u : static_cast<uint32_t>(kCellFixed)) | kCellJustifyLeft);
        text.SetText(vstring(RowLabel(entry).c_str()));
        return &text;
    }
    if (entry.kind == 1) {
        const ColumnEntry* period = ColumnOf(entry.block, column);
        if (period && period->kind == 1 && period->firstOfYear) {
            std::snprintf(buffer, sizeof buffer, "%d", period->year);
            text.SetText(vstring(buffer));
        }
        return &text;
    }
    if (entry.kind != 3) return &text;
    const ColumnEntry* period = ColumnOf(entry.block, column);
    if (!period || period->kind != 1) return &text;
    const double value = values_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
    if (IsNA(value)) {
        text.SetText(vstring(group_->GetReportSpecOrDefault().missingText.c_str()));
        return &text;
    }
    // A level over a single observation shows a stored value, so the cell isn't marked fixed;
    // SetTextChars applies the same two tests and more before it writes.
    const bool editable = (entry.flags & 0xFF) == kReportLevel && period->span == 1;
    valCell& number = numberView_;
    number.InitRecord();
    number.SetFlags((editable ? 0u : static_cast<uint32_t>(kCellFixed)) | kCellJustifyRight);
    number.SetNumber(value, CellFormatFromDigits(entry.format));
    return &number;
}

void GroupReport::SetTextChars(int column, int row, const char* chars) {
    if (ErrorPending() || !group_ || row < 1 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return;
    const RowEntry entry = rows_[static_cast<size_t>(row - 1)];
    if (column == 0) {
        if (entry.kind == 2) group_->SetMemberHeading(chars, entry.member);
        else if (entry.kind == 3) group_->SetMemberRowLabel(chars, entry.member, entry.which);
        else return;
        MeasureColumns();
        return;
    }
    const ColumnEntry* period = ColumnOf(entry.block, column);
    // Typing is taken only where the cell shows the very observation it stands over: an
    // untransformed level, one observation wide, without shift.
    if (entry.kind != 3 || !period || period->kind != 1 || period->span != 1 ||
        (entry.flags & 0xFF) != kReportLevel || group_->Entry(entry.member).shift != 0)
        return;
    series* shown = group_->GetMemberSeries(entry.member);
    if (!shown || shown->IsTextValued() || shown->IsFormulaSeries()) return;
    // Typed numbers are read as display text: blanks, a "$" and thousands
    // commas are passed over.
    std::string typed;
    // "$1,234.5" becomes 1234.5. A "$" is dropped only before the first kept character.
    for (const char* p = chars; p && *p; ++p)
        if (*p != ' ' && *p != ',' && !(*p == '$' && typed.empty())) typed.push_back(*p);
    if (!IsNumericText(typed.c_str())) return;
    // period points into blocks_, which Rebuild clears, so it must be read before that call.
    shown->SetValue(period->first, std::atof(typed.c_str()));
    shown->MarkModified();
    // Other rows and columns may use the observation in a change or an average, so everything is
    // worked out again.
    Rebuild();
}

int GroupReport::RowDialog(int member) {
    // The test for an empty group has to come before the clamp, whose upper bound would be -1.
    if (ErrorPending() || !group_ || group_->Count() == 0 || !HasDialog("TAB_GRS_ENTRY")) return 0;
    member = std::clamp(member, 0, group_->Count() - 1);
    ReportRowRecord record;
    record.row = group_->GetMemberRowSpec(member);
    if (!record.row || RunDialog("TAB_GRS_ENTRY", record) != kDialogOk) return 0;
    group_->MarkModified();
    Rebuild();
    return 1;
}

int GroupReport::TableDialog() {
    if (ErrorPending() || !group_ || !HasDialog("TAB_GRS_TABLE")) return 0;
    ReportTableRecord record;
    // The dialog gets the address of the group's own settings, so what it stores there is what
    // Rebuild reads.
    record.spec = &group_->GetReportSpecOrDefault();
    if (RunDialog("TAB_GRS_TABLE", record) != kDialogOk) return 0;
    group_->MarkModified();
    Rebuild();
    return 1;
}

GroupReport* MakeGroupReport(series_list* shown) {
    if (ErrorPending() || !shown) return nullptr;
    auto* view = new GroupReport(shown, GetCurrentPage());
    if (ErrorPending()) {
        delete view;
        return nullptr;
    }
    return view;
}
