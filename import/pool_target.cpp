// The target of a pool transfer: the series of a pool list by pairs of
// cross-section and observation, grouped by cross-section or by date, with
// the identifier and date label columns of a WRITE with dates.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_parse.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "estimation/pool/pool_list.h"
#include "import/foreign_target.h"

namespace {

// A cell is named by column (the series), cross-section and observation. Columns -2 and -1 are the
// label columns, and the observation before the sample's first stands for the header. The file
// sees one run of data rows, one for each pair of cross-section and included observation; the
// mapping methods translate between the two and must agree on the order.
class PoolTarget : public ForeignTarget {
public:
    // The list is held by reference and must outlive the target.
    explicit PoolTarget(PoolList& list) : list_(list) {}

    // The label columns are not counted here; CountForeignCells and PositionOfCell add them.
    int Columns() override { return list_.SeriesCount(); }
    int DataRows(const ForeignFile& file) override {
        // Ten included observations and three cross-sections make 30 data rows.
        return static_cast<int>(Included(file) * list_.CrossSectionCount());
    }

    bool ValidateForeignOptions(ForeignFileOptions& options, bool messages) override {
        if (!ForeignTarget::ValidateForeignOptions(options, messages)) return false;
        const std::vector<std::string> words = ForeignNameWords(options.names);
        // One integer among the words is enough to refuse the list, so X? 3 fails like 3 alone,
        // and an empty list fails as well. The series of a pool must be named.
        bool numeric = words.empty();
        for (const std::string& word : words) numeric = numeric || IsIntegerText(word);
        if (numeric) {
            TellValidation(messages, "Procedure requires a list of ordinary or pool (specified with ?) series");
            return false;
        }
        return true;
    }

    // The label columns of a WRITE with dates sit left of (or above) the
    // data, so the data start one cell further.
    void SetForeignDefaults(ForeignFileOptions& options) override {
        // Only an empty start cell is filled, as this runs more than once in a transfer and a cell
        // typed by the user must stay. Column A or row 1 is left free for names; two label columns
        // by observation move the start to C2, two label rows otherwise to B3.
        if (options.spreadsheet && options.upperLeftCell.empty())
            options.upperLeftCell = !(options.write && options.dates) ? "B2" : options.byObservation ? "C2" : "B3";
        ForeignTarget::SetForeignDefaults(options);
    }

    bool PrepareForeignTargets(ForeignFileOptions& options) override {
        vstring upper;
        // Upper case makes the later comparison with C catch a small c too; quoted parts keep
        // their case.
        upper.AssignUpperOutsideQuotes(options.names.c_str());
        const std::string names = upper.c_str();
        if (PumpMessages()) return false;
        for (const std::string& word : ForeignNameWords(names)) {
            const size_t open = word.find('(');
            if (open != std::string::npos && word.back() == ')') {
                const std::string argument = word.substr(open + 1, word.size() - open - 2);
                // A lag of any size, however many digits, is refused.
                long long lag = 0;
                // X?(-1) yields the argument -1 and is refused, X?(0) passes. An argument that is
                // no integer is not judged here and goes on to SetSeriesText.
                const int read = ReadIntegerText(argument.c_str(), LLONG_MIN, LLONG_MAX, &lag);
                if (read == kIntegerOutOfRange || (read == kIntegerRead && lag != 0)) {
                    const std::string detail = "in file reading or writing for series " + word;
                    SetErrorWithChars(kErrorLagsNotAllowed, "", detail.c_str());
                    return false;
                }
            }
            if (word == "C") {
                SetError(kErrorOverwriteC);
                return false;
            }
        }
        // The list is changed only after every word has passed, so a refused lag or C leaves it as
        // it was.
        return list_.SetSeriesText(names, !options.write);
    }

    void FillForeignTargets(double value, const ForeignFile& file) override {
        const FFsample* range = file.Sample();
        if (!range) return;
        for (int cs = 0; cs < list_.CrossSectionCount(); ++cs) {
            for (int n = 0; n < list_.SeriesCount(); ++n) {
                series* member = list_.Member(cs, n);
                if (!member) continue;
                for (int obs : range->included) {
                    // A text series cannot hold the fill number, so it gets an empty text instead.
                    if (member->IsTextValued()) member->SetText(obs, "", 1);
                    else member->SetValue(obs, value);
                }
            }
        }
    }

    void RecalculateForeignDependents() override {
        // A pair of cross-section and series may have no member, so the null test is needed here
        // as in the fill above.
        for (int cs = 0; cs < list_.CrossSectionCount(); ++cs)
            for (int n = 0; n < list_.SeriesCount(); ++n)
                if (series* member = list_.Member(cs, n)) member->RecalculateDependents(0, true);
    }

    long long CountForeignCells(const ForeignFile& file) override {
        const ForeignFileOptions& options = file.Options();
        // Label cells and headers count only for a WRITE. Two series with 30 data rows make 60
        // cells to read, but (2 + 2) * 31 = 124 to write with dates and names.
        const long long dates = options.write && options.dates ? 2 : 0;
        const long long h = options.write && options.namesInFile ? 1 : 0;
        return (list_.SeriesCount() + dates) * (static_cast<long long>(DataRows(file)) + h);
    }

    // The file's data row (the observation of a read position) becomes the
    // cross-section and the observation; a row outside the block the
    // sample's first minus 1, which no data cell accepts.
    void MapReadPosition(CellPosition& position, const ForeignFile& file) override {
        const long long index = position.observation;
        const long long c = Included(file);
        const long long q = list_.CrossSectionCount();
        const FFsample* range = file.Sample();
        // The test also guards the divisions below: with no cross-sections c * q is 0, so every
        // index ends here before index / q.
        if (index < 0 || c == 0 || index >= c * q) {
            position.observation = range->first - 1;
            position.crossSection = 0;
            return;
        }
        const bool byCross = file.Options().byCrossSection != 0;
        // With c = 10 and q = 3, row 12 is the third observation of the second cross-section when
        // grouped by cross-section (12 / 10 = 1, 12 % 10 = 2), and the first cross-section at the
        // fifth observation when grouped by date (12 % 3 = 0, 12 / 3 = 4).
        const long long k = byCross ? index % c : index / q;
        position.crossSection = static_cast<int>(byCross ? index / c : index % q);
        // The position k counts included observations only, so gaps in the sample are stepped over
        // here.
        position.observation = range->ObservationOfRow(k);
    }

    // The cell number i runs along the sheet's rows by observation, and along one series after the
    // other otherwise. The methods below judge and write the position that comes out.
    void PositionOfCell(long long i, CellPosition* position, const ForeignFile& file) override {
        const ForeignFileOptions& options = file.Options();
        const long long s = list_.SeriesCount();
        const long long q = list_.CrossSectionCount();
        const long long c = Included(file);
        const long long dates = options.dates ? 2 : 0;
        const bool names = options.namesInFile != 0;
        const bool byCross = options.byCrossSection != 0;
        const FFsample* range = file.Sample();
        // The three sizes are divisors further down and must not be zero. The cross-section of -1
        // makes both IsDataCell and IsLabelCell refuse the position.
        if (c == 0 || q == 0 || s + dates == 0) {
            // Nothing is written of an empty sample, not even a header.
            position->observation = range->first - 1;
            position->column = 0;
            position->crossSection = -1;
            return;
        }
        long long observation = -1, seriesIndex = 0, crossSection = 0;
        if (options.byObservation) {
            const long long w = s + dates;
            // With two series and dates w is 4, and the cells 0 to 3 become the columns -2, -1, 0
            // and 1. The observation stays -1, which marks the header.
            if (names && i < w) {
                // The header row: label columns first, then the series.
                seriesIndex = i + s - w;
            } else {
                // With the header's four cells off, cell 48 becomes 44: column 0 before the label
                // shift, data row 11. For c = 10 and q = 3 that is observation 1 of cross-section
                // 1 by cross-section, or observation 3 of cross-section 2 by date.
                if (names) i -= w;
                seriesIndex = i % w;
                if (byCross) {
                    observation = (i / w) % c;
                    crossSection = i / (c * w);
                } else {
                    observation = i / (w * q);
                    crossSection = (i / w) % q;
                }
                seriesIndex -= dates;
            }
        } else {
            // One series takes r cells, its name included: 10 * 3 + 1 = 31. Cell 33 is then in the
            // second run, with k = 33 % 31 - 1 = 1 as its data row.
            const long long r = c * q + (names ? 1 : 0);
            seriesIndex = i / r;
            if (!(names && i % r == 0)) {
                long long k = i % r - (names ? 1 : 0);
                if (byCross) {
                    observation = k % c;
                    crossSection = (k / c) % q;
                } else {
                    crossSection = k % q;
                    observation = (k / q) % c;
                }
            }
            seriesIndex -= dates;
        }
        position->column = static_cast<int>(seriesIndex);
        position->crossSection = static_cast<int>(crossSection);
        // Up to here the observation was a row of the sample counted from 0; now it becomes a real
        // observation number, or the header's marker.
        position->observation = observation < 0 ? range->first - 1 : range->ObservationOfRow(observation);
    }

    bool IsDataCell(const CellPosition& position, const ForeignFile& file) override {
        if (position.crossSection < 0 || position.crossSection >= list_.CrossSectionCount()) return false;
        if (position.column < 0 || position.column >= list_.SeriesCount()) return false;
        // An observation between the sample's first and last may still be excluded, so the row
        // lookup decides and not the range.
        return file.Sample()->RowOfObservation(position.observation) >= 0;
    }

    bool IsLabelCell(const CellPosition& position, const ForeignFile& file) override {
        const ForeignFileOptions& options = file.Options();
        const FFsample* range = file.Sample();
        if (position.crossSection < 0 || position.crossSection >= list_.CrossSectionCount()) return false;
        const int dates = options.dates ? 2 : 0;
        // The header's marker is allowed only when names are written; otherwise the lowest valid
        // observation is the sample's first.
        const int lowest = range->first - (options.namesInFile ? 1 : 0);
        if (position.observation < lowest || position.observation > range->last) return false;
        // In the header all columns are text, series names as well as label headings; in the data
        // rows only the two label columns are.
        if (position.observation == range->first - 1)
            return options.namesInFile && position.column >= -dates && position.column < list_.SeriesCount();
        return dates && (position.column == -2 || position.column == -1) &&
               range->RowOfObservation(position.observation) >= 0;
    }

    void StoreForeignCell(double value, const std::string& text, const CellPosition& position) override {
        // The cross-section and column must be valid list indexes, as IsDataCell tests them; the
        // label columns name no member.
        StoreCellInSeries(list_.Member(position.crossSection, position.column), position.observation, value, text);
    }
    void StoreForeignValue(double value, const CellPosition& position) override {
        StoreValueInSeries(list_.Member(position.crossSection, position.column), position.observation, value);
    }
    void StoreForeignText(const std::string& text, const CellPosition& position) override {
        StoreTextInSeries(list_.Member(position.crossSection, position.column), position.observation, text);
    }

    void WriteForeignCell(const CellPosition& position, ForeignFile& file) override {
        const FFsample* range = file.Sample();
        const bool byCross = file.Options().byCrossSection != 0;
        CellPosition cell = position;
        // By cross-section the identifier comes first, by date the date.
        const int identifierColumn = byCross ? -2 : -1;
        if (position.observation == range->first - 1) {
            // The file counts data rows from 0, so -1 is the row before them, where the headings
            // go.
            cell.observation = -1;
            if (position.column >= 0) file.WriteText(list_.GetItemText(position.column), cell);
            else file.WriteText(position.column == identifierColumn ? "ID" : "OBS", cell);
            return;
        }
        const long long c = Included(file);
        const long long q = list_.CrossSectionCount();
        const long long k = range->RowOfObservation(position.observation);
        // This is the reverse of MapReadPosition: with c = 10 and q = 3, cross-section 1 and row 2
        // give 1 * 10 + 2 = 12 by cross-section, and row 4 of cross-section 0 gives 4 * 3 + 0 = 12
        // by date. Both formulas must change together.
        cell.observation = static_cast<int>(byCross ? position.crossSection * c + k : k * q + position.crossSection);
        if (position.column == identifierColumn) {
            file.WriteText(list_.Identifier(position.crossSection), cell);
            return;
        }
        // The identifier column has returned already, so a negative column left here is the date
        // column.
        if (position.column < 0) {
            file.WriteDateLabel(position.observation, cell);
            return;
        }
        WriteSeriesElement(list_.Member(position.crossSection, position.column), position.observation, cell, file);
    }

private:
    static long long Included(const ForeignFile& file) {
        // Without a sample the count is 0, which the callers treat as empty. The wide type keeps
        // the products with the cross-section count from overflowing an int.
        return file.Sample() ? static_cast<long long>(file.Sample()->included.size()) : 0;
    }

    PoolList& list_;
};

}  // namespace

std::unique_ptr<ForeignTarget> MakePoolTarget(PoolList& list) { return std::make_unique<PoolTarget>(list); }
