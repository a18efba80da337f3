// The X11 run: checks, work files, the child program and its results.
#include "seasonal/x11_adjuster.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/file_text.h"
#include "seasonal/work_folder.h"

namespace {

// The files one run leaves in the work folder, cleared by DeleteOldFiles before new input is
// written. OXX11LOG.TXT is not listed because Run deletes it itself.
const char* const kRunFiles[] = {"OXX11TMP.CTC", "OXX11TMP.CTL", "OXX11TMP.DAT", "OXX11TMP.ERR",
                                 "OXX11TMP.RES", "X11SS.TBL",    "X11Q2.TBL"};

// Code letter for the td and holday entries: 1 gives 'a', 2 gives 'f', and 0 or any other number
// gives 'n'.
char ChoiceCode(int choice) { return choice == 1 ? 'a' : (choice == 2 ? 'f' : 'n'); }

}  // namespace

// Failures here are left as the pending error, which the later steps test before doing their work.
// A null factor is allowed and means that only the adjusted series is wanted.
X11Adjuster::X11Adjuster(series* source, series* adjusted, series* factor, const AdjustmentSample& range)
    : source_(source), adjusted_(adjusted), factor_(factor), range_(range) {
    if (ErrorPending()) return;
    if (!SeasonalWorkFolder(&workFolder_)) return;
    if (!SeasonalProgramFolder(&programFolder_)) return;
    if (!source_ || !adjusted_) {
        SetError(kErrorX11NeedsSourceAndDestination);
        return;
    }
    // The name is cut or padded to exactly six characters with ASCII letters raised, so "gdp"
    // becomes "GDP" and three blanks. RunSection writes it padded; MainNamelist strips the blanks
    // again.
    std::string name(source_->GetNameText().c_str());
    if (name.size() > 6) name.resize(6);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name.resize(6, ' ');
    seriesName_ = name;
}

X11Adjuster::~X11Adjuster() = default;

std::string X11Adjuster::RunFilePath(const char* name) const { return PathIn(workFolder_, name); }

// Stores the options, then tests them against the frequency and the data. optionsValid_ becomes
// true only when every test has passed, and Run refuses to start without it. Trading-day and
// holiday options are refused for quarterly data; a holiday option on monthly data also needs a
// multiplicative adjustment.
void X11Adjuster::SetOptions(bool additive, int tradingDay, int holiday, bool slidingSpans) {
    additive_ = additive;
    tradingDay_ = tradingDay;
    holiday_ = holiday;
    slidingSpans_ = slidingSpans;
    if (ErrorPending()) return;
    if (!Quarterly()) {
        if (additive && holiday != 0) {
            SetError(kErrorHolidayNeedsMultiplicative);
            return;
        }
    } else if (tradingDay != 0 || holiday != 0) {
        SetError(kErrorX11MonthlyOnly);
        return;
    }
    if (holiday != 0 && range_.Count() > 0 && range_.YearOf(range_.last) >= 2100) {
        SetErrorWithChars(kErrorMessageInSubject,
                          "Holiday adjustments for samples beyond year 2100 are not available in X11.", nullptr);
        return;
    }
    CheckData();
    optionsValid_ = !ErrorPending();
}

// Values are tested before the length, and the first failure ends the check, so a short series
// with a negative value reports the value. Missing values are skipped here but still count towards
// the length, since n is the size of the range.
void X11Adjuster::CheckData() {
    if (ErrorPending()) return;
    const int n = range_.Count();
    for (int t = range_.first; t <= range_.last; ++t) {
        const double v = source_->Value(t);
        if (IsMissing(v)) continue;
        if (!additive_ && v <= 0) {
            // The table's 232 is the program-label error; the message is
            // the one a user must see.
            SetErrorWithChars(kErrorMessageInSubject,
                              "Multiplicative and log-additive adjustments do not allow zero or negative data", nullptr);
            return;
        }
        const double size = std::fabs(v);
        // Zero passes this test because an additive series may contain it; the multiplicative case
        // has already turned it away above.
        if (size > 1e26 || (size > 0 && size < 1e-14)) {
            SetError(kErrorX11BadlyScaled);
            return;
        }
    }
    // The upper limits are 20 years of months but 30 years of quarters.
    if ((!Quarterly() && n > 240) || (Quarterly() && n > 120)) {
        SetError(kErrorX11TooManyYears);
        return;
    }
    // Sliding spans need nine years at either frequency: 108 months or 36 quarters.
    if (slidingSpans_ && ((!Quarterly() && n < 108) || (Quarterly() && n < 36))) {
        SetError(kErrorSlidingSpansYears);
        return;
    }
    if ((!Quarterly() && n < 36) || (Quarterly() && n < 12)) SetError(kErrorX11ThreeYears);
}

void X11Adjuster::RemoveRunFile(const char* name) {
    if (ErrorPending()) return;
    const std::string path = RunFilePath(name);
    // A file that does not exist is already in the wanted state, so ENOENT is no error. After a
    // real failure the pending error makes the remaining calls from DeleteOldFiles return at once.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) SetErrorWithChars(kErrorUnableToDelete, nullptr, path.c_str());
}

void X11Adjuster::DeleteOldFiles() {
    for (const char* name : kRunFiles) RemoveRunFile(name);
}

// The last year decides the form of both years, so they always match: 1990 to 1999 is written 90
// and 99, while 1990 to 2003 is written 1990 and 2003.
int X11Adjuster::NamelistYear(int year) const {
    return range_.YearOf(range_.last) < 2000 ? year % 100 : year;
}

// numtbl has to agree with the number of tbl entries in TableNamelist: two with a factor series,
// one without.
std::string X11Adjuster::MainNamelist() const {
    std::string name(seriesName_);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::ostringstream text;
    text << " &nlx11" << (Quarterly() ? "q" : "") << "  ser='" << name << "', begyr=" << NamelistYear(range_.YearOf(range_.first))
         << ", begob=" << range_.PeriodOf(range_.first) << ", lstyr=" << NamelistYear(range_.YearOf(range_.last))
         << ", lstob=" << range_.PeriodOf(range_.last) << ", reset='y',\r\n"
         << "         sspan=" << (slidingSpans_ ? "'s'" : "'n'") << ", indec=3, fmt='(G32.20)', numtbl="
         << (factor_ ? "2" : "1") << ", prtout='s',\r\n"
         << "         addmul=" << (additive_ ? "'a'" : "'m'") << ", outdec=3, &end\r\n";
    return text.str();
}

// Empty for quarterly data, for which SetOptions accepts neither option.
std::string X11Adjuster::OptionNamelist() const {
    if (Quarterly()) return std::string();
    std::string text(" &nlxop  td='");
    text += ChoiceCode(tradingDay_);
    text += "',  holday='";
    text += ChoiceCode(holiday_);
    text += "',  &end\r\n";
    return text;
}

// The order of the tables, d10 before d11, is the order in which ReadTables expects them.
// forcst='y' goes with the factor series, for which ReadTables also reads a year of factors beyond
// the sample.
std::string X11Adjuster::TableNamelist() const {
    std::string text(" &nltbl");
    if (Quarterly()) text += "q";
    text += factor_ ? "  tbl(1)='d10', tbl(2)='d11', " : "  tbl(1)='d11', ";
    text += "tblfmt='(G32.20)', overit='o'\r\n         tbldec=3, drive='";
    text += workFolder_ + "/";
    text += factor_ ? "', forcst='y'  &end\r\n" : "', forcst='n'  &end\r\n";
    return text;
}

// The data and result paths stand on lines of their own and must name the files that WriteDataFile
// writes and ReadTextOutput reads.
std::string X11Adjuster::RunSection() const {
    std::string text("X-11.2 run for ");
    text += seriesName_;
    if (slidingSpans_) text += " with sliding spans";
    text += "\r\n" + RunFilePath("OXX11TMP.DAT") + "\r\n" + RunFilePath("OXX11TMP.RES") + "\r\n";
    text += Quarterly() ? " &nlx11q  stop='y' &end\r\n" : " &nlx11  stop='y' &end\r\n";
    return text;
}

void X11Adjuster::WriteDataFile() {
    std::string text;
    char line[64];
    for (int t = range_.first; t <= range_.last; ++t) {
        // The buffer relies on the size limit in CheckData: 1e26 prints as 27 digits, a point and
        // 20 decimals, which with sign, leading blank and line end is 52 characters. At the other
        // limit, 1e-14 still shows seven significant digits.
        std::snprintf(line, sizeof line, " %32.20f\r\n", source_->Value(t));
        text += line;
    }
    WriteRunFile(RunFilePath("OXX11TMP.DAT"), text);
}

// The files form a chain: CTC, which Run passes as the program's input, names CTL and ERR, and the
// last section of CTL names DAT and RES. Old files go first, because the readers find results by
// name alone and could take those of an earlier run for new ones.
void X11Adjuster::WriteInputFiles() {
    if (ErrorPending()) return;
    DeleteOldFiles();
    if (ErrorPending()) return;
    // TableNamelist puts the folder between single quotes, so its text is checked before any file
    // is written.
    if (!CheckQuotedText(workFolder_, "The path")) return;
    WriteRunFile(RunFilePath("OXX11TMP.CTC"), RunFilePath("OXX11TMP.CTL") + "\r\n" + RunFilePath("OXX11TMP.ERR") + "\r\n");
    WriteDataFile();
    WriteRunFile(RunFilePath("OXX11TMP.CTL"), MainNamelist() + OptionNamelist() + TableNamelist() + RunSection());
}

// Needs a successful SetOptions and the files of WriteInputFiles. The program and its input are
// looked for first, so that a missing one is reported by its path and not as a failed run.
void X11Adjuster::Run() {
    if (ErrorPending()) return;
    if (!optionsValid_) {
        SetError(kErrorInvalidX11Adjustment);
        return;
    }
    const std::string program = PathIn(programFolder_, ProgramName());
    if (::access(program.c_str(), X_OK) != 0) {
        SetErrorWithChars(kErrorFileNotFound, program.c_str(), nullptr);
        return;
    }
    const std::string input = RunFilePath("OXX11TMP.CTC");
    if (::access(input.c_str(), R_OK) != 0) {
        SetErrorWithChars(kErrorFileNotFound, input.c_str(), nullptr);
        return;
    }
    // The console output goes to a log that nobody reads.
    const std::string log = RunFilePath("OXX11LOG.TXT");
    bool timedOut = false;
    const bool started = RunSeasonalProgram({program}, workFolder_, input, log, kRunTimeoutMs, &timedOut);
    ::unlink(log.c_str());
    // An error already set during the run is kept in preference to the general messages below.
    if (ErrorPending()) return;
    if (!started) SetErrorWithChars(kErrorX11Run, "Unable to execute X11.EXE", nullptr);
    else if (timedOut) SetError(kErrorX11Internal);
}

// Gathers the program's error text and then its printout. A file that cannot be read is passed
// over without an error, so the result is never null but may be empty. The caller owns it.
TextObject* X11Adjuster::ReadTextOutput() {
    auto* text = new TextObject(0);
    std::string contents;
    if (platform::ReadWholeFile(RunFilePath("OXX11TMP.ERR").c_str(), &contents)) text->AppendLine(vstring(contents.c_str()), false);
    contents.clear();
    if (platform::ReadWholeFile(RunFilePath("OXX11TMP.RES").c_str(), &contents)) {
        const int lastYear = range_.YearOf(range_.last);
        // The same limit as in NamelistYear: from 2000 on the run was given four-digit years, and
        // the years in the printout are filled in here.
        if (lastYear >= 2000)
            contents = RewriteX11Years(contents, range_.YearOf(range_.first), lastYear,
                                       range_.PeriodOf(range_.last) == range_.periodsPerYear);
        text->AppendLine(vstring(contents.c_str()), false);
    }
    return text;
}

// Reads the table file as one stream of numbers in whole years, so the places before the first and
// after the last observation must be read and dropped. With quarters from period 3 to period 2 and
// 12 observations, the factor part is 2 + 12 + 4 + 2 = 20 numbers, five full years. Leaving out
// any of these skips would shift every value of the adjusted series that follows.
void X11Adjuster::ReadTables() {
    if (ErrorPending()) return;
    const std::string path = RunFilePath(TableName());
    std::ifstream in(path);
    if (!in) {
        SetErrorWithChars(kErrorFileNotFound, path.c_str(), nullptr);
        return;
    }
    const int s = range_.periodsPerYear;
    const int p1 = range_.PeriodOf(range_.first);
    const int p2 = range_.PeriodOf(range_.last);
    auto next = [&](double* value) {
        if (in >> *value) return true;
        SetErrorWithChars(kErrorUnexpectedEnd, nullptr, path.c_str());
        return false;
    };
    double value = 0;
    if (factor_) {
        for (int k = 0; k < p1 - 1; ++k)
            if (!next(&value)) return;
        for (int t = range_.first; t <= range_.last; ++t) {
            if (!next(&value)) return;
            factor_->SetValue(t, value);
        }
        // The year-ahead factors: the j-th for the observation after the
        // last and every s-th one after it to the page's end.
        for (int j = 0; j < s; ++j) {
            if (!next(&value)) return;
            for (int t = range_.last + 1 + j; t < factor_->Count(); t += s) factor_->SetValue(t, value);
        }
        // Fills up the year in which the year-ahead factors end, so that the next number read is
        // the first of the d11 table.
        for (int k = 0; k < s - p2; ++k)
            if (!next(&value)) return;
    }
    for (int k = 0; k < p1 - 1; ++k)
        if (!next(&value)) return;
    for (int t = range_.first; t <= range_.last; ++t) {
        if (!next(&value)) return;
        adjusted_->SetValue(t, value);
    }
}

// The text is read before the tables so that the program's own messages are at hand when the
// tables fail. On success the caller receives the text; on failure it is deleted or passed to
// ShowProgramMessages, and the result is null.
TextObject* X11Adjuster::ReadResults() {
    if (ErrorPending()) return nullptr;
    TextObject* text = ReadTextOutput();
    ReadTables();
    if (!ErrorPending()) return text;
    // A message box's worth of text (or none) is not worth a window.
    const uint32_t length = text->Length();
    if (length == 0 || (length >= 88 && length <= 98)) delete text;
    else ShowProgramMessages(text);
    return nullptr;
}

namespace {

// Replaces the first "**" at or after from by the two digits; the position
// after it, or npos when there is none.
size_t ReplaceStars(std::string& line, size_t from, int year) {
    const size_t at = line.find("**", from);
    if (at == std::string::npos) return at;
    char digits[8];
    // The second remainder keeps the number within 0 to 99 for a negative year too; 2003 gives
    // "03".
    std::snprintf(digits, sizeof digits, "%02d", (year % 100 + 100) % 100);
    line.replace(at, 2, digits, 2);
    return at + 2;
}

// Overwrites four characters in place, which keeps the columns of the printout aligned. A line too
// short to hold them is left as it is.
void ReplaceFour(std::string& line, size_t at, int year) {
    if (at + 4 > line.size()) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", (year % 10000 + 10000) % 10000);
    line.replace(at, 4, digits, 4);
}

}  // namespace

// Goes through the printout line by line and numbers the rows marked " 19** " with a running year.
// For 1995 to 2003 a YEAR heading sets the counter to 1995 and nine rows take it to 2004. Text
// without such marks passes through unchanged, apart from the period lines handled first.
std::string RewriteX11Years(const std::string& text, int firstYear, int lastYear, bool lastEndsYear) {
    std::string result;
    int counter = firstYear;
    bool yearAhead = false, yearSeen = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed is written back without one.
        const bool lineEnd = end != std::string::npos;
        if (!lineEnd) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find("PERIOD COVERED-") != std::string::npos) {
            const size_t quarter = line.find("QUAR,");
            if (quarter != std::string::npos) {
                // 1-based q: the years stand at q+5 .. q+8 and q+22 .. q+25.
                ReplaceFour(line, quarter + 5, firstYear);
                ReplaceFour(line, quarter + 22, lastYear);
            } else {
                const size_t next = ReplaceStars(line, 0, firstYear);
                if (next != std::string::npos) ReplaceStars(line, next, lastYear);
            }
        }
        if (line.find("SHORT  PRINTOUT") != std::string::npos && line.find("SEASONAL ADJUSTMENT.") != std::string::npos) {
            const size_t next = ReplaceStars(line, 0, firstYear);
            if (next != std::string::npos) ReplaceStars(line, next, lastYear);
        }
        // This line itself contains "YEAR", so it also enters the heading branch below, with the
        // flag already set.
        if (line.find("ONE YEAR AHEAD") != std::string::npos) yearAhead = true;
        bool copy = false;
        if (line.find("YEAR") != std::string::npos) {
            yearSeen = true;
            if (yearAhead) {
                // If the sample ends within 2003, the factors ahead begin in 2003, so the counter
                // goes back to it. If it ends with the year, the counter already stands at 2004
                // after the last row and is kept.
                if (!lastEndsYear) counter = lastYear;
            } else {
                counter = firstYear;
            }
        } else if (!yearSeen) {
            // Rows before the first YEAR heading are not numbered.
            copy = true;
        }
        if (!copy) {
            const size_t at = line.find(" 19** ");
            if (at != std::string::npos) {
                ReplaceFour(line, at + 1, counter);
                ++counter;
                // Only the first row ahead ends this state; the next YEAR heading then starts
                // again from the first year.
                yearAhead = false;
            }
        }
        result += line;
        if (lineEnd) result += '\n';
    }
    return result;
}

// Takes over the text: once a window has accepted it, it is left alone, otherwise it is deleted
// here.
void ShowProgramMessages(TextObject* text) {
    if (!text) return;
    {
        SavedError aside;
        if (ShowInObjectWindow(text, nullptr, 1)) return;
    }
    delete text;
}

// The adjuster comes first because its constructor finds the folder to lock. The lock then lasts
// until the return, so writing, running and reading in full mode happen under one lock. Errors are
// not tested between the steps, as each returns at once when one is pending.
viewObject* RunX11Procedure(series& source, series& adjusted, series* factor, const SeasOptions& options,
                            const AdjustmentSample& range) {
    if (ErrorPending()) return nullptr;
    X11Adjuster adjuster(&source, &adjusted, factor, range);
    WorkFolderLock lock(adjuster.WorkFolder());
    adjuster.SetOptions(options.additive, options.tradingDay, options.holiday, options.slidingSpans);
    switch (options.mode) {
        case X11RunMode::kWriteOnly:
            // Null is the normal result here, so the caller can tell success only by the pending
            // error.
            adjuster.WriteInputFiles();
            return nullptr;
        case X11RunMode::kReadOnly:
            return adjuster.ReadResults();
        case X11RunMode::kFull:
            adjuster.WriteInputFiles();
            adjuster.Run();
            return adjuster.ReadResults();
    }
    return nullptr;
}
