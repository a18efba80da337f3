// Excel worksheets: the cell records of BIFF2 to BIFF8 streams read from a
// plain file, and BIFF2 worksheets written; workbooks in OLE compound
// files read one sheet through Excel5File.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/spreadsheet_file.h"

class ExcelFile : public SpreadSheetFile {
public:
    using SpreadSheetFile::SpreadSheetFile;

    bool ReadAndStoreCell() override;
    void WriteNumber(double value, const CellPosition& position) override;
    void WriteText(const std::string& text, const CellPosition& position) override;
    // With the first- or last-day form, a date of a dated sample is written
    // as its serial number in the 1900 date system; otherwise as its text.
    void WriteDateLabel(int observation, const CellPosition& position) override;
    void WriteHeader() override;
    void WriteTrailer() override;
    // 65,535 rows and 256 columns.
    void CheckSheetSize() override { CheckSheetLimits(65534, 255); }

protected:
    // A compound file's signature met as a record type: nothing here.
    virtual void OnCompoundFileSignature() {}
    // NUMBER (BIFF2) and FORMULA records: address, attributes, the value.
    virtual void ReadNumberRecord(int length);
    // A LABELSST cell: error 280 in a plain worksheet stream.
    virtual void ReadSharedStringCell(int length);
    // A LABEL record's text: the bytes after the 16-bit length to the
    // record's end.
    virtual std::string ReadLabelText(int length);
    // Bytes of the attribute field of NUMBER and FORMULA records.
    // BIFF2 records carry three attribute bytes, BIFF5 and later a 16-bit
    // format index.
    virtual int AttributeBytes() const { return biff5_ ? 2 : 3; }

    int nesting_ = 0;
    bool biff5_ = false;  // a BIFF5 or BIFF8 BOF was read  // above 0 inside a substream that is not a worksheet
};

// The value of an RK word: a 30-bit integer (bit 1 set) or the upper half
// of a double, multiplied by 0.01 when bit 0 is set.
double DecodeRkValue(uint32_t word);
// The serial of a dated observation in the 1900 date system (1 January
// 1900 is 1, and the 29 February 1900 that the system counts is kept): the
// first day of the period, or with lastDay its last. Error 250 and NA for
// an undated page.
double ExcelDateSerial(int frequency, const int parts[3], bool lastDay);
