// x11ss and x11q2: the X11 programs run by the X11 procedure. Standard input
// names the namelist control file and the error file; the control file
// gives the series, the options, the table file's folder and the data and
// printed-output files. The adjustment is our own X-11 engine; trading-day
// and holiday adjustment and sliding spans are not done (an error line and
// no table).
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "seasonal/programs/program_text.h"
#include "seasonal/x11/x11_engine.h"

#ifndef X11_PERIODS
// Builds a monthly program by default, or a quarterly one when X11_PERIODS is defined as 4.
// Control runs straight down main: two paths come from standard input, the control file is parsed
// into a Run, unsupported options and bad dates are refused, and the data goes to the engine. The
// engine's tables are then written twice, once as padded whole years of bare numbers and once as a
// printed report. The error file is opened first, so that each later refusal up to the engine run
// has somewhere to go.
#define X11_PERIODS 12
#endif

using namespace seasonal_program;

namespace {

// The name=value pairs of a namelist group (" &name key=value, ... &end"):
// values lose their single quotes.
std::map<std::string, std::string> ParseGroup(const std::string& body) {
    // The scan runs from one equals sign to the next: the text before it holds the key, and the
    // value decides where the next search starts. A repeated key keeps its last value.
    std::map<std::string, std::string> values;
    size_t k = 0;
    while (k < body.size()) {
        const size_t equals = body.find('=', k);
        if (equals == std::string::npos) break;
        std::string key = body.substr(k, equals - k);
        // The separator after the previous value is still in this text. For "a=1, b=2" the second
        // key is cut from ", b", and taking what follows the last comma leaves "b".
        const size_t comma = key.rfind(',');
        if (comma != std::string::npos) key = key.substr(comma + 1);
        key = LowerAsciiLetters(TrimLineBlanks(key));
        size_t v = equals + 1;
        while (v < body.size() && (body[v] == ' ' || body[v] == '\r' || body[v] == '\n')) ++v;
        std::string value;
        if (v < body.size() && body[v] == '\'') {
            // A quoted value may hold commas, blanks and equals signs. Without a closing quote it
            // runs to the end of the group.
            const size_t close = body.find('\'', v + 1);
            value = body.substr(v + 1, (close == std::string::npos ? body.size() : close) - v - 1);
            k = close == std::string::npos ? body.size() : close + 1;
        } else {
            size_t end = v;
            // Commas and blanks inside parentheses belong to the value, so "(1,2)" stays whole.
            int depth = 0;
            while (end < body.size() && (depth > 0 || (body[end] != ',' && body[end] != ' ' && body[end] != '\n'))) {
                if (body[end] == '(') ++depth;
                if (body[end] == ')') --depth;
                ++end;
            }
            value = body.substr(v, end - v);
            k = end;
        }
        // A carriage return does not end an unquoted value, so the trim is what removes it from
        // lines ending in CR LF.
        values[key] = TrimLineBlanks(value);
    }
    return values;
}

// 87 becomes 1987 and 2005 stays as it is; a missing year reaches here as 0 and becomes 1900.
int FullYear(int year) { return year < 100 ? 1900 + year : year; }

// The three maps hold the namelists with lower-case keys; the strings hold the run section's lines
// in file order.
struct Run {
    std::map<std::string, std::string> main, options, tables;
    std::string title, dataPath, resultPath;
};

// The groups in order, then the three lines of the run section.
bool ParseControl(const std::string& text, Run* run, std::string* error) {
    // Groups are matched by position, not by name. The quarterly build expects no options group,
    // so its control file must hold only main and tables.
    std::vector<std::map<std::string, std::string>*> groups = {&run->main};
    if (X11_PERIODS == 12) groups.push_back(&run->options);
    groups.push_back(&run->tables);
    size_t at = 0;
    for (auto* group : groups) {
        const size_t start = text.find('&', at);
        const size_t end = start == std::string::npos ? std::string::npos : text.find("&end", start + 1);
        if (end == std::string::npos) {
            *error = "the control file ends before its namelists do";
            return false;
        }
        // Skips the group's own name, which would otherwise become part of its first key.
        const size_t name = text.find_first_of(" \r\n", start);
        *group = ParseGroup(text.substr(name, end - name));
        // Steps over the four characters of "&end", so the next search finds the next group's
        // ampersand and not this one.
        at = end + 4;
    }
    std::vector<std::string> lines;
    std::istringstream rest(text.substr(at));
    for (std::string line; std::getline(rest, line);) {
        line = TrimLineBlanks(line);
        if (!line.empty()) lines.push_back(line);
    }
    // Blank lines were dropped above, and lines after the third are ignored.
    if (lines.size() < 3) {
        *error = "the control file has no run section";
        return false;
    }
    run->title = lines[0];
    run->dataPath = lines[1];
    run->resultPath = lines[2];
    return true;
}

// Four values go on a line, and 20 significant digits are enough to read the same double back. The
// last line is closed even when short, so a second call starts on a new line.
void WriteValues(std::FILE* file, const std::vector<double>& values) {
    int column = 0;
    for (double v : values) {
        std::fprintf(file, "%32.20G", v);
        if (++column == 4) {
            std::fputc('\n', file);
            column = 0;
        }
    }
    if (column) std::fputc('\n', file);
}

}  // namespace

// The exit code tells how far the run got: 2 without an error file, 1 after a message in it, 3
// when the table file cannot be opened, 4 when the printed output cannot, and 0 at the end.
int main() {
    std::string controlPath, errorPath;
    std::getline(std::cin, controlPath);
    std::getline(std::cin, errorPath);
    controlPath = TrimLineBlanks(controlPath);
    errorPath = TrimLineBlanks(errorPath);
    std::FILE* errors = std::fopen(errorPath.c_str(), "w");
    // Closes the error file as well, so it may be called only once, as the return value of main.
    auto fail = [&](const std::string& message) {
        if (errors) {
            std::fprintf(errors, "ERROR: %s\n", message.c_str());
            std::fclose(errors);
        }
        return 1;
    };
    if (!errors) return 2;
    std::string text, error;
    Run run;
    if (!ReadText(controlPath, &text)) return fail("cannot read the control file " + controlPath);
    if (!ParseControl(text, &run, &error)) return fail(error);
    // Looking up a missing key yields an empty string, so an option that is left out counts as not
    // asked for.
    if (run.main["sspan"] == "s") return fail("sliding spans are not supported by this X11 program; no tables written.");
    if (X11_PERIODS == 12 && run.options["td"] != "n" && !run.options["td"].empty())
        return fail("trading-day adjustment is not supported by this X11 program; no tables written.");
    if (X11_PERIODS == 12 && run.options["holday"] != "n" && !run.options["holday"].empty())
        return fail("holiday adjustment is not supported by this X11 program; no tables written.");
    const int firstYear = FullYear(std::atoi(run.main["begyr"].c_str()));
    const int firstPeriod = std::atoi(run.main["begob"].c_str());
    const int lastYear = FullYear(std::atoi(run.main["lstyr"].c_str()));
    const int lastPeriod = std::atoi(run.main["lstob"].c_str());
    const int s = X11_PERIODS;
    // Both ends count. From 1990.3 to 1991.2 with s = 12 this gives 12 + 2 - 3 + 1 = 12
    // observations.
    const int n = (lastYear - firstYear) * s + lastPeriod - firstPeriod + 1;
    if (firstPeriod < 1 || firstPeriod > s || lastPeriod < 1 || lastPeriod > s || n <= 0)
        return fail("the dates of the main namelist are not valid.");
    x11::X11Request request;
    if (!ReadNumbers(run.dataPath, &request.values)) return fail("cannot read the data file " + run.dataPath);
    if (static_cast<int>(request.values.size()) != n) return fail("the data file does not hold the observations the dates give.");
    request.periodsPerYear = s;
    // The engine's request counts periods from 0, while the control file and the printed tables
    // count from 1.
    request.firstPeriod = firstPeriod - 1;
    request.mode = run.main["addmul"] == "a" ? x11::AdjustmentMode::kAdditive : x11::AdjustmentMode::kMultiplicative;
    x11::X11Tables tables;
    if (!x11::RunX11(request, &tables, &error)) return fail(error);
    // Closed before the output files are opened, so exit codes 3 and 4 come without a message.
    std::fclose(errors);

    // The tables in whole years: D10 padded with its first year's factors
    // before the start and the year-ahead factors after the end, then a
    // year of year-ahead factors; D11 padded with zeros.
    const bool withFactors = run.tables.count("tbl(2)") > 0;
    // The folder is joined to the file name as it stands, so the setting must end with its own
    // separator.
    const std::string tablePath = run.tables["drive"] + (s == 12 ? "X11SS.TBL" : "X11Q2.TBL");
    std::FILE* table = std::fopen(tablePath.c_str(), "w");
    if (!table) return 3;
    const int years = lastYear - firstYear + 1;
    if (withFactors) {
        std::vector<double> d10;
        for (int k = 0; k < years * s; ++k) {
            // k counts from the first period of the first year and t from the first observation.
            // With a start in period 3 of 12, k = 0 gives t = -2 and takes d10[10], the same
            // period one year on.
            const int t = k - (firstPeriod - 1);
            // yearAhead is indexed by period of the year, whereas d10 is indexed by observation.
            const int period = k % s;
            if (t < 0) d10.push_back(tables.d10[static_cast<size_t>(t + s)]);
            else if (t >= n) d10.push_back(tables.yearAhead[static_cast<size_t>(period)]);
            else d10.push_back(tables.d10[static_cast<size_t>(t)]);
        }
        for (int p = 0; p < s; ++p) d10.push_back(tables.yearAhead[static_cast<size_t>(p)]);
        WriteValues(table, d10);
    }
    std::vector<double> d11;
    for (int k = 0; k < years * s; ++k) {
        const int t = k - (firstPeriod - 1);
        d11.push_back(t < 0 || t >= n ? 0.0 : tables.d11[static_cast<size_t>(t)]);
    }
    // D11 follows D10 in the same file with no heading between them, so a reader must know from
    // the request whether factors come first.
    WriteValues(table, d11);
    std::fclose(table);

    std::FILE* result = std::fopen(run.resultPath.c_str(), "w");
    if (!result) return 4;
    std::fprintf(result, "%s\n", run.title.c_str());
    std::fprintf(result, "X-11 SEASONAL ADJUSTMENT, %s, PERIOD COVERED- %d.%d TO %d.%d\n",
                 request.mode == x11::AdjustmentMode::kAdditive ? "ADDITIVE" : "MULTIPLICATIVE", firstYear, firstPeriod,
                 lastYear, lastPeriod);
    // The seasonal filter and the sigma limits are fixed words here; only the trend length and the
    // ratio come from the run. Setting those options in the request would need this line changed
    // too.
    std::fprintf(result, "SEASONAL FILTER 3X5, HENDERSON TREND OF %d TERMS (I/C RATIO %.2f), SIGMA LIMITS 1.5 AND 2.5\n\n",
                 tables.trendLength, tables.icRatio);
    std::fputs(TableByYear("D10 FINAL SEASONAL FACTORS", tables.d10, firstYear, firstPeriod, s).c_str(), result);
    std::fputs(TableByYear("D11 FINAL SEASONALLY ADJUSTED SERIES", tables.d11, firstYear, firstPeriod, s).c_str(), result);
    std::fputs(TableByYear("D12 FINAL TREND CYCLE", tables.d12, firstYear, firstPeriod, s).c_str(), result);
    std::fputs(TableByYear("D13 FINAL IRREGULAR SERIES", tables.d13, firstYear, firstPeriod, s).c_str(), result);
    std::fclose(result);
    return 0;
}
