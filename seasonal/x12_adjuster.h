// X12Adjuster: one run of the x12a program for the X12 procedure: the
// checks of the series, the data and specification files written into the
// work folder, the run, and the readers of the program's messages, printed
// output and saved tables.
#pragma once

#include <string>

#include "seasonal/adjustment_sample.h"

class TextObject;
class X12Options;
class series;
class series_list;

class X12Adjuster {
public:
    // Folders, then CheckData (errors 38, 232's message, 1100, 289); the
    // ready flag is set when no error is pending.
    X12Adjuster(series* source, X12Options& options, series_list* outputs, const AdjustmentSample& range);
    virtual ~X12Adjuster();
    X12Adjuster(const X12Adjuster&) = delete;
    X12Adjuster& operator=(const X12Adjuster&) = delete;

    // Removes the last run's files, writes the data and the specification.
    void WriteInputFiles();
    // Error 233 when not ready, 9 without the program, 998 when it cannot
    // start; a user break ends it.
    void Run();
    // The messages and printed output as a new text object, the saved
    // tables into the output series and spectrum matrices. Null on error.
    TextObject* ReadResults();

    // The run files: 2 specification, 3 data, 4 error file, 5 program,
    // 6 the table stem "OXX12TMP.", 8 output, 9 console log; error 500 for
    // another kind.
    std::string FilePath(int kind) const;
    // The specification text as written (for the tests and the readers).
    std::string SpecificationText() const;
    bool Ready() const { return ready_; }
    const std::string& WorkFolder() const { return workFolder_; }

private:
    void CheckData();
    void DeleteOldFiles();
    std::string SeriesBlock() const;
    std::string ModelBlocks() const;
    std::string X11Block() const;
    TextObject* ReadTextOutput();
    int ReadErrorFile(TextObject& text);
    void ReadSeriesTable(const std::string& table, series* target, TextObject& text);
    void StoreSpectraDataMatrix(const std::string& table);

    series* source_ = nullptr;
    X12Options& options_;
    series_list* outputs_ = nullptr;
    const AdjustmentSample& range_;
    bool ready_ = false;
    std::string workFolder_;
    std::string programFolder_;
};
