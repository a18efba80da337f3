// The cell views: flyweights through which a table hands out one cell at a
// time. A table owns one view of each kind; reading a cell loads its record
// into the matching view, and a writer changes the view and stores it back.
// A loaded view borrows the record's string object and comment list: it
// never frees them, and storing the view hands them back to a record.
#pragma once

#include <cstdint>

#include "core/text/vstring.h"
#include "output/table/cell_record.h"

class Table;
class nvMatrix;
struct CellFormat;

class cell {
public:
    cell();
    // Forgets (does not free) what the view borrowed.
    virtual ~cell();
    cell(const cell&) = delete;
    cell& operator=(const cell&) = delete;

    // --- the view interface, in its fixed order ---------------------------------
    // The display text as a temporary; the base has none. The flag asks for
    // the plain text (no parentheses, no dropped blank) of numbers.
    virtual vstring& GetText(int flag, const char* naText) const;
    virtual vstring& GetDefaultText(int) const { return GetText(0, nullptr); }
    virtual void SetNumber(double, uint16_t) {}
    virtual void SetNumberDigits(double, int) {}
    virtual void SetNumberSpec(double, double) {}
    virtual void SetText(const vstring&) {}
    virtual int IsEmpty() const { return 1; }
    virtual int IsEditable() const { return 1; }
    // Writes the view into a record as a separate copy: the flag word
    // without the fixed bit 0x20000, a new comment list, and (text views) a
    // new string object. Whatever the record held is overwritten, not freed.
    virtual void CopyRecord(CellRecord& target) const;
    // CopyRecord, then the font and the colour pair translated from the
    // source table's entries into the target table's.
    virtual void CopyRecordToTable(CellRecord& target, Table& targetTable, Table& sourceTable) const;
    // Flags & 7, or 0 (left) when the automatic bit is set.
    virtual int GetJustification() const;

    // --- the record -------------------------------------------------------------
    CellRecord& Record() { return record_; }
    const CellRecord& Record() const { return record_; }
    // Loads a record (pointers borrowed).
    void LoadRecord(const CellRecord& record) { record_ = record; }
    // Flags 1, indent 1, font -1, colour pair 0, the default format, no
    // comments; the payload of the view's own kind is emptied.
    void InitRecord();
    // Flag word := the format record's justification byte (sign-extended) |
    // extra; number format and indent from the format record.
    void ApplyCellFormat(const CellFormat& format, uint32_t extraFlags);

    uint32_t GetFlags() const { return record_.flags; }
    void SetFlags(uint32_t flags) { record_.flags = flags; }
    int GetKind() const { return record_.kind; }
    uint16_t GetNumberFormat() const { return record_.numberFormat; }
    void SetNumberFormat(uint16_t word) { record_.numberFormat = word; }
    int GetIndent() const { return record_.indent; }
    void SetIndent(int indent) { record_.indent = static_cast<uint8_t>(indent); }
    int GetFont() const { return record_.font; }
    void SetFont(int font) { record_.font = static_cast<int8_t>(font); }
    int GetColourPair() const { return record_.colourPair; }
    void SetColourPair(int pair) { record_.colourPair = static_cast<uint8_t>(pair); }

protected:
    explicit cell(uint8_t kind);
    CellRecord record_;
};

// The text views: a number written into them becomes its text (under the
// format word, the digit count (-99: as -10) or the float specification (0:
// as -10.0)).
class textCell : public cell {
public:
    void SetNumber(double value, uint16_t format) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, double spec) override;

protected:
    explicit textCell(uint8_t kind) : cell(kind) {}
};

// Kind 1: the text lives in a string object whose pointer is the payload.
class strCell : public textCell {
public:
    strCell() : textCell(kCellString) {}
    vstring& GetText(int flag, const char* naText) const override;
    // Creates the string object on demand; an empty text deletes it.
    void SetText(const vstring& text) override;
    int IsEmpty() const override { return record_.StringObject() == nullptr; }
    void CopyRecord(CellRecord& target) const override;
    // Forgets the string object without deleting it.
    void DropStringObject() { record_.SetStringObject(nullptr); }
};

// Kind 5: at most nine characters inside the payload.
class inlineCell : public textCell {
public:
    inlineCell() : textCell(kCellShortText) {}
    vstring& GetText(int flag, const char* naText) const override;
    // Callers guarantee at most nine characters; more are cut.
    void SetText(const vstring& text) override { record_.SetShortText(text.c_str()); }
    int IsEmpty() const override { return record_.payload[0] == 0; }
};

// Kind 6: a string of its own, filled per access by computed views.
class strRefCell : public textCell {
public:
    strRefCell() : textCell(kCellReference) {}
    vstring& GetText(int flag, const char* naText) const override;
    void SetText(const vstring& text) override { text_ = text; }
    int IsEmpty() const override { return text_.IsEmpty(); }
    void CopyRecord(CellRecord& target) const override;

private:
    vstring text_;
};

// The numeric views.
class numCell : public cell {
public:
    // "" for an empty cell; the NA text (or "") for a missing value; else
    // the value under the number format, in parentheses with flag 0x40, or
    // without its leading blank when right-justified (flag 0 only).
    vstring& GetText(int flag, const char* naText) const override;
    int GetJustification() const override;
    virtual double GetValue() const;

protected:
    explicit numCell(uint8_t kind) : cell(kind) {}
};

// Kind 3: the value in the payload.
class valCell : public numCell {
public:
    valCell() : numCell(kCellNumber) {}
    void SetNumber(double value, uint16_t format) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, double spec) override;
    // Stores the number read from the text.
    void SetText(const vstring& text) override;
    int IsEmpty() const override { return 0; }
    double GetValue() const override { return record_.Value(); }
};

// One element of a matrix object (not owned), for the spreadsheet views of
// matrices.
class matCell : public numCell {
public:
    matCell() : numCell(kCellNumber) {}
    void Attach(nvMatrix* matrix, int row, int column);
    void SetNumber(double value, uint16_t format) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, double spec) override;
    void SetText(const vstring& text) override;
    int IsEmpty() const override;
    void CopyRecord(CellRecord& target) const override;
    double GetValue() const override;

private:
    double* Element() const;
    nvMatrix* matrix_ = nullptr;
    int row_ = 0;
    int column_ = 0;
};

// Kind 4: a one-line character plot. Payload bytes are positions on a
// 0-253 scale, 255 absent: byte 0 a point; bytes 1 and 2 a bar (when byte
// 0 is absent); bytes 3-7 five marks, byte 3 the zero line.
class graphCell : public cell {
public:
    // Every payload byte 255.
    graphCell();
    vstring& GetDefaultText(int width) const override { return GetPlotText(width); }
    int IsEmpty() const override { return 1; }
    int IsEditable() const override { return 0; }
    // The plot in width characters.
    vstring& GetPlotText(int width) const;
    int PlotPosition(int position, int width) const;
    // Payload bytes 0-6 := byte 7 - 1.
    void ClearMarks();
};

// The number format word of a digit count: fixed characters (|n| of them)
// for n < 0, fixed decimals otherwise; at most 15.
uint16_t CellFormatFromDigits(int digits);
// The word of a float specification: f > 0 fixed decimals with the first
// decimal digit of f as their count (12.3: 3), f < 0 fixed characters with
// the integer part of f as the count, 0 the old word unchanged.
uint16_t CellFormatFromSpec(uint16_t oldWord, double spec);
