// x12a: the X12 program run by the X12 procedure, given the stem of its
// specification file ("stem.SPC"; "-g folder" may follow). It reads the
// series block and the x11 block and adjusts with our own X-11 engine,
// writing "stem.ERR" (two banner lines, then the messages), "stem.OUT" and
// one "stem.NAME" file per saved table (two header lines, then a date code
// and a value per observation). The regARIMA blocks and the other options
// it cannot honour are "ERROR: ... not supported" lines, and nothing else
// is written.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "seasonal/programs/program_text.h"
#include "seasonal/x11/x11_engine.h"

using namespace seasonal_program;

namespace {

// Parses a specification file into named blocks of settings, turns the series and x11 blocks into
// an engine request, and writes the resulting tables. Problems are gathered in a list, not
// reported one by one, so a single run can show several unsupported settings. The list is checked
// after the blocks are sorted out and again before the engine runs, and any entry at those points
// ends the program with code 1. Later entries are warnings and leave the code at 0. The lambda
// that ends the run writes the list and closes the error file.
struct Block {
    std::string name;
    std::map<std::string, std::string> values;
};

// name{ key = value ... } blocks; a value is a quoted text, a parenthesised
// list or a word.
bool ParseSpecification(const std::string& text, std::vector<Block>* blocks, std::string* error) {
    // k is the one cursor through the text; each branch below leaves it just after what it has
    // read.
    size_t k = 0;
    auto skipBlanks = [&] {
        while (k < text.size()) {
            // A comment runs to the end of its line, but is seen only where blanks are skipped,
            // between blocks and settings. A # inside a value is kept as part of it.
            if (text[k] == '#') {
                while (k < text.size() && text[k] != '\n') ++k;
            } else if (text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n') {
                ++k;
            } else {
                break;
            }
        }
    };
    for (;;) {
        skipBlanks();
        // Empty text is a success with no blocks; main then reports the missing series and x11
        // blocks.
        if (k >= text.size()) return true;
        const size_t brace = text.find('{', k);
        if (brace == std::string::npos) {
            *error = "text outside a block: " + TrimLineBlanks(text.substr(k, 40));
            return false;
        }
        Block block;
        // Names and keys are put in lower case here, so later comparisons need only the lower-case
        // form. Values keep their case, since some are paths and titles.
        block.name = LowerAsciiLetters(TrimLineBlanks(text.substr(k, brace - k)));
        k = brace + 1;
        for (;;) {
            skipBlanks();
            if (k >= text.size()) {
                *error = "the block " + block.name + " is not closed";
                return false;
            }
            if (text[k] == '}') {
                ++k;
                break;
            }
            const size_t equals = text.find('=', k);
            if (equals == std::string::npos) {
                *error = "a setting without a value in the block " + block.name;
                return false;
            }
            const std::string key = LowerAsciiLetters(TrimLineBlanks(text.substr(k, equals - k)));
            // Only spaces and tabs are skipped after the equals sign, so a value must begin on the
            // same line. A line end there gives an empty value.
            k = equals + 1;
            while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
            std::string value;
            if (k < text.size() && text[k] == '"') {
                // There is no escape for a quote inside a quoted value: the next quote ends it,
                // even on a later line.
                const size_t close = text.find('"', k + 1);
                if (close == std::string::npos) {
                    *error = "an unclosed quote in the block " + block.name;
                    return false;
                }
                value = text.substr(k + 1, close - k - 1);
                k = close + 1;
            } else if (k < text.size() && text[k] == '(') {
                // A list, or groups written one after the other (an ARIMA
                // model "(0 1 1)(0 1 1)") kept whole.
                const size_t open = k;
                // Goes on only while another parenthesis opens directly after the last one closed;
                // a blank between two groups ends the value.
                while (k < text.size() && text[k] == '(') {
                    const size_t close = text.find(')', k);
                    if (close == std::string::npos) {
                        *error = "an unclosed list in the block " + block.name;
                        return false;
                    }
                    k = close + 1;
                }
                value = text.substr(open, k - open);
                // Only a single list loses its parentheses. "(d10 d11)" becomes "d10 d11", while
                // in "(0 1 1)(0 1 1)" the first closing parenthesis is at index 6 of 14
                // characters, so the text stays whole.
                if (value.find(')') == value.size() - 1) value = TrimLineBlanks(value.substr(1, value.size() - 2));
            } else {
                // The closing brace also ends a word and is left unread, so that "{period=12}"
                // gives 12 and the loop still sees the end of the block.
                const size_t end = text.find_first_of(" \t\r\n}", k);
                value = text.substr(k, (end == std::string::npos ? text.size() : end) - k);
                k = end == std::string::npos ? text.size() : end;
            }
            // A key repeated within a block keeps its last value.
            block.values[key] = value;
        }
        // A block is added only once its closing brace has been read.
        blocks->push_back(block);
    }
}

// Splits at spaces, commas and tabs and lowers the case, so "D10, d11" gives "d10" and "d11". The
// blank added to the list flushes the last word, and runs of separators give no empty words.
std::vector<std::string> Words(const std::string& list) {
    std::vector<std::string> words;
    std::string word;
    for (char c : list + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.empty()) words.push_back(LowerAsciiLetters(word));
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

}  // namespace

// Only the first argument is read; whatever follows the stem has no effect. Code 2 means that no
// error file could be started, 1 that the error file holds the reasons, and 0 that the run reached
// its end.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x12a stem [-g folder]\n");
        return 2;
    }
    const std::string stem = argv[1];
    std::FILE* errors = std::fopen((stem + ".ERR").c_str(), "w");
    if (!errors) return 2;
    std::fprintf(errors, " x12a: X-11 seasonal adjustment (Ostrel's own engine)\n\n");
    std::vector<std::string> problems;
    // Must be the last step of any path after the error file is opened, since the gathered lines
    // reach the file only here.
    auto finish = [&](int code) {
        for (const std::string& line : problems) std::fprintf(errors, "%s\n", line.c_str());
        std::fclose(errors);
        return code;
    };
    std::string text, error;
    std::vector<Block> blocks;
    if (!ReadText(stem + ".SPC", &text)) {
        problems.push_back("ERROR: cannot read the specification file " + stem + ".SPC");
        return finish(1);
    }
    if (!ParseSpecification(text, &blocks, &error)) {
        problems.push_back("ERROR: " + error);
        return finish(1);
    }
    // These point into the blocks vector, which therefore must not grow or be reassigned from here
    // on. If a block name occurs twice, the later block is used.
    const Block* seriesBlock = nullptr;
    const Block* x11Block = nullptr;
    for (const Block& block : blocks) {
        if (block.name == "series") seriesBlock = &block;
        else if (block.name == "x11") x11Block = &block;
        else problems.push_back("ERROR: the " + block.name + " block is not supported by this X12 program.");
    }
    if (!seriesBlock) problems.push_back("ERROR: the specification has no series block.");
    if (!x11Block) problems.push_back("ERROR: the specification has no x11 block.");
    // Has to come before the blocks are used: past this line both pointers are known to be set.
    if (!problems.empty()) return finish(1);

    x11::X11Request request;
    const auto& series = seriesBlock->values;
    const auto period = series.find("period");
    // Without a period the data is taken as monthly. The message below can read the period entry
    // because the default of 12 never leads to it.
    request.periodsPerYear = period == series.end() ? 12 : std::atoi(period->second.c_str());
    if (request.periodsPerYear != 12 && request.periodsPerYear != 4)
        problems.push_back("ERROR: period = " + period->second + " is not supported by this X12 program.");
    const auto start = series.find("start");
    int firstYear = 0, firstPeriod = 1;
    // Both numbers are required: "1990.3" gives year 1990 and period 3, while "1990" alone
    // converts one number and is refused.
    if (start == series.end() || std::sscanf(start->second.c_str(), "%d.%d", &firstYear, &firstPeriod) != 2)
        problems.push_back("ERROR: the series block has no start of the form year.period.");
    if (series.count("modelspan")) problems.push_back("ERROR: modelspan is not supported by this X12 program.");
    const auto file = series.find("file");
    // The test for a missing key comes first, so the end iterator is never read.
    if (file == series.end() || !ReadNumbers(file->second, &request.values))
        problems.push_back("ERROR: cannot read the data file of the series block.");
    request.firstPeriod = firstPeriod - 1;

    // This variable does not get in the way of names such as x11::AdjustmentMode, because C++
    // ignores variables when it looks up a name before "::".
    const auto& x11 = x11Block->values;
    std::vector<std::string> saved;
    bool trendOnly = false;
    // The map hands out the settings in alphabetical order of key, not in file order, so no branch
    // may rely on another setting having been read before it. Settings that are absent leave the
    // request's defaults in place.
    for (const auto& [key, value] : x11) {
        const std::string word = LowerAsciiLetters(value);
        if (key == "mode") {
            if (word == "add") request.mode = x11::AdjustmentMode::kAdditive;
            else if (word == "logadd") request.mode = x11::AdjustmentMode::kLogAdditive;
            else if (word == "mult") request.mode = x11::AdjustmentMode::kMultiplicative;
            else problems.push_back("ERROR: mode = " + value + " is not supported by this X12 program.");
        } else if (key == "seasonalma") {
            // s3x5 and x11default choose the same filter. The table is static and so is built
            // once.
            static const std::map<std::string, x11::SeasonalFilterKind> kFilters = {
                {"s3x1", x11::SeasonalFilterKind::k3x1},   {"s3x3", x11::SeasonalFilterKind::k3x3},
                {"s3x5", x11::SeasonalFilterKind::k3x5},   {"s3x9", x11::SeasonalFilterKind::k3x9},
                {"s3x15", x11::SeasonalFilterKind::k3x15}, {"stable", x11::SeasonalFilterKind::kStable},
                {"x11default", x11::SeasonalFilterKind::k3x5}};
            const auto found = kFilters.find(word);
            if (found == kFilters.end()) problems.push_back("ERROR: seasonalma = " + value + " is not supported.");
            else request.finalSeasonalFilter = found->second;
        } else if (key == "trendma") {
            // A word that is not a number converts to 0 and is refused by the same test as a
            // length that is too short; 13 passes and 12 does not.
            request.trendLength = std::atoi(value.c_str());
            if (request.trendLength < 3 || request.trendLength % 2 == 0)
                problems.push_back("ERROR: trendma = " + value + " is not an odd length of at least 3.");
        } else if (key == "sigmalim") {
            // Two forms are tried. For "1.5 2.5" the first stops at the missing comma after one
            // number, and the second then reads both from the start.
            if (std::sscanf(value.c_str(), "%lf , %lf", &request.sigmaLower, &request.sigmaUpper) != 2 &&
                std::sscanf(value.c_str(), "%lf %lf", &request.sigmaLower, &request.sigmaUpper) != 2)
                problems.push_back("ERROR: sigmalim = (" + value + ") is not two limits.");
        } else if (key == "type") {
            // "sa" and "summary" are accepted but change nothing; only "trend" alters the run.
            if (word == "trend") trendOnly = true;
            else if (word != "sa" && word != "summary") problems.push_back("ERROR: type = " + value + " is not supported.");
        } else if (key == "save") {
            saved = Words(value);
        } else if (key == "print" || key == "savelog") {
            // Print and log selections change nothing of what is written here.
        } else {
            problems.push_back("ERROR: " + key + " in the x11 block is not supported by this X12 program.");
        }
    }
    // A spectrum stops the run before anything is computed, whereas another unknown table name
    // only earns a warning once the known ones are written.
    for (const std::string& table : saved)
        if (table == "sp1" || table == "sp2")
            problems.push_back("ERROR: the spectrum " + table + " is not supported by this X12 program.");
    if (!problems.empty()) return finish(1);
    x11::X11Tables tables;
    // Done after all settings are read, so it replaces any filter that seasonalma chose.
    if (trendOnly) {
        // The trend alone: the series is not adjusted for seasonality.
        request.finalSeasonalFilter = x11::SeasonalFilterKind::kStable;
    }
    if (!x11::RunX11(request, &tables, &error)) {
        problems.push_back("ERROR: " + error);
        return finish(1);
    }
    // Puts neutral factors in D10 (1 where factors divide, 0 where they are subtracted) and the
    // input series in D11. D12 and D13 stay as the engine made them.
    if (trendOnly) {
        const double neutral = request.mode == x11::AdjustmentMode::kMultiplicative ||
                                       request.mode == x11::AdjustmentMode::kLogAdditive
                                   ? 1.0
                                   : 0.0;
        tables.d10.assign(request.values.size(), neutral);
        tables.d11 = request.values;
    }
    const int s = request.periodsPerYear;
    auto writeTable = [&](const std::string& name, const std::vector<double>& values, const char* title) {
        std::string upper = name;
        // The table name becomes the file's extension in capitals, so "d11" is written to
        // "stem.D11".
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        std::FILE* out = std::fopen((stem + "." + upper).c_str(), "w");
        if (!out) return;
        std::fprintf(out, "date\t%s\n------\t-----------------------\n", title);
        for (size_t t = 0; t < values.size(); ++t) {
            // Counts periods from the start of the first year. With a start of 1990.11 and s = 12,
            // t = 3 gives index 10 + 3 = 13, so year 1991, period 2 and the date code 199102.
            const int index = request.firstPeriod + static_cast<int>(t);
            // Seventeen significant digits let a reader recover the same double.
            std::fprintf(out, "%d%02d\t%.17g\n", firstYear + index / s, index % s + 1, values[t]);
        }
        std::fclose(out);
    };
    for (const std::string& table : saved) {
        if (table == "d10") writeTable(table, tables.d10, "Final seasonal factors");
        else if (table == "d11") writeTable(table, tables.d11, "Final seasonally adjusted data");
        else if (table == "d12") writeTable(table, tables.d12, "Final trend cycle");
        else if (table == "d13") writeTable(table, tables.d13, "Final irregular component");
        else if (table == "b1") writeTable(table, request.values, "Original series");
        else problems.push_back("WARNING: the table " + table + " is not made by this X12 program.");
    }
    // This report does not depend on the save list; it shows D10 and D11 after any replacement
    // made for a trend-only run.
    std::FILE* out = std::fopen((stem + ".OUT").c_str(), "w");
    if (out) {
        const auto title = series.find("title");
        std::fprintf(out, " X-11 seasonal adjustment of %s\n", title == series.end() ? "" : title->second.c_str());
        std::fprintf(out, " Mode: %s. Henderson trend of %d terms (I/C ratio %.2f), sigma limits %g and %g.\n\n",
                     request.mode == x11::AdjustmentMode::kAdditive        ? "additive"
                     : request.mode == x11::AdjustmentMode::kLogAdditive ? "log-additive"
                                                                           : "multiplicative",
                     tables.trendLength, tables.icRatio, request.sigmaLower, request.sigmaUpper);
        std::fputs(TableByYear(" D 10  Final seasonal factors", tables.d10, firstYear, firstPeriod, s).c_str(), out);
        std::fputs(TableByYear(" D 11  Final seasonally adjusted data", tables.d11, firstYear, firstPeriod, s).c_str(), out);
        std::fclose(out);
    }
    // Warnings about unknown table names are written by this call.
    return finish(0);
}
