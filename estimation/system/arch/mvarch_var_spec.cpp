// What the two multivariate ARCH variance models share: the choice of the
// model by the first word of the variance text, the word splitting of that
// text, and the history shift.
#include "estimation/system/arch/mvarch_var_spec.h"

#include <algorithm>
#include <cstring>

#include "core/text/current_error.h"
#include "core/text/text_case.h"

// Turns the variance text of a multivariate ARCH system into a model object, and runs that model's
// set-up over grids holding many coefficient vectors. Make splits an upper-cased copy of the text
// with ArchSpecWords, picks the subclass by the first word and lets it parse the rest. The grid
// methods lend each grid column to presample_ or unconditional_, call the subclass's InitHistory
// or ExpandCoefficients, and restore the model's own vector afterwards, so one object cannot run
// them on two threads at once. SizeHistory has to come before InitHistoryByColumn, which copies
// into cells already shaped.
void ArchHistory::Shift() {
    if (columns < 2) return;
    // The two ranges overlap, which memmove allows. With 2 rows and 3 columns, 4 doubles move up
    // by 2 places and the oldest column drops out.
    std::memmove(data + rows, data, sizeof(double) * static_cast<size_t>(rows) * static_cast<size_t>(columns - 1));
}

void ArchHistory::ViewCell(ArchHistory& out, const RealCube& grid, int z) {
    out.values.clear();
    out.rows = grid.RowCount();
    out.columns = grid.ColumnCount();
    out.data = grid.Slice(z).data;
}

void MVArchVarSpec::SizeHistory(RealCube& b1, RealCube& b2, RealCube& b3, int count) {
    // The shapes are those InitHistory gives one history.
    ArchHistory h1, h2, h3;
    InitHistory(h1, h2, h3);
    b1.Resize(h1.rows, h1.columns, count);
    b2.Resize(h2.rows, h2.columns, count);
    b3.Resize(h3.rows, h3.columns, count);
}

void MVArchVarSpec::InitHistoryByColumn(RealCube& b1, RealCube& b2, RealCube& b3, const RealCube& presample, int z) {
    // The loop overwrites the first M() values in place, so presample_ must already hold at least
    // that many.
    const std::vector<double> kept = presample_;
    const int m = M();
    RealCube* grids[3] = {&b1, &b2, &b3};
    for (int i = 0; i < presample.ColumnCount(); ++i) {
        const RealVector q = presample.Column(i, z);
        for (int j = 0; j < m; ++j) presample_[static_cast<size_t>(j)] = q[j];
        ArchHistory h[3];
        InitHistory(h[0], h[1], h[2]);
        for (int g = 0; g < 3; ++g) {
            ArchHistory cell;
            ArchHistory::ViewCell(cell, *grids[g], i);
            // The cell is a view, so this copy lands in slice i of the grid, which therefore needs
            // a slice for each presample column.
            std::copy(h[g].values.begin(), h[g].values.end(), cell.data);
        }
    }
    presample_ = kept;
}

bool MVArchVarSpec::ExpandCells(RealCube& out, const RealCube& in, const RealCube& presample, int count) {
    const std::vector<double> kept = unconditional_;
    const int m = M();
    std::vector<double> estimated(static_cast<size_t>(in.RowCount())), internal;
    bool ok = true;
    for (int z = 0; ok && z < count; ++z)
        for (int i = 0; ok && i < in.ColumnCount(); ++i) {
            const RealVector s = presample.Column(i, z), v = in.Column(i, z);
            for (int j = 0; j < m; ++j) unconditional_[static_cast<size_t>(j)] = s[j];
            for (int r = 0; r < v.length; ++r) estimated[static_cast<size_t>(r)] = v[r];
            ok = ExpandCoefficients(internal, estimated);
            // A failing column ends both loops with the earlier columns already written to out;
            // unconditional_ is still restored below.
            if (!ok) break;
            const RealVector target = out.Column(i, z);
            for (int r = 0; r < target.length; ++r) target[r] = internal[static_cast<size_t>(r)];
        }
    unconditional_ = kept;
    return ok;
}

MVArchVarSpec::~MVArchVarSpec() = default;

void AppendElementEquations(std::vector<std::string>& lines, const char* heading, const char* rule,
                            const std::vector<std::string>& named, const std::vector<std::string>& substituted) {
    lines.push_back(heading);
    lines.push_back(rule);
    for (const std::string& equation : named) {
        lines.push_back(equation);
        lines.push_back("");
    }
    lines.push_back("Substituted Coefficients:");
    lines.push_back(rule);
    for (const std::string& equation : substituted) {
        lines.push_back(equation);
        lines.push_back("");
    }
}

std::vector<std::string> ArchSpecWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        // A stray ')' leaves the depth at 0, so later blanks still split words. An unclosed '('
        // makes everything up to the end one word.
        if (c == ')' && depth > 0) --depth;
        if ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool SplitArchTerm(const std::string& word, std::string* name, std::vector<std::string>* arguments) {
    const size_t open = word.find('(');
    if (open == std::string::npos) return false;
    *name = TrimmedBlanks(word.substr(0, open), kLineBlanks);
    size_t close = word.rfind(')');
    // Without a ')' after the opening one, the argument list runs to the end of the word.
    if (close == std::string::npos || close < open) close = word.size();
    const std::string inside = word.substr(open + 1, close - open - 1);
    arguments->clear();
    size_t start = 0;
    while (true) {
        const size_t comma = inside.find(',', start);
        // "ARCH(1, INDEF)" gives the arguments "1" and "INDEF"; empty parentheses give one empty
        // argument, not an empty list.
        arguments->push_back(TrimmedBlanks(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start), kLineBlanks));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

std::unique_ptr<MVArchVarSpec> MVArchVarSpec::Make(const std::string& text, int equations) {
    if (ErrorPending()) return nullptr;
    const std::vector<std::string> words = ArchSpecWords(UpperAsciiOutsideQuotes(text));
    if (words.size() < 2) {
        SetErrorWithChars(kErrorDuplicateSpecification, words.empty() ? "" : words[0].c_str(), "");
        return nullptr;
    }
    std::unique_ptr<MVArchVarSpec> spec;
    if (words[0] == "@CCC") spec = std::make_unique<MVArchVarSpecCCC>();
    else if (words[0] == "@DIAGVECH") spec = std::make_unique<MVArchVarSpecDiagVech2>(false);
    else if (words[0] == "@DIAGBEKK") spec = std::make_unique<MVArchVarSpecDiagVech2>(true);
    else {
        SetErrorWithChars(kErrorInvalidOption, words[0].c_str(), "");
        return nullptr;
    }
    spec->SetEquationCount(equations);
    // Word 0 has already chosen the model. Parsing stops at the first error and the half-built
    // specification is discarded; Validate and CountCoefficients are left to the caller.
    for (size_t i = 1; i < words.size() && !ErrorPending(); ++i) spec->ParseOption(words[i]);
    if (ErrorPending()) return nullptr;
    return spec;
}
