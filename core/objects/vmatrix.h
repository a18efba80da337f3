// vmatrix, the element-access interface through which matrices, series,
// groups and plain arrays are read and written element by element, and
// dblArray, the plain array of doubles that implements it.
#pragma once

#include "core/objects/buffer_object.h"

class vstring;

// An element is addressed by an outer index (the column: an entry of the
// pointer table) and an inner index (the row: an offset in the column).
// Operations a class does not provide set error 200 and answer 0 or null.
class vmatrix {
public:
    virtual ~vmatrix() { cachedTable_ = nullptr; }

    // The cached pointer table; the default has none (error 200).
    virtual double** GetDataPointers(int shift);
    // Builds a table of one pointer per column, displaced by shift.
    virtual double** BuildPointerTable(int shift);
    virtual int GetColumnCount();
    virtual int GetRowCount();
    // True when 0 <= column < columns and 0 <= row < rows; otherwise false,
    // with error 119 when report is set.
    virtual bool CheckIndex(int column, int row, bool report);
    virtual int GetFirstIndex() { return 0; }
    virtual int GetMinLag() { return 0; }
    virtual int GetMaxLag() { return 0; }
    virtual int GetMemberLag(int) { return 0; }
    // "C" and i + 1: the name of column i (a temporary).
    virtual vstring& GetColumnName(int i, bool asName);
    virtual vstring& GetColumnLabel(int i, bool asName) { return GetColumnName(i, asName); }
    // The cached table's (or a table built with shift 0) entry of the
    // column, plus the row; null without a table.
    virtual double* ElementAt(int column, int row);

protected:
    double** cachedTable_ = nullptr;
};

// A bufferObject whose block holds one leading 8-byte word, which serves as
// a one-entry pointer table, followed by n doubles.
class dblArray : public bufferObject, public vmatrix {
public:
    // Room for n doubles, every one 0. Without memory the array has no block
    // (error 4 pending) and no elements.
    explicit dblArray(int n = 0);
    ~dblArray() override;

    // Room for n doubles after the leading word; the contents are not kept
    // and the cached table is dropped. 0 on failure.
    int Resize(int n);
    void Fill(double value);
    int Count() const;
    double* Values() const;

    double** GetDataPointers(int shift) override;
    // Stores the address of the first double displaced by shift in the
    // leading word; the table is cached when shift is 0.
    double** BuildPointerTable(int shift) override;
    int GetColumnCount() override { return 1; }
    // Either index of a one-dimensional array works: the double number
    // column when column is positive, else number row.
    double* ElementAt(int column, int row) override;
};
