// Recognising and rewriting specification texts.
#include "core/text/specification_text.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

#include "core/memory/allocators.h"
#include "core/numbers/data_text_access.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"
#include "core/text/specification_services.h"
#include "core/text/temp_strings.h"

namespace {

// Lower-case letters are not word characters here, so ReplaceWord works as meant on upper-cased
// text. The terminating zero is none either, which lets a name at the very end of a text count as
// a whole word.
bool IsWordChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; }

// The logical words AND, OR and NOT are read in any letter case: a text
// is not always upper-cased before it is looked at.
bool StartsWith(const char* p, const char* prefix) { return strncasecmp(p, prefix, std::strlen(prefix)) == 0; }

// The words of a text as NextWord reads them.
std::vector<std::string> Words(const vstring& text) {
    // Reads through a command of its own, so the caller's cursor stays where it is, and the
    // strings returned stay valid when the caller then overwrites its text.
    command reader(text);
    reader.ResetCursor();
    std::vector<std::string> words;
    while (!reader.AtEnd()) {
        vstring& word = reader.NextWord();
        // An empty word ends the reading only at the end of the text or under a pending error;
        // otherwise it is skipped. After an error the words read so far are still returned, so a
        // caller that cares must test ErrorPending itself.
        if (word.IsEmpty()) {
            if (reader.AtEnd() || ErrorPending()) break;
            continue;
        }
        words.emplace_back(word.c_str());
    }
    return words;
}

bool IsCoefficientWord(const std::string& word) { return word == "C"; }

}  // namespace

// One pass that remembers whether an operand has just been read and whether something separates it
// from the next character. In "Y = A B" the sign gives result 3, but B then follows A after only a
// blank, so the answer turns to 0. That is why the scan goes on to the end of the text after a
// sign was found.
int FindAssignmentSign(const vstring& text) {
    const char* s = text.c_str();
    const int n = text.Length();
    int depth = 0;
    bool operand = false;
    bool separated = false;
    int result = 0;
    int i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 1 && c <= 32) {
            separated = true;
            ++i;
        } else if (c == '"') {
            ++i;
            while (i < n && s[i] != '"') ++i;
            // Steps over the closing quote only when there is one; an unclosed quote takes the
            // rest of the text. An "=" between quotes is never seen as a sign.
            if (i < n) ++i;
            operand = true;
            separated = false;
        } else if (c == '(' || c == '[') {
            ++depth;
            operand = false;
            separated = true;
            ++i;
        } else if (c == ')' || c == ']') {
            --depth;
            operand = true;
            // A closing bracket separates even without a blank: in "(A)B" the B counts as a second
            // operand and needs a logical keyword before it.
            separated = true;
            ++i;
        } else if (c == '=') {
            // The first "=" outside brackets with an operand before it wins: "C(1)=C(2)=0" gives
            // 5. "F(A=1)" has its sign at depth 1, and "=X" has no operand before it, so both give
            // 0.
            if (result == 0 && depth == 0 && operand) result = i + 1;
            operand = false;
            separated = true;
            ++i;
        } else if (std::strchr("*+,-/<>^", c)) {
            // Clearing operand here is what keeps "Y >= X" from being an assignment: the "=" right
            // after ">" finds no operand before it.
            operand = false;
            separated = true;
            ++i;
        } else if (separated && operand) {
            // A second operand after only blanks: only a logical keyword may
            // join the two.
            int keyword = 0;
            if (StartsWith(s + i, "AND") || StartsWith(s + i, "NOT")) keyword = 3;
            else if (StartsWith(s + i, "OR")) keyword = 2;
            if (keyword == 0) return 0;
            i += keyword;
            char after = s[i];
            // The keyword was matched as a prefix only, so the character after it decides: "A
            // ORDER" stops here at the D. The terminating zero also fails the test, so a text
            // ending in a keyword gives 0.
            if (after != ' ' && after != '(' && after != '+' && after != '-') return 0;
            while (s[i] == ' ') ++i;
            // Takes the NOT of "A AND NOT B" together with the AND, so that B is read as a fresh
            // operand.
            if (StartsWith(s + i, "NOT ")) i += 4;
            operand = false;
            separated = false;
        } else {
            // The operand test limits this to a NOT that starts an operand; the one inside "KNOT "
            // stays part of the name. The blank after NOT is left for the next round.
            if (!operand && StartsWith(s + i, "NOT ")) {
                i += 3;
                continue;
            }
            operand = true;
            separated = false;
            ++i;
        }
    }
    return result;
}

void ParenthesiseIfCompound(vstring& text) {
    const char* s = text.c_str();
    const int n = text.Length();
    if (n == 0) return;
    // The first character matters only as an opening parenthesis, so a leading sign does not make
    // "-X" compound. "A+B" becomes "(A+B)", while "(A+B)" stays as it is because its plus stands
    // at depth 1.
    int depth = s[0] == '(' ? 1 : 0;
    bool compound = false;
    for (int i = 1; i < n && !compound; ++i) {
        char c = s[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (std::strchr("+-<=>", c) || StartsWith(s + i, " AND ") || StartsWith(s + i, " OR ")))
            compound = true;
    }
    if (!compound) return;
    vstring& enclosed = NextTempString();
    enclosed.AssignChar('(');
    enclosed.Append(text);
    enclosed.AppendChar(')');
    text = enclosed;
}

bool ReplaceWord(vstring& text, const char* name, const char* replacement) {
    const int nameLength = static_cast<int>(std::strlen(name));
    // An empty name would match at every position, and the search, moving on by one, could step
    // past the end of the text.
    if (nameLength == 0) return false;
    const char* s = text.c_str();
    // The search is case-sensitive and resumes one character after a rejected hit. Replacing X by
    // Y in "X1+X" rejects the first X because a 1 follows it, and gives "X1+Y".
    for (const char* hit = std::strstr(s, name); hit; hit = std::strstr(hit + 1, name)) {
        bool startsWord = hit == s || !IsWordChar(hit[-1]);
        bool endsWord = !IsWordChar(hit[nameLength]);
        if (!startsWord || !endsWord) continue;
        // The new text is assembled apart, since s and hit point into the text that is about to be
        // overwritten.
        std::string rebuilt(s, hit - s);
        rebuilt += replacement;
        rebuilt += hit + nameLength;
        text = rebuilt.c_str();
        return true;
    }
    return false;
}

unsigned char RemoveAccent(unsigned char b) {
    if (b < 128) return b;
    switch (b) {
        case 0x8A: return 'S';
        case 0x8E: return 'Z';
        case 0x9A: return 's';
        case 0x9E: return 'z';
        case 0x9F: case 0xDD: return 'Y';
        case 0xC7: return 'C';
        case 0xD1: return 'N';
        case 0xD8: return 'O';
        case 0xDF: return 's';
        case 0xE7: return 'c';
        case 0xF1: return 'n';
        case 0xF8: return 'o';
        case 0xFD: case 0xFF: return 'y';
        default: break;
    }
    if (b >= 0xC0 && b <= 0xC5) return 'A';
    if (b >= 0xC8 && b <= 0xCB) return 'E';
    if (b >= 0xCC && b <= 0xCF) return 'I';
    if (b >= 0xD2 && b <= 0xD6) return 'O';
    if (b >= 0xD9 && b <= 0xDC) return 'U';
    if (b >= 0xE0 && b <= 0xE5) return 'a';
    if (b >= 0xE8 && b <= 0xEB) return 'e';
    if (b >= 0xEC && b <= 0xEF) return 'i';
    if (b >= 0xF2 && b <= 0xF6) return 'o';
    if (b >= 0xF9 && b <= 0xFC) return 'u';
    // A byte without an entry, such as 0xC6, comes back unchanged; MakeLegalName then turns it
    // into "_" because it is no plain letter.
    return b;
}

void MakeLegalName(vstring& text, bool noUniqueness) {
    text.Trim();
    text.MakeUpperAll();
    std::string name = text.c_str();
    // Tested before the leading digit below, so that "12" becomes "NUM12" and not "_12".
    if (text.IsInteger()) name = "NUM" + name;
    // Letters and digits are those of the C locale: a byte above 127 only
    // becomes a letter through the accent table.
    auto isLetter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    auto replaced = [&](unsigned char c) {
        unsigned char plain = RemoveAccent(c);
        return isLetter(plain) ? static_cast<char>(plain) : '_';
    };
    if (!name.empty()) {
        unsigned char first = static_cast<unsigned char>(name[0]);
        if (!isLetter(first) && first != '_') {
            // A leading digit is kept behind an underscore, while any other illegal first
            // character is itself replaced: "2 x" ends as "_2_X", and a leading "$" becomes "_".
            if (isDigit(first)) name = "_" + name;
            else name[0] = replaced(first);
        }
    }
    // Starts at the second character because the first was settled above; from here on digits and
    // "$" are legal too.
    for (size_t k = 1; k < name.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(name[k]);
        if (!isLetter(c) && !isDigit(c) && c != '_' && c != '$') name[k] = replaced(c);
    }
    // The cut comes before the checks below, so they look at the name as it will be used: two long
    // names that differ only after the 24th character do collide.
    if (name.size() > 24) name.resize(24);
    text = name.c_str();
    bool reserved = IsReservedName(text.c_str());
    bool taken = !noUniqueness && FindPageObject(text.c_str(), 0) != nullptr;
    if (reserved || taken) MakeFreePageName(text);
}

void InsertCoefficientC(vstring& text, int n) {
    std::vector<std::string> words;
    // Every C is taken out first, so n counts positions among the other words: "Y C X" with n = 1
    // gives "C Y X ", and with n = 9 "Y X C ". An n below 1 also puts C first.
    for (const std::string& word : Words(text))
        if (!IsCoefficientWord(word)) words.push_back(word);
    size_t position = n >= 1 ? static_cast<size_t>(n - 1) : 0;
    if (position > words.size()) position = words.size();
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(position), "C");
    std::string rebuilt;
    for (const std::string& word : words) rebuilt += word + " ";
    text = rebuilt.c_str();
}

void RemoveCoefficientC(vstring& text) {
    std::string rebuilt;
    for (const std::string& word : Words(text))
        if (!IsCoefficientWord(word)) rebuilt += word + " ";
    text = rebuilt.c_str();
}

void AssignBraceList(command& text, const vstring& source) {
    vstring copy(source);
    // Blanks must go before the commas become blanks; in the other order the separators would
    // vanish and the words run together. The work is done on a copy, so the source keeps its text.
    copy.RemoveBlanks();
    std::string list = copy.c_str();
    for (char& c : list)
        if (c == ',') c = ' ';
    if (list.size() >= 2 && list.front() == '{' && list.back() == '}') list = list.substr(1, list.size() - 2);
    text = vstring(list.c_str());
    text.ResetCursor();
}

void ToBraceList(command& text) {
    std::string list = "{";
    bool first = true;
    for (const std::string& word : Words(text)) {
        if (!first) list += ", ";
        list += word;
        first = false;
    }
    list += "}";
    text = vstring(list.c_str());
    text.ResetCursor();
}

vstring& ExpandChainedAssignments(const vstring& text) {
    std::string source = text.c_str();
    std::string result;
    size_t start = 0;
    while (true) {
        size_t comma = source.find(',', start);
        std::string item = source.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The text after the last "=" is the value shared by all names of the item. In
        // "c(1)=c(2)=0" the value is "=0", and the loop below writes it after c(1) and again after
        // c(2). An item without "=" passes through unchanged.
        size_t lastEquals = item.rfind('=');
        if (lastEquals == std::string::npos) {
            result += item;
        } else {
            std::string value = item.substr(lastEquals);
            size_t nameStart = 0;
            while (true) {
                size_t equals = item.find('=', nameStart);
                std::string name = item.substr(nameStart, equals - nameStart);
                // The last "=" is always reached, since each search starts at or before it; this
                // is what ends the loop.
                if (equals == lastEquals) {
                    result += name + value;
                    break;
                }
                result += name + value + ",";
                nameStart = equals + 1;
            }
        }
        if (comma == std::string::npos) break;
        result += ",";
        start = comma + 1;
    }
    vstring& expanded = NextTempString();
    expanded = result.c_str();
    return expanded;
}

vstring& ExpandGroupNames(const vstring& text) {
    const DataTextAccess& services = GetDataTextAccess();
    std::string result;
    for (const std::string& word : Words(text)) {
        nobject* group = nullptr;
        if (word.find('?') == std::string::npos) group = FindPageObject(word.c_str(), kTypeGroup);
        const char* members = group && services.GroupMemberListText ? services.GroupMemberListText(group) : nullptr;
        // A word that is no group, or a group whose member text cannot be had, stands for itself.
        result += members ? members : word;
        result += " ";
    }
    vstring& expanded = NextTempString();
    expanded = result.c_str();
    return expanded;
}

bool ClassifySpecification(const char* text, int* linear, int* armaFlags) {
    command specification;
    specification.AssignUpperOutsideQuotes(text ? text : "");
    if (FindAssignmentSign(specification) > 0) {
        // An assigned formula would have to be compiled to tell its ARMA
        // terms and nonlinear coefficients, which is not wired to the core.
        SetErrorWithChars(kErrorInternal, "", "no formula compiler");
        // The two outputs are left untouched on this path, so a caller must not read them after
        // false.
        return false;
    }
    *linear = 1;
    *armaFlags = 0;
    for (const std::string& word : Words(specification)) {
        vstring head(word.c_str());
        // Only the head of a term counts: "AR(1)" is compared as "AR". A list with AR(1) and
        // SMA(4) gives flags 1 + 2 = 3, after which no further word can add anything.
        head.StripTrailingArguments();
        if (head.EqualsChars("AR") || head.EqualsChars("SAR")) *armaFlags |= 1;
        if (head.EqualsChars("MA") || head.EqualsChars("SMA")) *armaFlags |= 2;
        if (*armaFlags == 3) break;
    }
    return !ErrorPending();
}

void ParseParamStatement(command& text) {
    if (ErrorPending() || CheckWorkfileAvailable(0) != 0) return;
    text.MakeUpperAll();
    text.ResetCursor();
    // Kept as a copy, because NextWord is called again for the value while this word's pair is
    // still being handled.
    vstring word = text.NextWord();
    if (word.EqualsChars("PARAM") || word.EqualsChars("@PARAM")) word = text.NextWord();
    while (!ErrorPending() && !word.IsEmpty()) {
        // A bare number is an index into C, so "PARAM 2 0.5" sets C(2) to 0.5; any other word must
        // bring its own index in parentheses.
        vstring vectorName("C");
        vstring indexText;
        if (IsNumericText(word.c_str())) {
            indexText = word;
        } else {
            vstring name(word);
            vstring* arguments = name.SplitArguments(nullptr, 20);
            if (ErrorPending()) return;
            vectorName = name;
            indexText = arguments ? arguments[0] : vstring();
        }
        if (!indexText.IsInteger()) {
            SetError(kErrorParam);
            return;
        }
        vstring value = text.NextWord();
        if (!IsNumericText(value.c_str())) {
            SetError(kErrorParam);
            return;
        }
        // Each pair is stored before the next is read, so an error in a later pair leaves the
        // earlier coefficients changed.
        nobject* vector = FindPageObject(vectorName.c_str(), kTypeCoef);
        if (!vector) {
            // A name the page does not hold is reported: a PARAM statement
            // that set nothing must not look as if it had worked.
            SetErrorWithText(kErrorNotDefined, vectorName, EmptyVString());
            return;
        }
        int index = indexText.ToInt();
        ObjectHeader* header = vector->Header();
        // A vector without a header counts as empty, so every index into it is out of range.
        int length = header ? header->elementCount : 0;
        auto* elements = dynamic_cast<vmatrix*>(vector);
        if (index < 1 || index > length || !elements) {
            SetErrorWithChars(kErrorIndexOutOfRange, "", "in Param statement");
            return;
        }
        // Indexes in the statement are 1-based and elements are counted from 0: C(2) is element 1.
        double* element = elements->ElementAt(0, index - 1);
        if (!element) return;
        *element = value.ParseNumber();
        vector->MarkModified();
        word = text.NextWord();
    }
}

int DoubleBlockLength(const double* block) {
    // The length comes from the allocator's record of the size, so the block must be one from the
    // object allocator; 24 bytes make 3 doubles. A null block has length 0, which makes
    // FillDoubles do nothing.
    return block ? static_cast<int>(ObjectMemorySize(block) / sizeof(double)) : 0;
}

void FillDoubles(double* block, double x) {
    for (int k = 0, n = DoubleBlockLength(block); k < n; ++k) block[k] = x;
}

void FillDoublesFromText(command& text, double* block, int exactCount) {
    if (ErrorPending()) return;
    const int n = DoubleBlockLength(block);
    // Filled with NA before anything is checked, so that a refused list leaves missing values and
    // not old numbers.
    FillDoubles(block, NA);
    std::vector<std::string> words = Words(text);
    const int k = static_cast<int>(words.size());
    if (k == 0) {
        SetError(kErrorMoreArguments);
        return;
    }
    if (!IsNumericText(words[0].c_str())) {
        FillDoublesFromNamedObject(text, block, exactCount);
        return;
    }
    // A single number fills the whole block when no exact count is asked: "5" into three elements
    // gives 5, 5, 5. With exactCount set it must pass the count checks below, which it does only
    // for a block of one element.
    if (k == 1 && exactCount == 0) {
        double value = ToNumber(vstring(words[0].c_str()));
        FillDoubles(block, value);
        if (IsMissing(value)) SetError(kErrorMissingValue);
        return;
    }
    if (k < n) {
        SetError(kErrorMoreArguments);
        return;
    }
    if (k > n) {
        SetError(kErrorTooManyArguments);
        return;
    }
    bool missing = false;
    for (int i = 0; i < n; ++i) {
        block[i] = ToNumber(vstring(words[i].c_str()));
        missing = missing || IsMissing(block[i]);
    }
    // Raised once, after every value is stored, so the block holds the full list even when the
    // error is set.
    if (missing) SetError(kErrorMissingValue);
}

void FillDoublesFromNamedObject(const vstring& text, double* block, int exactCount) {
    if (ErrorPending()) return;
    std::vector<std::string> words = Words(text);
    if (words.empty()) {
        SetError(kErrorMoreArguments);
        return;
    }
    if (words.size() > 1) {
        SetError(kErrorOneArgument);
        return;
    }
    vstring name(words[0].c_str());
    name.MakeUpperAll();
    nobject* source = FindPageObject(name.c_str(), 0);
    if (!source) {
        SetErrorWithText(kErrorNotDefined, name, EmptyVString());
        return;
    }
    int type = source->GetTypeCode();
    // A scalar is refused when exactCount is 1. The early returns of this method leave the block
    // as it was; the NA values after a failed FillDoublesFromText come from that method's own
    // fill.
    bool copyable = (type == kTypeScalar && exactCount != 1) || type == kTypeMatrix || type == kTypeVector;
    const NumericObjectCopyAccess& numeric = GetNumericObjectCopyAccess();
    // Without a registered copy hook even a matrix or vector ends in the type mismatch error.
    if (!copyable || !numeric.CopyToDoubles) {
        SetError(kErrorTypeMismatch);
        return;
    }
    numeric.CopyToDoubles(source, block, DoubleBlockLength(block), exactCount);
}

vstring& MathExprText(const void* expression, int option) {
    vstring& result = NextTempString();
    result.Clear();
    const ExpressionEngineAccess& access = GetExpressionEngineAccess();
    if (!access.SymbolicText) {
        SetErrorWithChars(kErrorNotAvailableYet, "Symbolic expressions", nullptr);
        return result;
    }
    int size = ScratchBufferSize();
    // The answer is the size the text needs, also when the buffer was too small for it; zero or
    // less means there is no text, and the result stays empty.
    int need = access.SymbolicText(expression, GetThreadTextBuffer(), size, option);
    if (need <= 0) return result;
    if (need <= size) {
        result.AssignFromChars(GetThreadTextBuffer());
        return result;
    }
    // Too small: one retry with the size the library asked for, in the
    // grown scratch buffer, or in a block of its own past the scratch
    // buffer's largest size.
    if (EnsureScratchBuffer(need, 1048576)) {
        // The buffer is fetched anew because growing it may have moved it. The text is taken only
        // if the second call needs the same size as the first; otherwise the result stays empty.
        if (access.SymbolicText(expression, GetThreadTextBuffer(), ScratchBufferSize(), option) == need)
            result.AssignFromChars(GetThreadTextBuffer());
        return result;
    }
    std::vector<char> block(static_cast<size_t>(need));
    if (access.SymbolicText(expression, block.data(), need, option) == need) result.AssignFromChars(block.data());
    return result;
}
