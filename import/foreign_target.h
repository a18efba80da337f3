// The import and export block of a transfer's target: how many cells there
// are, where a cell of the file belongs, whether it is a name, a label or a
// data cell, and how it is stored or written. Matrix objects and groups
// each have their kind of target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/foreign_file.h"

class nvMatrix;
class series_list;

class ForeignTarget {
public:
    virtual ~ForeignTarget() = default;

    // The target's columns (members of a group, columns of a matrix).
    virtual int Columns() = 0;
    // The data rows of the written block: included observations of the
    // sample, or the matrix rows.
    virtual int DataRows(const ForeignFile& file) = 0;

    // Builds the members from the options' names; false with an error set.
    virtual bool PrepareForeignTargets(ForeignFileOptions&) { return true; }
    virtual void FinishForeignRead() {}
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

// A cell's text as a number literal: one pair of enclosing double quotes
// is dropped, blanks around it are ignored; NA when it is no number. The
// text is never evaluated over the page (A-B is not series A minus B).
double NumberFromCellText(const std::string& text);
