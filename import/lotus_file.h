// Lotus 1-2-3 worksheets: WKS and WK1 files (eight-byte numbers) and WK3
// files (ten-byte extended numbers and packed small numbers), read and
// written record by record.
#pragma once

#include <cstdint>

#include "import/spreadsheet_file.h"

class LotusFile : public SpreadSheetFile {
public:
    using SpreadSheetFile::SpreadSheetFile;

    bool ReadAndStoreCell() override;
    void WriteNumber(double value, const CellPosition& position) override;
    void WriteText(const std::string& text, const CellPosition& position) override;
    void WriteHeader() override;
    void WriteTrailer() override;
    // 8,192 rows and 256 columns.
    void CheckSheetSize() override { CheckSheetLimits(8192, 255); }
};

class Lotus3File : public SpreadSheetFile {
public:
    using SpreadSheetFile::SpreadSheetFile;

    bool ReadAndStoreCell() override;
    void WriteNumber(double value, const CellPosition& position) override;
    void WriteText(const std::string& text, const CellPosition& position) override;
    void WriteHeader() override;
    void WriteTrailer() override;
    void CheckSheetSize() override { CheckSheetLimits(8192, 255); }
};

// The x87 double-extended layout: bytes 0-7 the significand with its
// explicit integer bit, bytes 8-9 the sign and the exponent biased by 16,383.
// The conversion truncates the low 11 bits of the significand.
double ExtendedToDouble(const unsigned char bytes[10]);
void DoubleToExtended(double value, unsigned char bytes[10]);
// The packed number of a WK3 SMALLNUMBER record: a 15-bit integer when bit
// 0 is clear, else a 12-bit integer times the factor that bits 1-3 select.
double DecodeLotusSmallNumber(uint16_t word);
