// What the two multivariate ARCH variance models share: the choice of the
// model by the first word of the variance text, the word splitting of that
// text, and the history shift.
#include "estimation/system/arch/mvarch_var_spec.h"

#include <cctype>
#include <cstring>

#include "core/text/current_error.h"

void ArchHistory::Shift() {
    if (columns < 2) return;
    std::memmove(values.data() + rows, values.data(), sizeof(double) * static_cast<size_t>(rows) * static_cast<size_t>(columns - 1));
}

MVArchVarSpec::~MVArchVarSpec() = default;

namespace {

std::string Upper(std::string text) {
    bool quoted = false;
    for (char& c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::vector<std::string> ArchSpecWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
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
    *name = Trim(word.substr(0, open));
    size_t close = word.rfind(')');
    if (close == std::string::npos || close < open) close = word.size();
    const std::string inside = word.substr(open + 1, close - open - 1);
    arguments->clear();
    size_t start = 0;
    while (true) {
        const size_t comma = inside.find(',', start);
        arguments->push_back(Trim(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

std::unique_ptr<MVArchVarSpec> MVArchVarSpec::Make(const std::string& text, int equations) {
    if (ErrorPending()) return nullptr;
    const std::vector<std::string> words = ArchSpecWords(Upper(text));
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
    for (size_t i = 1; i < words.size() && !ErrorPending(); ++i) spec->ParseOption(words[i]);
    if (ErrorPending()) return nullptr;
    return spec;
}
