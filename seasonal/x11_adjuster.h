// X11Adjuster: one run of the X11 program (x11ss monthly, x11q2 quarterly)
// for the X11 procedure: the checks of the options and the data, the work
// files written for the program (the data, the namelist control file and
// the file fed to it as standard input), the run, and the reading of its
// printed output and of its table of D10 and D11.
#pragma once

#include <string>

#include "seasonal/adjustment_sample.h"
#include "seasonal/seas_options.h"

class TextObject;
class series;
class viewObject;

class X11Adjuster {
public:
    // Sets up the folders: error 998 when the work folder is not usable,
    // 1128 for a blank in the program folder, 234 without a source or
    // adjusted series.
    X11Adjuster(series* source, series* adjusted, series* factor, const AdjustmentSample& range);
    virtual ~X11Adjuster();
    X11Adjuster(const X11Adjuster&) = delete;
    X11Adjuster& operator=(const X11Adjuster&) = delete;

    // Stores the options and checks them with the data (errors 237, 291,
    // 998, then those of CheckData); the options-valid flag is set when no
    // error is pending.
    void SetOptions(bool additive, int tradingDay, int holiday, bool slidingSpans);
    // Removes the last run's files (error 235 for one that cannot be
    // removed) and writes the CTC, DAT and CTL files.
    void WriteInputFiles();
    // Runs the program and waits: error 233 when the options are not valid,
    // 9 when the program is missing, 1111 when it cannot start, 245 after
    // the time-out; a user break ends the child.
    void Run();
    // The printed output as a new text object and the tables into the
    // output series; null on error (the messages then shown in a window of
    // their own).
    TextObject* ReadResults();

    // The path of a run file in the work folder.
    std::string RunFilePath(const char* name) const;
    const std::string& WorkFolder() const { return workFolder_; }
    bool OptionsValid() const { return optionsValid_; }

    // The longest the program may run, in milliseconds.
    static constexpr long kRunTimeoutMs = 60000;

private:
    void CheckData();
    void DeleteOldFiles();
    void RemoveRunFile(const char* name);
    void WriteDataFile();
    std::string MainNamelist() const;
    std::string OptionNamelist() const;
    std::string TableNamelist() const;
    std::string RunSection() const;
    TextObject* ReadTextOutput();
    void ReadTables();
    bool Quarterly() const { return range_.periodsPerYear == 4; }
    const char* ProgramName() const { return Quarterly() ? "x11q2" : "x11ss"; }
    const char* TableName() const { return Quarterly() ? "X11Q2.TBL" : "X11SS.TBL"; }
    // The year as the namelist writes it: two digits when the last
    // observation's year is before 2000.
    int NamelistYear(int year) const;

    series* source_ = nullptr;
    series* adjusted_ = nullptr;
    series* factor_ = nullptr;
    const AdjustmentSample& range_;
    bool additive_ = false;
    bool slidingSpans_ = false;
    bool optionsValid_ = false;
    int tradingDay_ = 0;
    int holiday_ = 0;
    std::string workFolder_;
    std::string programFolder_;
    std::string seriesName_;  // six characters, upper-cased, blank-padded
};

// The X11 procedure after its sample and output series are known: the
// adjuster's steps as the mode says. The text object of the printed output
// (null in the write-only mode or on error).
viewObject* RunX11Procedure(series& source, series& adjusted, series* factor, const SeasOptions& options,
                            const AdjustmentSample& range);

// The printed output of an X11 program that prints years as "19**" after
// 1999, with the years of the sample written in: the first year y1 and the
// last y2 of the sample, and whether the last observation ends its year.
// Lines are separated by "\n" (a "\r" before it stays).
std::string RewriteX11Years(const std::string& text, int firstYear, int lastYear, bool lastEndsYear);

// Shows a program's messages in a window of their own with the pending
// error set aside, and deletes the text object.
void ShowProgramMessages(TextObject* text);
