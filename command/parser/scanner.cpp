// The statement scanner, written by hand after the token rules of the
// language: longest match, the leading-word forms of the first word of a
// statement, string literals, FOR string lists and member names.
#include "command/parser/scanner.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <strings.h>

#include "command/keyword_tables.h"
#include "command/parser/parse_allocation.h"
#include "command/parser/program_variable.h"
#include "command/program/program_variables.h"
#include "core/numbers/na.h"
#include "core/numbers/number_parse.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"

namespace {

// Turns one statement line into grammar tokens and leaves the value of the latest one in a shared
// state object. NextToken picks a scan method by start condition: 0 is ordinary text, 4 and 8 read
// the two lists of a string FOR, and 6 reads the member name after a dot. The first word of a line
// takes its own path, which tells flow words from assignment targets. Words are looked up in
// keyword tables, and those that are not operators or flow words become symbols of the program's
// variables. Reset has to come between two lines, since a finished scan stays finished.
ScannerState scannerState;

// A keyword table read once into a hash map: the scanner looks every name
// up in the operator and member tables, which are read row by row
// otherwise. The first row of a word wins, as in LookupKeyword.
class KeywordIndex {
public:
    // The map keeps pointers to the table's rows, so the table must outlive the index. A row with
    // a null keyword ends the table.
    explicit KeywordIndex(const KeywordEntry* table) {
        for (const KeywordEntry* row = table; row->keyword; ++row) rows_.emplace(row->keyword, row);
    }
    // The token of an upper-case word, 0 when the table has no row for it.
    int Lookup(const char* word, int* subCode) const {
        // Keys match by exact case, so the word must already be in upper case. On a miss subCode
        // keeps its old value.
        auto found = rows_.find(word);
        if (found == rows_.end()) return 0;
        if (subCode) *subCode = found->second->subCode;
        return found->second->token;
    }

private:
    std::unordered_map<std::string, const KeywordEntry*> rows_;
};

const KeywordIndex& OperatorIndex() {
    // Built on the first call and then kept, so the table is walked once however many names are
    // scanned.
    static const KeywordIndex index(OperatorKeywordTable);
    return index;
}

const KeywordIndex& MemberIndex() {
    static const KeywordIndex index(EstimationMemberKeywordTable);
    return index;
}

// Returned by a scan method that consumed text without producing a token. It must differ from
// every token, including kTokenAborted, which is negative too.
constexpr int kSkip = -100;

// Takes an unsigned char because bytes from 0x80 up would be negative in a signed char and fail
// the range tests; hence the casts at the calls.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0x80 && c <= 0x9A) ||
           (c >= 0xA0 && c <= 0xA7);
}
bool IsNameChar(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '$'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// strchr also finds the zero that ends its list, so a zero byte is ruled out first. Dot, colon and
// double quote are no delimiters: a name that runs straight into a double quote ends in a syntax
// error.
bool IsDelim(char c) { return c == '\n' || (c != 0 && std::strchr("\t '()*+,-/<=>^", c) != nullptr); }
bool IsDelim2(char c) { return c != '=' && IsDelim(c); }

}  // namespace

ScannerState& TheScannerState() { return scannerState; }

MyScan::MyScan(int size) : size_(size) {
    // One character more than size_, so that a word of exactly size_ characters still has room for
    // its terminator.
    text_ = NewParseArray<char>(static_cast<size_t>(size) + 1);
    usable_ = text_ != nullptr;
}

MyScan::~MyScan() { delete[] text_; }

void MyScan::SetInput(const vstring& text) {
    vstring prepared(text);
    // Only a text with both characters can need the rewrite. FindChar is used here as counting
    // from 1, with 0 for not found.
    if (prepared.FindChar('^') > 0 && prepared.FindChar('-') > 0) {
        for (int i = 0; i < prepared.Length(); ++i) {
            if (prepared[i] != '-') continue;
            int before = i - 1;
            while (before >= 0 && IsBlank(prepared[before])) --before;
            // In A-B^2 the nearest non-blank before the minus is A, so it is a subtraction and
            // stays as it is.
            if (before < 0 || (prepared[before] != '(' && prepared[before] != '=')) continue;
            int depth = 0;
            bool power = false;
            // Looks for a "^" on the first factor after the minus. Parentheses are skipped by
            // depth, and another operator or the end of the enclosing group stops the search:
            // Y=-(A+B)^2 becomes Y=0-(A+B)^2, while Y=-2*X^2 stops at "*" and is left alone.
            for (int j = i + 1; j < prepared.Length(); ++j) {
                char c = prepared[j];
                if (c == '(') ++depth;
                else if (c == ')' && --depth < 0) break;
                else if (depth == 0 && c == '^') { power = true; break; }
                else if (depth == 0 && std::strchr("*+-/", c)) break;
            }
            if (!power) continue;
            prepared.Insert(vstring("0"), i);
            // The minus has moved one place to the right; this steps over the new zero, and the
            // loop then passes the minus.
            ++i;
        }
    }
    if (prepared.Length() > kScannerLineLimit) {
        SetError(kErrorLineTooLong);
        // An empty line still scans as one end-of-line token followed by end of input.
        line_.Clear();
    } else {
        line_ = prepared;
    }
    position_ = 0;
}

// Leaves line_ alone, so the same line can be scanned again. ended_ is cleared only here: without
// this call a finished scanner keeps returning end of input, even after a new SetInput.
void MyScan::Reset() {
    scannerState.parenDepth = 0;
    scannerState.leftSide = 1;
    scannerState.memberObject = nullptr;
    scannerState.value = ScannerValue();
    startCondition_ = 0;
    lineStart_ = true;
    ended_ = false;
    position_ = 0;
}

void MyScan::BeginExpression() {
    lineStart_ = false;
    scannerState.leftSide = 0;
}

// Gives each line a virtual newline at its end and zeros beyond it, so loops and look-ahead such
// as CharAt(i + 2) need no bounds checks. pos must not be negative.
char MyScan::CharAt(int pos) const {
    if (pos < line_.Length()) return line_[pos];
    return pos == line_.Length() ? '\n' : 0;
}

// The message is not used; the pending error code carries the failure, and an earlier error is
// kept. The position moves to the virtual newline, so the next token is the end of line.
void MyScan::Error(const char*) {
    scannerState.parenDepth = 0;
    if (!ErrorPending()) SetError(kErrorSyntax);
    position_ = line_.Length();
    startCondition_ = 0;
}

// Walks the longest name at pos without changing any state. A "!" or "%" counts only with a name
// character after it, and a "}" only while such a part is open: {%X}_1 gives 6, and X% followed by
// a blank gives 1.
int MyScan::MatchName(int pos) const {
    auto mark = [](char c) { return c == '!' || c == '%'; };
    // Whether a name part begins at j: a letter, a "!" or "%" part, or a
    // braced one.
    auto startsName = [&](int j) {
        const char c = CharAt(j);
        return IsLetter(static_cast<unsigned char>(c)) ||
               (mark(c) && IsNameChar(static_cast<unsigned char>(CharAt(j + 1)))) ||
               (c == '{' && mark(CharAt(j + 1)) && IsNameChar(static_cast<unsigned char>(CharAt(j + 2))));
    };
    int i = pos;
    bool segment = false;  // inside a "!" or "%" part, where one "}" may close it
    bool qualified = false;  // a "::" has been taken
    unsigned char c = static_cast<unsigned char>(CharAt(i));
    if (IsLetter(c)) {
        i += 1;
    } else if (mark(c) && IsNameChar(static_cast<unsigned char>(CharAt(i + 1)))) {
        i += 2;
        segment = true;
    } else if (c == '{' && mark(CharAt(i + 1)) && IsNameChar(static_cast<unsigned char>(CharAt(i + 2)))) {
        i += 3;
        segment = true;
    } else {
        return 0;
    }
    for (;;) {
        unsigned char d = static_cast<unsigned char>(CharAt(i));
        if (d == '\n' || d == 0) break;
        if (IsNameChar(d)) {
            ++i;
        } else if (mark(d) && IsNameChar(static_cast<unsigned char>(CharAt(i + 1)))) {
            i += 2;
            segment = true;
        } else if (d == '{' && mark(CharAt(i + 1)) && IsNameChar(static_cast<unsigned char>(CharAt(i + 2)))) {
            i += 3;
            segment = true;
        } else if (d == '}' && segment) {
            ++i;
            segment = false;
        } else if (d == ':' && CharAt(i + 1) == ':' && !qualified && !segment && startsName(i + 2)) {
            // PAGE::NAME, a series of another page (or a database object):
            // one name, which the evaluator hands to the page's resolver.
            i += 2;
            // PAGE::NAME jumps from index 4 to 6 and ends at 10, while A::B::C stops at the second
            // "::" with 4. An open part blocks the qualifier: %P::X matches only %P, but {%P}::X
            // matches whole.
            qualified = true;
        } else {
            break;
        }
    }
    return i - pos;
}

int MyScan::MatchAtName(int pos) const {
    // A letter must follow the "@", so @2SSR gives 0 here and ScanMember takes that form itself.
    if (CharAt(pos) != '@' || !IsLetter(static_cast<unsigned char>(CharAt(pos + 1)))) return 0;
    int i = pos + 2;
    while (IsNameChar(static_cast<unsigned char>(CharAt(i))) && CharAt(i) != '\n') ++i;
    return i - pos;
}

int MyScan::NextToken() {
    if (!usable_ || ended_) return kTokenEndOfInput;
    for (;;) {
        // Only EndOfLine moves position_ past the line, so the end-of-line token comes once and
        // end of input follows it.
        if (position_ > line_.Length()) {
            ended_ = true;
            return kTokenEndOfInput;
        }
        int token = kSkip;
        switch (startCondition_) {
            case 4: token = ScanForVariables(); break;
            case 8: token = ScanForValues(); break;
            case 6: token = ScanMember(); break;
            default: token = ScanNormal(); break;
        }
        if (token == kTokenAborted) ended_ = true;
        // Each skip has moved position_ forward, so the loop is bound to reach the end of the
        // line.
        if (token != kSkip) return token;
    }
}

// Puts back everything that lasts for one line. An unbalanced parenthesis count sets an error
// unless one is pending, but the end-of-line token is returned either way.
int MyScan::EndOfLine() {
    scannerState.leftSide = 1;
    if (scannerState.parenDepth != 0 && !ErrorPending()) SetError(kErrorUnmatchedParenthesis);
    scannerState.parenDepth = 0;
    scannerState.memberObject = nullptr;
    startCondition_ = 0;
    lineStart_ = true;
    position_ = line_.Length() + 1;
    scannerState.value = ScannerValue();
    scannerState.value.tag = ScannerValue::kInteger;
    scannerState.value.integer = kTokenEndOfLine;
    return kTokenEndOfLine;
}

// Hands the pending error code over as the token's value and drops the rest of the line, so an
// end-of-line token comes next.
int MyScan::ErrorToken() {
    scannerState.value = ScannerValue();
    scannerState.value.tag = ScannerValue::kInteger;
    scannerState.value.integer = ErrorCode();
    position_ = line_.Length();
    startCondition_ = 0;
    return kTokenScanError;
}

int MyScan::ScanNormal() {
    const int length = line_.Length();
    if (lineStart_) {
        // Cleared before any return, so the first-word rules apply once per line.
        lineStart_ = false;
        int q = position_;
        while (IsBlank(CharAt(q))) ++q;
        char c = CharAt(q);
        if (c == '@') {
            // A line that begins with "@" is an empty statement.
            position_ = length;
            return kSkip;
        }
        // =X gives kTokenShow. A "==" at the very start is left to the operator switch below,
        // which reads it as a comparison.
        if (c == '=' && !(q == position_ && CharAt(q + 1) == '=')) {
            scannerState.leftSide = 0;
            position_ = q + 1;
            scannerState.value = ScannerValue();
            scannerState.value.tag = ScannerValue::kInteger;
            scannerState.value.integer = kTokenShow;
            return kTokenShow;
        }
        int n = MatchName(q);
        if (n > 0) {
            int r = q + n;
            int s = r;
            while (IsBlank(CharAt(s))) ++s;
            char after = CharAt(s);
            // A string FOR is held back here, so that the code further down still finds the whole
            // word unread at position_.
            bool forList = q == position_ && n == 3 && s > r && strncasecmp(line_.c_str() + q, "FOR", 3) == 0 &&
                           after == '%' && IsNameChar(static_cast<unsigned char>(CharAt(s + 1)));
            if (!forList) {
                if (after == '=') {
                    position_ = s;
                    return LeadingWordToken(q, r, true);
                }
                if (IsDelim2(after) || (s > r)) {
                    // Set before the call because LeadingWordToken reads the rest of the line from
                    // position_. With LS (C) it moves to the parenthesis, with SHOW X it stays on
                    // the blank. In EQ1.LS a dot follows directly, so neither test holds and the
                    // general name code below takes over.
                    position_ = IsDelim2(after) ? s : r;
                    return LeadingWordToken(q, r, false);
                }
            }
        }
    }
    char c = CharAt(position_);
    if (c == '\n') return EndOfLine();
    if (c == '\'') {
        // A comment drops the rest of the line. Stopping at the virtual newline keeps the
        // end-of-line token and its parenthesis check.
        position_ = length;
        return kSkip;
    }
    if (c == '"') {
        ++position_;
        return ScanStringLiteral();
    }
    // FOR followed by a string variable list: the string form of FOR.
    if ((c == 'F' || c == 'f') && strncasecmp(line_.c_str() + position_, "FOR", 3) == 0 &&
        IsBlank(CharAt(position_ + 3))) {
        int s = position_ + 3;
        while (IsBlank(CharAt(s))) ++s;
        if (CharAt(s) == '%' && IsNameChar(static_cast<unsigned char>(CharAt(s + 1)))) {
            int e = s + 1;
            while (IsNameChar(static_cast<unsigned char>(CharAt(e))) && CharAt(e) != '\n') ++e;
            if (IsDelim(CharAt(e))) {
                position_ = s;
                // Start conditions 4 and 8 read the rest: FOR %X %Y a b c d gives kTokenFor, a
                // literal for %X %Y and a literal for a b c d, then the end of line.
                startCondition_ = 4;
                scannerState.value = ScannerValue();
                scannerState.value.tag = ScannerValue::kInteger;
                scannerState.value.integer = kTokenFor;
                return kTokenFor;
            }
        }
    }
    auto single = [this](int token, int width) {
        position_ += width;
        scannerState.value = ScannerValue();
        scannerState.value.tag = ScannerValue::kInteger;
        scannerState.value.integer = token;
        return token;
    };
    switch (c) {
        // The count is only a sum over the line and may drop below zero on the way; EndOfLine
        // tests whether it comes out at zero.
        case '(': ++scannerState.parenDepth; return single('(', 1);
        case ')': --scannerState.parenDepth; return single(')', 1);
        case '>':
            if (CharAt(position_ + 1) == '=') return single(kTokenGreaterEqual, 2);
            if (CharAt(position_ + 1) == '<') return single(kTokenNotEqual, 2);
            return single(kTokenGreater, 1);
        case '<':
            if (CharAt(position_ + 1) == '=') return single(kTokenLessEqual, 2);
            if (CharAt(position_ + 1) == '>') return single(kTokenNotEqual, 2);
            return single(kTokenLess, 1);
        case '=':
            // The two-character form is tried first, since a single "=" also switches names to the
            // right side of an assignment.
            if (CharAt(position_ + 1) == '=') return single(kTokenEqual, 2);
            scannerState.leftSide = 0;
            return single('=', 1);
        case '*': case '+': case ',': case '-': case '/': case '^': return single(c, 1);
        case ' ': case '\t': ++position_; return kSkip;
        default: break;
    }
    // NA is a number only with a delimiter after it, so NAME and NA1 stay names. The test has to
    // come before MatchName, which would take NA as a name.
    if ((c == 'N' || c == 'n') && (CharAt(position_ + 1) == 'A' || CharAt(position_ + 1) == 'a') &&
        IsDelim(CharAt(position_ + 2))) {
        position_ += 2;
        scannerState.value = ScannerValue();
        scannerState.value.tag = ScannerValue::kNumber;
        scannerState.value.number = NA;
        return kTokenNumber;
    }
    int n = MatchName(position_);
    if (n == 0) n = MatchAtName(position_);
    if (n > 0) {
        char after = CharAt(position_ + n);
        if (after == '.' || IsDelim(after)) {
            int start = position_;
            position_ += n;
            int token = IdentifierToken(line_.c_str() + start, n);
            // The dot stays unread for ScanMember. An operator word has an integer value instead
            // of a symbol, so no object is remembered and its member is looked up in the general
            // table alone.
            if (after == '.' && token != kTokenScanError && token > 0) {
                startCondition_ = 6;
                if (!ErrorPending() && scannerState.value.tag == ScannerValue::kSymbol)
                    scannerState.memberObject = scannerState.value.symbol;
            }
            return token;
        }
    }
    if (IsDigit(c) || (c == '.' && IsDigit(CharAt(position_ + 1)))) {
        int e = position_;
        while (IsDigit(CharAt(e))) ++e;
        if (CharAt(e) == '.' && IsDigit(CharAt(e + 1))) {
            ++e;
            while (IsDigit(CharAt(e))) ++e;
        }
        if (CharAt(e) == 'E' || CharAt(e) == 'e') {
            int x = e + 1;
            // The exponent counts only if a digit follows its optional sign: 1.5E+3 is one number,
            // while 3E+X gives 3, E, + and X.
            if (CharAt(x) == '+' || CharAt(x) == '-') ++x;
            if (IsDigit(CharAt(x))) {
                while (IsDigit(CharAt(x))) ++x;
                e = x;
            }
        }
        // Copied out so that the conversion sees exactly the matched characters.
        std::string digits(line_.c_str() + position_, static_cast<size_t>(e - position_));
        position_ = e;
        scannerState.value = ScannerValue();
        scannerState.value.tag = ScannerValue::kNumber;
        scannerState.value.number = ConvertDecimalText(digits.c_str(), nullptr);
        return kTokenNumber;
    }
    Error("Syntax error");
    return ErrorToken();
}

// Starts just after the opening quote and folds each doubled quote into one: "a""b" has the
// content a"b.
int MyScan::ScanStringLiteral() {
    vstring content;
    int i = position_;
    const int length = line_.Length();
    while (i < length) {
        char c = line_[i];
        if (c == '"') {
            if (i + 1 < length && line_[i + 1] == '"') {
                content.AppendChar('"');
                i += 2;
                continue;
            }
            break;
        }
        content.AppendChar(c);
        ++i;
    }
    // The literal is declared under its text between SLITERAL* and a closing "*". A scanned name
    // cannot contain "*", so a literal never shares a variable's name.
    vstring name("SLITERAL*");
    name.Append(content);
    name.AppendChar('*');
    // Comes before the check for a missing quote, because SymbolToken turns a pending error into a
    // scan error. This way the string token is still returned, with the quote error set beside it.
    int token = SymbolToken(name, kKindStringLiteral, kTokenString);
    if (token == kTokenScanError) return token;
    if (i >= length) {
        // No closing quote: the line still ends with its end-of-line token.
        if (!ErrorPending()) SetError(kErrorUnmatchedQuotes);
        scannerState.parenDepth = 0;
        position_ = length;
    } else {
        position_ = i + 1;
    }
    return token;
}

int MyScan::ScanForVariables() {
    char c = CharAt(position_);
    if (c == '\n') return EndOfLine();
    if (c == '%' && IsNameChar(static_cast<unsigned char>(CharAt(position_ + 1)))) {
        int e = position_;
        // Each round takes one "%" name and the blanks after it, so e ends at the first character
        // of the values.
        while (CharAt(e) == '%' && IsNameChar(static_cast<unsigned char>(CharAt(e + 1)))) {
            ++e;
            while (IsNameChar(static_cast<unsigned char>(CharAt(e))) && CharAt(e) != '\n') ++e;
            while (IsBlank(CharAt(e))) ++e;
        }
        vstring list;
        list.AssignFromBytes(line_.c_str() + position_, e - position_);
        list.Trim();
        position_ = e;
        startCondition_ = 8;
        vstring name("SLITERAL*");
        name.Append(list);
        name.AppendChar('*');
        return SymbolToken(name, kKindStringLiteral, kTokenString);
    }
    ++position_;
    return kSkip;
}

int MyScan::ScanForValues() {
    if (CharAt(position_) == '\n') return EndOfLine();
    vstring values;
    values.AssignFromBytes(line_.c_str() + position_, line_.Length() - position_);
    // The position counted from 1 becomes an index, with -1 for no comment. For a b 'note the
    // quote is at 5, so the 4 characters before it are kept.
    int comment = values.FindChar('\'') - 1;
    if (comment >= 0) values.Truncate(comment);
    position_ = line_.Length();
    startCondition_ = 0;
    vstring name("SLITERAL*");
    name.Append(values);
    name.AppendChar('*');
    return SymbolToken(name, kKindStringLiteral, kTokenString);
}

// The first call meets the dot and returns it as a token of its own; the next takes the name after
// it. Characters that cannot begin a member name, such as blanks, are skipped.
int MyScan::ScanMember() {
    char c = CharAt(position_);
    if (c == '\n') return EndOfLine();
    if (c == '.') {
        ++position_;
        scannerState.value = ScannerValue();
        scannerState.value.tag = ScannerValue::kInteger;
        scannerState.value.integer = '.';
        return '.';
    }
    int n = 0;
    if (IsLetter(static_cast<unsigned char>(c))) {
        n = 1;
        while (IsNameChar(static_cast<unsigned char>(CharAt(position_ + n))) && CharAt(position_ + n) != '\n') ++n;
    } else if (c == '@' && CharAt(position_ + 1) >= '0' && CharAt(position_ + 1) <= '9') {
        // A member name may begin with a digit after its "@" (@2SSR).
        n = 2;
        while (IsNameChar(static_cast<unsigned char>(CharAt(position_ + n))) && CharAt(position_ + n) != '\n') ++n;
    } else {
        n = MatchAtName(position_);
    }
    if (n == 0) {
        ++position_;
        return kSkip;
    }
    int start = position_;
    position_ += n;
    startCondition_ = 0;
    int token = MemberNameToken(line_.c_str() + start, n);
    // Cleared only after the lookup has used it, so a later name is not taken for a member of this
    // object.
    scannerState.memberObject = nullptr;
    return token;
}

// Names and literals get their symbol here. An error that was pending before the call also makes
// the result a scan error, so errors that should not count must be cleared first.
int MyScan::SymbolToken(const vstring& name, int kind, int token) {
    if (!variables_) return kTokenEndOfInput;
    ProgramVariable* symbol = variables_->DeclareVariable(name.c_str(), kind);
    if (ErrorPending() || !symbol) return ErrorToken();
    scannerState.value = ScannerValue();
    scannerState.value.tag = ScannerValue::kSymbol;
    scannerState.value.symbol = symbol;
    return token;
}

int MyScan::IdentifierToken(const char* text, int length) {
    if (length > size_) {
        Error("Token buffer overflow");
        // Passed straight to NextToken, this ends the scan with no end-of-line token.
        // LeadingWordToken sees the pending error first and returns a scan error instead.
        return kTokenAborted;
    }
    std::memcpy(text_, text, static_cast<size_t>(length));
    text_[length] = 0;
    vstring word(text_);
    word.Trim();
    word.MakeUpperAll();
    int subCode = 0;
    // Operators win over member words, and their value is the subcode. A member word becomes a
    // symbol whose kind and token are both the table's token; any other word gets kind 0 and
    // kTokenName.
    int token = OperatorIndex().Lookup(word.c_str(), &subCode);
    if (token > 0) {
        scannerState.value = ScannerValue();
        scannerState.value.tag = ScannerValue::kInteger;
        scannerState.value.integer = subCode;
        return token;
    }
    int member = MemberIndex().Lookup(word.c_str(), nullptr);
    return SymbolToken(word, member, member ? member : kTokenName);
}

int MyScan::MemberNameToken(const char* text, int length) {
    if (CheckWorkfileAvailable(1)) return ErrorToken();
    vstring word;
    word.AssignFromBytes(text, length);
    word.Trim();
    word.MakeUpperAll();
    int token = 0;
    ProgramVariable* owner = scannerState.memberObject;
    if (owner && variables_) {
        vstring objectName(owner->name);
        // Works on a copy of the name, so the owner's symbol keeps the name it was declared with.
        if (owner->kind == kKindReplacementName) variables_->SubstituteName(objectName);
        objectName.MakeUpperAll();
        nobject* found = ErrorPending() ? nullptr : FindPageObject(objectName.c_str(), 0);
        if (found) {
            // The object's extra members (an equation's statistics) come
            // first, as the object itself looks its members up.
            if (const KeywordEntry* extra = found->GetExtraMemberTable()) token = LookupKeyword(extra, word.c_str());
            if (token <= 0) token = LookupKeyword(found->GetMemberTable(), word.c_str());
        }
        // A failed substitution or object lookup only means falling back to the general table.
        // Left pending, its error would make SymbolToken return a scan error.
        if (ErrorPending()) ClearError();
    }
    if (token <= 0) token = LookupKeyword(EstimationMemberKeywordTable, word.c_str());
    if (token < 0) token = 0;
    // Only these three tokens are returned as they are. Other members come back as kTokenName,
    // with their own token kept as the symbol's kind.
    bool member = token == kTokenNumberMember || token == kTokenMatrixMember || token == kTokenMember3;
    return SymbolToken(word, token, member ? token : kTokenName);
}

int MyScan::LeadingWordToken(int start, int nameEnd, bool equalsForm) {
    vstring word;
    word.AssignFromBytes(line_.c_str() + start, nameEnd - start);
    word.Trim();
    word.MakeUpperAll();
    int token = 0;
    // The flow table is not consulted before an "=", so a flow word can be the name of an assigned
    // object there.
    if (equalsForm) {
        token = IdentifierToken(word.c_str(), word.Length());
        if (token == kTokenName && scannerState.value.symbol && variables_) {
            ProgramVariable* symbol = scannerState.value.symbol;
            if (variables_->ClassifyVariableName(*symbol) == kKindUndecidedName) {
                SetErrorWithText(kErrorUndefinedOrIllegalCommand, word, EmptyVString());
            } else if (ErrorPending()) {
                // Raises the same error again with the word attached; the code must be read before
                // ClearError drops it.
                int code = ErrorCode();
                ClearError();
                SetErrorWithText(code, word, EmptyVString());
            }
            // Name classification shares the scanner state, so the symbol is put back in case the
            // value was changed.
            if (!ErrorPending()) scannerState.value.symbol = symbol;
        }
    } else {
        int subCode = 0;
        int flow = LookupKeyword(FlowKeywordTable, word.c_str(), &subCode);
        if (flow > 0) {
            // Joins the word, a blank and the unread text, since IsAssignmentText decides at a
            // blank outside parentheses.
            vstring candidate(word);
            candidate.AppendChar(' ');
            candidate.AppendChars(line_.c_str() + position_);
            if (IsAssignmentText(candidate.c_str())) {
                token = IdentifierToken(word.c_str(), word.Length());
            } else {
                token = flow;
                scannerState.value = ScannerValue();
                scannerState.value.tag = ScannerValue::kInteger;
                scannerState.value.integer = subCode;
            }
        } else {
            token = IdentifierToken(word.c_str(), word.Length());
        }
    }
    if (ErrorPending()) return ErrorToken();
    return token;
}

// Follows the text to the first "=" or deciding blank outside parentheses. MATRIX (2) = 5 passes
// the index and finds "=" after the blank: true. MATRIX (3,3) M finds M there: false. IF (X=1)
// THEN is false as well, since its "=" lies at depth 1.
bool IsAssignmentText(const char* text) {
    int depth = 0;
    for (int i = 0;; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Stops at the end of the text, a control character such as a tab, "@", a byte from 128
        // up, or index 255. The test for "=" can only succeed at that last index; the other stops
        // give false.
        if (c == 0 || c < 32 || c == '@' || c >= 128 || i >= 255) return c == '=' && depth == 0;
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == '=' && depth == 0) return true;
        else if (c == ' ') {
            int j = i;
            while (text[j] == ' ') ++j;
            // A blank before "(" or inside parentheses decides nothing. i is set to the last
            // blank, so the loop's own step lands on the character after it.
            if (text[j] == '(' || depth > 0) {
                i = j - 1;
                continue;
            }
            return text[j] == '=' && depth == 0;
        }
    }
}
