// The targets of a transfer: matrix objects (rows and columns of the
// elements) and groups (the included observations of the sample by the
// member series, with their names and date labels).
#include "import/foreign_target.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

// Carries the cells of a foreign file to or from a matrix or a group of series. Both kinds of
// target turn a running cell number into a position, say what the cell is, and store or write it,
// so a caller needs no knowledge of the object behind. For a group, PrepareForeignTargets has to
// run first: it settles the members, and with them the column count, and sizes made_, which
// StoreForeignName and FinishForeignRead index by column. The free functions below the classes
// hold the conversions between cell text, numbers and series elements, and the two Make functions
// hand out the targets.
void TellValidation(bool messages, const char* text) {
    if (messages) ShowStatusText(text);
}

// " -12 " passes; an empty text, "1.5" and "- 5" do not, since no blank may stand between sign and
// digits. The casts to unsigned char are needed because the character tests are undefined for
// negative char values.
bool IsIntegerText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    const size_t end = i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // At least one digit must have been seen, so a lone sign fails, and nothing but blanks may
    // follow the digits.
    return end > digits && i == text.size();
}

// Quotes and parentheses stay part of the word: the text A "B C" X(-1, 2) gives the three words A,
// "B C" and X(-1, 2). A quote that is never closed makes the rest of the text one word.
std::vector<std::string> ForeignNameWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        // A stray closing parenthesis is not counted. If depth went below zero, the test for depth
        // 0 would fail and later blanks would no longer split.
        if (!quoted && c == ')' && depth > 0) --depth;
        if (!quoted && depth == 0 && std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

namespace {

// Numbers (digits, a point, an exponent), parentheses, blanks and the
// operators + - * / ^, with at least one number and one operator: a text
// that names nothing of the page, so evaluating it reads no series.
bool IsConstantExpression(const std::string& text) {
    // Only the characters and number forms are checked, not the grammar: "(1+" passes here and is
    // left for the evaluator to judge.
    bool number = false, operation = false;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c) || c == '.') {
            number = true;
            while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
            // An exponent letter counts only with digits after it, so "2e" and "2e+x" are refused.
            // Otherwise a letter that might belong to a name could get through.
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
                size_t j = i + 1;
                if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
                if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) return false;
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
                i = j;
            }
            continue;
        }
        // The test for zero comes first because strchr also finds the terminating null of its
        // string, so a null character would pass as an operator.
        if (c != 0 && std::strchr("+-*/^", c)) operation = true;
        else if (c != '(' && c != ')' && c != ' ' && c != '\t') return false;
        ++i;
    }
    return number && operation;
}

// --- matrix objects ------------------------------------------------------------------

class MatrixTarget : public ForeignTarget {
public:
    // Keeps a reference, so the matrix must outlive the target.
    explicit MatrixTarget(nvMatrix& matrix) : matrix_(matrix) {}

    int Columns() override { return matrix_.GetColumnCount(); }
    int DataRows(const ForeignFile&) override { return matrix_.GetRowCount(); }
    void FillForeignTargets(double value, const ForeignFile&) override { matrix_.Fill(value); }
    void RecalculateForeignDependents() override { matrix_.RecalculateDependents(0, true); }
    // The cast comes before the multiplication: 50,000 by 50,000 elements is 2,500,000,000, more
    // than a 32-bit int holds.
    long long CountForeignCells(const ForeignFile&) override {
        return static_cast<long long>(matrix_.GetRowCount()) * matrix_.GetColumnCount();
    }
    // Cells run along the rows when series are in columns, else down the columns. In a matrix of 4
    // rows and 3 columns, cell 7 is row 2, column 1 by observation (7 / 3, 7 % 3) and row 3,
    // column 1 otherwise (7 % 4, 7 / 4).
    void PositionOfCell(long long i, CellPosition* position, const ForeignFile& file) override {
        const long long columns = matrix_.GetColumnCount();
        const long long rows = matrix_.GetRowCount();
        // An empty matrix would mean a division by zero below; the position -1, -1 is one that
        // IsDataCell refuses.
        if (columns <= 0 || rows <= 0) {
            position->observation = position->column = -1;
            return;
        }
        if (file.Options().byObservation) {
            position->observation = static_cast<int>(i / columns);
            position->column = static_cast<int>(i % columns);
        } else {
            position->observation = static_cast<int>(i % rows);
            position->column = static_cast<int>(i / rows);
        }
    }
    bool IsDataCell(const CellPosition& position, const ForeignFile&) override {
        return position.observation >= 0 && position.observation < matrix_.GetRowCount() && position.column >= 0 &&
               position.column < matrix_.GetColumnCount();
    }
    void StoreForeignCell(double value, const std::string&, const CellPosition& position) override {
        StoreForeignValue(value, position);
    }
    void StoreForeignValue(double value, const CellPosition& position) override {
        // ElementAt takes the column first, then the row. A null element is skipped without an
        // error.
        if (double* element = matrix_.ElementAt(position.column, position.observation)) *element = value;
    }
    // Text that gives no number leaves the element as it was, rather than setting it to NA.
    void StoreForeignText(const std::string& text, const CellPosition& position) override {
        const double value = NumberFromCellText(text);
        if (!IsMissing(value)) StoreForeignValue(value, position);
    }
    void WriteForeignCell(const CellPosition& position, ForeignFile& file) override {
        const double* element = matrix_.ElementAt(position.column, position.observation);
        file.WriteNumber(element ? *element : NA, position);
    }

private:
    nvMatrix& matrix_;
};

// --- groups --------------------------------------------------------------------------

class GroupTarget : public ForeignTarget {
public:
    // With members true the group's present members are the columns and the names text builds
    // nothing. The group is held by reference and must outlive the target.
    GroupTarget(series_list& group, bool members) : group_(group), members_(members) {}

    int Columns() override { return group_.Count(); }
    int DataRows(const ForeignFile& file) override {
        return file.Sample() ? static_cast<int>(file.Sample()->included.size()) : 0;
    }

    // The common checks run first, so the first failing one supplies the message. The names must
    // hold at least one word; a text of blanks counts as empty.
    bool ValidateForeignOptions(ForeignFileOptions& options, bool messages) override {
        if (!ForeignTarget::ValidateForeignOptions(options, messages)) return false;
        std::string names = options.names;
        if (ForeignNameWords(names).empty()) {
            TellValidation(messages, "Procedure requires a list of series or a number");
            return false;
        }
        // A count such as "5" is good only for READ, where PrepareForeignTargets makes that many
        // new series; on WRITE it would name nothing to write.
        if (options.write && IsIntegerText(names)) {
            TellValidation(messages, "Procedure requires explicit series names");
            return false;
        }
        if (options.sampleText.empty()) {
            TellValidation(messages, "Procedure requires a valid sample");
            return false;
        }
        return true;
    }

    // Settles the columns in one of four ways: the group's own members, a count of new series on
    // READ, a list of expressions on WRITE, or a list of series names on READ. On each successful
    // way made_ ends with one flag per member.
    bool PrepareForeignTargets(ForeignFileOptions& options) override {
        vstring upper;
        // Names are compared in upper case from here on, which is why the test for "C" below also
        // catches "c"; quoted parts keep their case.
        upper.AssignUpperOutsideQuotes(options.names.c_str());
        const std::string names = upper.c_str();
        if (PumpMessages()) return false;
        if (members_) {
            made_.assign(static_cast<size_t>(group_.Count()), false);
            // The loop body runs on READ alone; a WRITE accepts lagged members and members that
            // are not series.
            for (int i = 0; i < group_.Count() && !options.write; ++i) {
                // The store methods address a series by the position's observation and ignore the
                // shift, so values read into a lagged member would land in the wrong observations.
                // WriteForeignCell does apply it.
                if (group_.Entry(i).shift != 0) {
                    SetErrorWithChars(kErrorLagsNotAllowed, "",
                                      (std::string("in file reading for ") + group_.GetMemberName(i).c_str()).c_str());
                    return false;
                }
                // The store functions silently drop values for a null series, so such a member has
                // to be refused before the read begins.
                if (!group_.GetMemberSeries(i)) {
                    SetErrorWithChars(kErrorNotASeries, group_.GetMemberName(i).c_str(), "");
                    return false;
                }
            }
            return true;
        }
        if (!options.write && IsIntegerText(names)) {
            options.namesFromFile = 1;
            const int n = std::atoi(names.c_str());
            // The new series have no names yet. They get one from the file's header through
            // StoreForeignName, or from FinishForeignRead. A count of 0 adds no member.
            for (int i = 0; i < n && !ErrorPending(); ++i) {
                auto* made = new series(kSeriesStored);
                group_.AddMember(made, 0, true, -1, true, "");
                made_.push_back(true);
            }
            return !ErrorPending();
        }
        if (options.write) {
            group_.AddItems(names.c_str(), false, true, kItemExpressions, false, nullptr);
            made_.assign(static_cast<size_t>(group_.Count()), false);
            return !ErrorPending();
        }
        const std::vector<std::string> words = ForeignNameWords(names);
        for (size_t w = 0; w < words.size() && !ErrorPending(); ++w) {
            const std::string& word = words[w];
            // Words keep their parentheses, so a lag such as X(-1) arrives here whole and is
            // refused before any lookup.
            if (word.find('(') != std::string::npos) {
                SetErrorWithChars(kErrorLagsNotAllowed, "", ("in file reading for " + word).c_str());
                return false;
            }
            if (word == "C") {
                SetError(kErrorOverwriteC);
                return false;
            }
            nobject* found = FindObjectIn(GetCurrentPage(), word.c_str(), 0);
            // A group's name stands for its series, so one word can add several columns.
            if (found && found->GetTypeCode() == kTypeGroup) {
                group_.AddObjectByName(word.c_str(), kTypeSeries, false, 1);
                continue;
            }
            // A following word that begins with "$" marks the series as alphanumeric and is
            // consumed with it: "CITY $ SALES" gives CITY as text and SALES as numeric.
            const bool text = w + 1 < words.size() && words[w + 1][0] == '$';
            if (text) ++w;
            // An existing alphanumeric series stays one even without the "$".
            if (found && found->GetTypeCode() == kTypeAlpha) {
                group_.AddObjectByName(word.c_str(), kTypeAlpha, true, 1);
            } else {
                group_.AddObjectByName(word.c_str(), text ? kTypeAlpha : kTypeSeries, true, 1);
            }
            // The error is set anew so that it carries the word that was refused.
            if (ErrorCode() == kErrorIllegalName) {
                ClearError();
                SetErrorWithChars(kErrorIllegalName, word.c_str(), "");
            }
        }
        // Named members are not flagged, so FinishForeignRead neither renames nor keeps them; that
        // is for series made from a count.
        made_.assign(static_cast<size_t>(group_.Count()), false);
        return !ErrorPending();
    }

    void RecalculateForeignDependents() override {
        for (int i = 0; i < group_.Count(); ++i)
            if (nobject* member = group_.GetMember(i)) member->RecalculateDependents(0, true);
    }

    void FinishForeignRead() override {
        auto* page = dynamic_cast<workfile*>(GetCurrentPage());
        // Declared outside the loop and advanced after each name, so the numbering goes on from
        // member to member.
        int counter = 1;
        for (int i = 0; i < group_.Count(); ++i) {
            if (static_cast<size_t>(i) < made_.size() && made_[static_cast<size_t>(i)]) {
                nobject* member = group_.GetMember(i);
                // A series already named from the header row keeps that name; only nameless ones
                // become SER with a number.
                if (page && member && !member->HasName()) {
                    vstring name = page->MakeFreeName("SER", &counter);
                    ++counter;
                    member->Rename(name.c_str(), 1, 1);
                    // The group holds its own text for the member, which has to follow the rename.
                    group_.SetMemberText(i, name.c_str());
                }
                group_.KeepMember(i);
            }
        }
    }

    // The members made for a count of series go with the group.
    void DiscardEmptyForeignRead() override {
        // Looks at all observations of the members, not just the sample. A single value or
        // nonempty text, or a member that is not a series, ends the method with the group
        // untouched.
        for (int i = group_.Count() - 1; i >= 0; --i) {
            series* member = group_.GetMemberSeries(i);
            if (!member) return;
            for (int k = 0; k < member->Count(); ++k) {
                if (member->IsTextValued() ? member->GetText(k).c_str()[0] != '\0' : !IsMissing(member->Value(k)))
                    return;
            }
        }
        while (group_.Count() > 0) group_.RemoveMember(group_.Count() - 1);
        made_.clear();
    }

    // Text members are emptied whatever the value is. Observations outside the sample keep their
    // contents, and without a sample nothing changes.
    void FillForeignTargets(double value, const ForeignFile& file) override {
        const FFsample* range = file.Sample();
        for (int i = 0; i < group_.Count(); ++i) {
            series* member = group_.GetMemberSeries(i);
            if (!member || !range) continue;
            for (int obs : range->included) {
                if (member->IsTextValued()) member->SetText(obs, "", 1);
                else member->SetValue(obs, value);
            }
        }
    }

    // On WRITE the date column and the header row add cells: 3 series over 10 observations with
    // dates and names make (3 + 1) * (10 + 1) = 44.
    long long CountForeignCells(const ForeignFile& file) override {
        const ForeignFileOptions& options = file.Options();
        const long long d = options.write && options.dates ? 1 : 0;
        const long long h = options.write && options.namesInFile ? 1 : 0;
        return (group_.Count() + d) * (static_cast<long long>(DataRows(file)) + h);
    }

    // Turns a row of the file's data block into an observation number of the page, the form that
    // IsDataCell and the store methods expect.
    void MapReadPosition(CellPosition& position, const ForeignFile& file) override {
        position.observation = file.Sample()->ObservationOfRow(position.observation);
    }

    // Gives observation numbers, not file rows; the header row is the sample's first observation
    // less 1, the date column is -1. With 2 series, dates and names, by observation, each row has
    // 3 cells: cell 0 is the corner, and cell 4 gives row 4 / 3 - 1 = 0 and member 4 % 3 - 1 = 0,
    // the first value of the first series. The file must have a sample.
    void PositionOfCell(long long i, CellPosition* position, const ForeignFile& file) override {
        const ForeignFileOptions& options = file.Options();
        const long long d = options.dates ? 1 : 0;
        const long long h = options.namesInFile ? 1 : 0;
        const long long n = group_.Count();
        const long long c = DataRows(file);
        const FFsample* range = file.Sample();
        if (n + d == 0 || c + h == 0) {
            // An empty sample without a header has no cell at all.
            position->column = -2;
            position->observation = range->first - 1;
            return;
        }
        long long observation, member;
        if (options.byObservation) {
            observation = i / (n + d);
            member = i % (n + d);
        } else {
            observation = i % (c + h);
            member = i / (c + h);
        }
        observation -= h;
        member -= d;
        position->column = static_cast<int>(member);
        // Included observations need not be adjacent, so the row is looked up in the list instead
        // of added to the first observation. A row past the end gives -1.
        position->observation = observation < 0 ? range->first - 1
                                : observation < c ? range->included[static_cast<size_t>(observation)]
                                                  : -1;
    }

    // The lookup also turns away observations that lie between the sample's first and last but are
    // left out of it.
    bool IsDataCell(const CellPosition& position, const ForeignFile& file) override {
        const FFsample* range = file.Sample();
        if (position.column < 0 || position.column >= group_.Count()) return false;
        return range->RowOfObservation(position.observation) >= 0;
    }

    // Here the observation is a row counted back from the data block. With 2 header rows the names
    // come from row -2 alone; row -1 is not a name cell.
    bool IsNameCell(const CellPosition& position, const ForeignFile& file) override {
        const int n = file.Options().namesInFile;
        return n > 0 && position.observation == -n && position.column >= 0 && position.column < group_.Count();
    }

    bool IsLabelCell(const CellPosition& position, const ForeignFile& file) override {
        const ForeignFileOptions& options = file.Options();
        const FFsample* range = file.Sample();
        const int d = options.dates ? 1 : 0;
        // The header row lies one below the first observation, so the range widens by 1 only when
        // names are written.
        const int lowest = range->first - (options.namesInFile ? 1 : 0);
        if (position.observation < lowest || position.observation > range->last) return false;
        if (position.observation == range->first - 1)
            return options.namesInFile && position.column >= -d && position.column < group_.Count();
        return d && position.column == -1 && range->RowOfObservation(position.observation) >= 0;
    }

    void StoreForeignCell(double value, const std::string& text, const CellPosition& position) override {
        StoreCellInSeries(group_.GetMemberSeries(position.column), position.observation, value, text);
    }
    void StoreForeignValue(double value, const CellPosition& position) override {
        StoreValueInSeries(group_.GetMemberSeries(position.column), position.observation, value);
    }
    void StoreForeignText(const std::string& text, const CellPosition& position) override {
        StoreTextInSeries(group_.GetMemberSeries(position.column), position.observation, text);
    }

    // A header name either brings an existing series into the column or renames the series already
    // there. A name that fits neither way gives a status message and does not stop the read.
    void StoreForeignName(const std::string& text, const CellPosition& position, const ForeignFile& file) override {
        // Characters beyond the 24th are dropped before the lookup, so long names that agree up to
        // there are the same name.
        std::string name = text.substr(0, 24);
        const int column = position.column;
        nobject* existing = FindObjectIn(GetCurrentPage(), name.c_str(), 0);
        if (existing && (existing->GetTypeCode() == kTypeSeries || existing->GetTypeCode() == kTypeAlpha)) {
            // The series of that name takes the column, cleared over the sample.
            auto* found = static_cast<series*>(existing);
            // Removal and insertion use the same index, so the other columns keep their places and
            // stay in step with made_.
            group_.RemoveMember(column);
            group_.AddMember(found, 0, false, column, true, nullptr);
            // The column now holds a series that was there before, so FinishForeignRead must leave
            // it alone.
            made_[static_cast<size_t>(column)] = false;
            for (int obs : file.Sample()->included) {
                if (found->IsTextValued()) found->SetText(obs, "", 1);
                else found->SetValue(obs, NA);
            }
            return;
        }
        nobject* member = group_.GetMember(column);
        if (member && member->Rename(name.c_str(), 1, 1) && !ErrorPending()) {
            group_.SetMemberText(column, name.c_str());
            return;
        }
        // An illegal or taken name leaves the column unnamed; the read goes on.
        if (ErrorCode() == kErrorUserBreak) return;
        ClearError();
        const std::string message = "The name " + name + " is invalid or object already exists.  Read continuing.";
        ShowStatusText(message.c_str());
    }

    // The file's cell is the observation's row among the included ones
    // (the header row -1), so that a sample that starts late or leaves
    // observations out is written from the start cell without gaps.
    void WriteForeignCell(const CellPosition& position, ForeignFile& file) override {
        const FFsample* range = file.Sample();
        // Two numberings are needed from here: cell takes the file row, while position keeps the
        // observation number for the date label and the series element.
        CellPosition cell = position;
        if (position.observation == range->first - 1) {
            cell.observation = -1;
            if (position.column < 0) file.WriteText("OBS", cell);
            else file.WriteText(group_.GetMemberName(position.column).c_str(), cell);
            return;
        }
        cell.observation = range->RowOfObservation(position.observation);
        if (position.column < 0) {
            file.WriteDateLabel(position.observation, cell);
            return;
        }
        series* member = group_.GetMemberSeries(position.column);
        // With a shift of -1, observation 5 writes element 4. An element before the start or past
        // the end is written as NA or empty text by WriteSeriesElement.
        const int at = position.observation + group_.Entry(position.column).shift;
        WriteSeriesElement(member, at, cell, file);
    }

private:
    series_list& group_;
    bool members_;            // the group's own members are the columns
    std::vector<bool> made_;  // members made for a count of series
};

}  // namespace

// A text series takes the text exactly as passed, quotes included; a numeric series takes the
// value and ignores the text.
void StoreCellInSeries(series* member, int observation, double value, const std::string& text) {
    if (!member) return;
    if (member->IsTextValued()) member->SetText(observation, text.c_str(), 1);
    else member->SetValue(observation, value);
}

void StoreValueInSeries(series* member, int observation, double value) {
    if (!member) return;
    // A missing value becomes an empty text in an alphanumeric series, not the letters NA.
    if (member->IsTextValued())
        member->SetText(observation, IsMissing(value) ? "" : FormatRoundTripNumber(value).c_str(), 1);
    else
        member->SetValue(observation, value);
}

void StoreTextInSeries(series* member, int observation, const std::string& text) {
    if (!member) return;
    if (member->IsTextValued()) {
        std::string plain = text;
        // The length test keeps a lone quote from counting as both ends of a pair. Only the outer
        // pair goes; quotes further inside stay.
        if (plain.size() >= 2 && plain.front() == '"' && plain.back() == '"') plain = plain.substr(1, plain.size() - 2);
        member->SetText(observation, plain.c_str(), 1);
    } else {
        const double value = NumberFromCellText(text);
        // Text that is no number leaves the old element in place.
        if (!IsMissing(value)) member->SetValue(observation, value);
    }
}

void WriteSeriesElement(series* member, int observation, const CellPosition& cell, ForeignFile& file) {
    // The observation may already include a lag or lead, so it can fall outside the series at
    // either end.
    const bool inside = member && observation >= 0 && observation < member->Count();
    if (member && member->IsTextValued()) file.WriteText(inside ? member->GetText(observation).c_str() : "", cell);
    else file.WriteNumber(inside ? member->Value(observation) : NA, cell);
}

// A spreadsheet needs a start cell and a text file an NA text; the option that does not apply is
// not looked at.
bool ForeignTarget::ValidateForeignOptions(ForeignFileOptions& options, bool messages) {
    if (options.spreadsheet) {
        if (options.upperLeftCell.empty()) {
            TellValidation(messages, "Procedure requires a starting cell");
            return false;
        }
        if (!LooksLikeCellAddress(options.upperLeftCell)) {
            TellValidation(messages, "Invalid upper-left data cell");
            // SetForeignDefaults fills only empty fields, so the bad address must be cleared
            // first. "12B" is thus replaced by "B2", yet the call still returns false.
            options.upperLeftCell.clear();
            SetForeignDefaults(options);
            return false;
        }
    } else if (options.naText.empty()) {
        TellValidation(messages, "Procedure requires a missing value identifier");
        return false;
    }
    return true;
}

// A value already present is never overwritten, so calling this repeatedly does no harm.
void ForeignTarget::SetForeignDefaults(ForeignFileOptions& options) {
    if (options.spreadsheet && options.upperLeftCell.empty()) options.upperLeftCell = "B2";
    if (!options.spreadsheet && options.naText.empty()) options.naText = "NA";
}

std::unique_ptr<ForeignTarget> MakeMatrixTarget(nvMatrix& matrix) { return std::make_unique<MatrixTarget>(matrix); }
std::unique_ptr<ForeignTarget> MakeGroupTarget(series_list& group, bool members) {
    return std::make_unique<GroupTarget>(group, members);
}

// Tries the cheap way first, a plain number literal, and turns to the expression engine only for
// text that IsConstantExpression accepts. "1/4" stops strtod after the 1 and is then evaluated to
// 0.25.
double NumberFromCellText(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    // Blanks are trimmed again inside the quotes, so a quoted " 12 " is read as 12 and quotes
    // around nothing but blanks give NA.
    if (b - a >= 2 && text[a] == '"' && text[b - 1] == '"') {
        ++a;
        --b;
        while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    }
    if (a == b) return NA;
    const std::string number = text.substr(a, b - a);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The literal counts only if strtod used up the whole text. It also reads words such as inf
    // and nan, and gives infinity for 1e999; the finite test turns these into NA.
    if (end == number.c_str() + number.size()) return std::isfinite(value) ? value : NA;
    // With an error already pending nothing is evaluated, because the ClearError below would wipe
    // out that earlier error.
    if (!IsConstantExpression(number) || ErrorPending()) return NA;
    // The engine's own reading of the operators; a text it refuses (1 2,
    // 1/0) leaves no error behind.
    const double evaluated = EvaluateExpressionAsNumber(number.c_str());
    if (ErrorPending()) {
        ClearError();
        return NA;
    }
    return std::isfinite(evaluated) ? evaluated : NA;
}
