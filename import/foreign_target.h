// The import and export block of a transfer's target: how many cells there
// are, where a cell of the file belongs, whether it is a name, a label or a
// data cell, and how it is stored or written. Matrix objects, groups and
// pools each have their kind of target. Positions handed to the writers
// hold the file's row within the data block (-1 the header row), not an
// observation number.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/foreign_file.h"

class nvMatrix;
class PoolList;
class series;
class series_list;

class ForeignTarget {
public:
    virtual ~ForeignTarget() = default;

    // The target's columns (members of a group, columns of a matrix).
    virtual int Columns() = 0;
    // The data rows of the written block: included observations of the
    // sample (times the cross-sections of a pool), or the matrix rows.
    virtual int DataRows(const ForeignFile& file) = 0;

    // Builds the members from the options' names; false with an error set.
    virtual bool PrepareForeignTargets(ForeignFileOptions&) { return true; }
    virtual void FinishForeignRead() {}
    // Recomputes the objects that depend on what was read (every member of
    // a group or pool, the matrix itself).
    virtual void RecalculateForeignDependents() {}
    virtual void DiscardEmptyForeignRead() {}
    // Whether the options allow the transfer; with messages the first
    // reason goes to the status bar.
    virtual bool ValidateForeignOptions(ForeignFileOptions& options, bool messages);
    virtual void SetForeignDefaults(ForeignFileOptions& options);
    // Sets every cell of the target (over the sample) to the value.
    virtual void FillForeignTargets(double value, const ForeignFile& file) = 0;
    virtual long long CountForeignCells(const ForeignFile& file) = 0;
    virtual void MapReadPosition(CellPosition&, const ForeignFile&) {}
    virtual void PositionOfCell(long long i, CellPosition* position, const ForeignFile& file) = 0;
    virtual bool IsDataCell(const CellPosition& position, const ForeignFile& file) = 0;
    virtual bool IsNameCell(const CellPosition&, const ForeignFile&) { return false; }
    virtual bool IsLabelCell(const CellPosition&, const ForeignFile&) { return false; }
    virtual void StoreForeignCell(double value, const std::string& text, const CellPosition& position) = 0;
    virtual void StoreForeignValue(double value, const CellPosition& position) = 0;
    virtual void StoreForeignText(const std::string& text, const CellPosition& position) = 0;
    virtual void StoreForeignName(const std::string&, const CellPosition&, const ForeignFile&) {}
    virtual void WriteForeignCell(const CellPosition& position, ForeignFile& file) = 0;
};

// The target of a matrix, vector or coefficient vector (a symmetric matrix
// goes through a full copy).
std::unique_ptr<ForeignTarget> MakeMatrixTarget(nvMatrix& matrix);
// The target of a group: one column per member series, made from the
// names of the transfer, or with members the group's own.
std::unique_ptr<ForeignTarget> MakeGroupTarget(series_list& group, bool members = false);
// The target of a pool: one column per word of the names text, the rows
// pairs of cross-section and observation (by cross-section or by date),
// with the identifier and date label columns on WRITE with dates.
std::unique_ptr<ForeignTarget> MakePoolTarget(PoolList& list);

// Shared by the targets. The status-bar message of a failed validation
// (only with messages).
void TellValidation(bool messages, const char* text);
// Optional sign, digits, blanks around.
bool IsIntegerText(const std::string& text);
// The words of a names text: blanks inside double quotes or parentheses
// do not split.
std::vector<std::string> ForeignNameWords(const std::string& text);
// A cell into a member series: a numeric series takes the value (or the
// text evaluated as a number, StoreTextInSeries), an alphanumeric series
// the text (without one pair of enclosing quotes) or the value's shortest
// display text. Nothing for a null member.
void StoreCellInSeries(series* member, int observation, double value, const std::string& text);
void StoreValueInSeries(series* member, int observation, double value);
void StoreTextInSeries(series* member, int observation, const std::string& text);
// The member's element (NA or an empty text outside the series) at the cell.
void WriteSeriesElement(series* member, int observation, const CellPosition& cell, ForeignFile& file);

// A cell's text as a number: one pair of enclosing double quotes is
// dropped, blanks around it are ignored; a number literal, or a constant
// expression of numbers, parentheses and the operators + - * / ^ (1/4)
// evaluated by the expression engine; NA for any other text. A name is
// never evaluated over the page (A-B is not series A minus B).
double NumberFromCellText(const std::string& text);
