// Excel 5, 95 and 97 workbooks in OLE compound files: the workbook stream
// opened with libgsf, the sheet chosen by name from its BOUNDSHEET records,
// the BIFF8 shared strings read across CONTINUE records, and the sheet read
// with the worksheet record reader. Workbooks are never written.
#pragma once

#include <string>
#include <vector>

#include "import/excel_file.h"

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of the compound file read
// whole; false with error 46, 47 or 500 set. A compound file with neither
// stream gives no bytes.
bool ReadWorkbookStream(const std::string& path, std::vector<unsigned char>* bytes);

class Excel5File : public ExcelFile {
public:
    using ExcelFile::ExcelFile;

    // Opens the compound file and its "Workbook" or "Book" stream (errors
    // 46, 500 with its detail), reads the globals and moves to the sheet
    // (error 617 with the sheet's name when there is none of that name).
    void BeginRead(long long offset) override;
    // Error 148: a workbook is never written.
    void BeginWrite(long long) override;
    void WriteNumber(double, const CellPosition&) override {}
    void WriteText(const std::string&, const CellPosition&) override {}
    void WriteDateLabel(int, const CellPosition&) override {}
    void WriteHeader() override {}
    void WriteTrailer() override {}

    const std::vector<std::string>& SharedStrings() const { return strings_; }

protected:
    void OnCompoundFileSignature() override;
    void ReadSharedStringCell(int length) override;
    // BIFF8 labels are unicode strings: a 16-bit count, a flags byte and
    // characters of 8 or 16 bits, kept as Windows-1252 ("?" for a character
    // that it cannot show).
    std::string ReadLabelText(int length) override;
    int AttributeBytes() const override { return 2; }
    size_t ReadBlock(unsigned char* into, size_t n) override;
    bool SeekSource(long long offset) override;
    long long SourceSize() override { return static_cast<long long>(stream_.size()); }

private:
    bool ReadGlobals(long long* sheetOffset);
    bool ReadSharedStringTable(int length);
    int ContinuedByte();
    int ContinuedInt16();
    int32_t ContinuedInt32();
    bool NextContinue();
    std::string ReadUnicodeString();

    std::vector<unsigned char> stream_;
    size_t streamPosition_ = 0;
    std::vector<std::string> strings_;
    bool biff8_ = false;
    long long recordLeft_ = 0;  // bytes left in the record being read
};
