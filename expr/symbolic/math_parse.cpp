// The parser of the symbolic library: formula text into an expression tree,
// reading words with the formula scanner and giving the operators the
// formula compiler's precedence (from loosest: AND and OR; comparisons;
// + and -; * and /; unary minus and NOT; ^), all left-associative.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/eval/rpn_code.h"
#include "expr/symbolic/math_node.h"
#include "expr/symbolic/symbolic_codes.h"

namespace mathnode {
namespace {

enum class TokenKind { kEnd, kNumber, kString, kName, kOperator, kOpen, kClose, kComma };

// One token of lookahead. A default-built token is kEnd, so a return from Advance() that sets no
// kind ends the text for the parser. op has a meaning only with kOperator, number only with
// kNumber; text is a quoted string as written or a name in upper case.
struct Token {
    TokenKind kind = TokenKind::kEnd;
    int32_t op = 0;  // the operator's opcode
    double number = 0;
    std::string text;
};

// Control characters such as tabs and line breaks count as blanks too. The zero byte does not,
// which stops the skipping loops at the end of the text, and the cast keeps bytes above 127 from
// turning negative and passing as blanks.
inline bool IsBlank(char c) { return c != 0 && static_cast<unsigned char>(c) <= 32; }

// A recursive-descent parser. Each parsing method starts with token_ on the first token of its
// construct and leaves it on the first token after it. A failure is kept in failed_ and is final:
// the loops test it, and the methods hand back an error node that Run() replaces with its own.
class Parser {
public:
    Parser(const char* text, bool implicit, MathNameClass classify, void* context)
        : cursor_(text), implicit_(implicit), classify_(classify), context_(context) {
        // The parsing methods look at token_ before they advance, so the first token must be there
        // from the start.
        Advance();
    }

    // In implicit mode "Y = X + 1" stops the first Expression(1) at "=", and the two halves become
    // one equation node.
    MathNodePtr Run() {
        MathNodePtr tree = Expression(1);
        if (failed_) return Error(failed_);
        if (implicit_ && token_.kind == TokenKind::kOperator && token_.op == OP_EQ) {
            Advance();
            MathNodePtr right = Expression(1);
            if (failed_) return Error(failed_);
            tree = Equation(tree, right);
        }
        // Anything left over is an error, such as a stray ")" or the second "=" of "A = B = C" in
        // implicit mode, where the right side stops at that sign too.
        if (token_.kind != TokenKind::kEnd) Fail(kErrorSyntax);
        return failed_ ? Error(failed_) : tree;
    }

private:
    // The first failure wins; the ones that follow are mostly its consequences and would hide the
    // cause.
    void Fail(int code) {
        if (!failed_) failed_ = code;
    }

    // Reads the next token: the operators as the compiler reads them, every
    // other word through the formula scanner.
    void Advance() {
        token_ = Token();
        // After a failure the token stays kEnd, so no loop finds another operator or comma to go
        // on with.
        if (failed_) return;
        const char* s = cursor_.c_str();
        int p = cursor_.Cursor();
        while (IsBlank(s[p])) ++p;
        char c = s[p];
        auto single = [&](TokenKind kind, int32_t op) {
            token_.kind = kind;
            token_.op = op;
            cursor_.SetCursor(p + 1);
        };
        switch (c) {
        // An apostrophe ends the formula just as the terminator does; what follows it is not read.
        case 0: case '\'': cursor_.SetCursor(p); return;
        case '(': single(TokenKind::kOpen, 0); return;
        case ')': single(TokenKind::kClose, 0); return;
        case ',': single(TokenKind::kComma, 0); return;
        case '+': single(TokenKind::kOperator, OP_ADD); return;
        case '-': single(TokenKind::kOperator, OP_SUB); return;
        case '*': single(TokenKind::kOperator, OP_MUL); return;
        case '/': single(TokenKind::kOperator, OP_DIV); return;
        case '^': single(TokenKind::kOperator, OP_POW); return;
        // Parse() takes a list that spans the whole text apart before a Parser sees it, so a brace
        // met here stands inside a formula, as in "{A}+1", and is refused.
        case '[': case ']': case '{': case '}': Fail(kErrorSyntax); return;
        // The two characters of a comparison may come in either order and with blanks between
        // them: "<=", "=<" and "< =" all give OP_LE.
        case '<': case '=': case '>': {
            int q = p + 1;
            while (IsBlank(s[q])) ++q;
            char d = s[q];
            token_.kind = TokenKind::kOperator;
            if ((c == '<' && d == '=') || (c == '=' && d == '<')) token_.op = OP_LE;
            else if ((c == '>' && d == '=') || (c == '=' && d == '>')) token_.op = OP_GE;
            else if ((c == '<' && d == '>') || (c == '>' && d == '<')) token_.op = OP_NE;
            else {
                token_.op = c == '<' ? OP_LT : (c == '>' ? OP_GT : OP_EQ);
                // Only the first character is consumed; the one looked at after the blanks starts
                // the next token, like the "-" in "A = -B".
                cursor_.SetCursor(p + 1);
                return;
            }
            cursor_.SetCursor(q + 1);
            return;
        }
        default: break;
        }
        cursor_.SetCursor(p);
        vstring word;
        ReadFormulaToken(cursor_, word);
        // The scanner reports through the pending error. The code moves into failed_ and the
        // pending error is cleared, so the caller learns of the failure from the error node alone.
        if (ErrorPending()) {
            Fail(ErrorCode());
            ClearError();
            return;
        }
        if (word.IsEmpty()) return;
        std::string w(word.c_str());
        // Strings are taken out before the upper-casing below, which would change the literal.
        if (w[0] == '"') {
            token_.kind = TokenKind::kString;
            token_.text = w;
            return;
        }
        for (char& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // A word that starts with a letter is never tried as a number. Fortran-style exponents are
        // accepted: "1d3" is "1D3" by now, becomes "1E3" and reads as 1000, since strtod knows no
        // D exponent.
        if (static_cast<unsigned char>(w[0]) <= '9' && IsNumberText(w.c_str())) {
            for (char& ch : w)
                if (ch == 'D') ch = 'E';
            token_.kind = TokenKind::kNumber;
            token_.number = std::strtod(w.c_str(), nullptr);
            return;
        }
        // The missing value is a number token, so NA never reaches the name lookup or the
        // classifier.
        if (w == "NA") {
            token_.kind = TokenKind::kNumber;
            token_.number = NA;
            return;
        }
        if (w == "AND" || w == "OR") {
            token_.kind = TokenKind::kOperator;
            token_.op = w == "AND" ? OP_AND : OP_OR;
            return;
        }
        if (w == "NOT") {
            token_.kind = TokenKind::kOperator;
            token_.op = OP_NOT;
            return;
        }
        token_.kind = TokenKind::kName;
        token_.text = w;
    }

    // "^" and NOT give 0, which matches no level from 1 to 4, so the binary loops stop at them;
    // PowerChain() and Unary() take care of those two.
    static int Level(int32_t op) {
        switch (op) {
        case OP_AND: case OP_OR: return 1;
        case OP_EQ: case OP_NE: case OP_LT: case OP_GT: case OP_LE: case OP_GE: return 2;
        case OP_ADD: case OP_SUB: return 3;
        case OP_MUL: case OP_DIV: return 4;
        default: return 0;
        }
    }

    // Binary operators of this level and tighter, left to right.
    MathNodePtr Expression(int level) {
        if (level > 4) return Unary();
        if (level >= 3) return Chain(level);
        // Both operands are read one level tighter than the operator, which makes a run group from
        // the left: "A < B < C" is (A < B) < C.
        MathNodePtr left = Expression(level + 1);
        while (!failed_ && token_.kind == TokenKind::kOperator && Level(token_.op) == level) {
            // Kept aside because Advance() overwrites token_. nesting_ is above 0 inside
            // parentheses and argument lists, so the "=" of "(X = 1)" stays a comparison even in
            // implicit mode.
            int32_t op = token_.op;
            // In an implicit equation the first top-level "=" divides it.
            if (op == OP_EQ && implicit_ && nesting_ == 0) break;
            Advance();
            MathNodePtr right = Expression(level + 1);
            if (failed_) break;
            switch (op) {
            case OP_ADD: left = Add(left, right); break;
            case OP_SUB: left = Sub(left, right); break;
            case OP_MUL: left = Mul(left, right); break;
            case OP_DIV: left = Div(left, right); break;
            case OP_AND: case OP_OR: left = Logical(op, left, right); break;
            default: left = Compare(op, left, right); break;
            }
        }
        return left;
    }

    // A run of + and - (level 3) or of * and / (level 4), built at once.
    MathNodePtr Chain(int level) {
        // The two vectors grow in step, and the first part is never inverse: "A - B + C" gives the
        // parts A, B, C with the marks 0, 1, 0. Building them in one call avoids making a new node
        // for each operator of a long sum.
        std::vector<MathNodePtr> parts{Expression(level + 1)};
        std::vector<uint8_t> inverse{0};
        while (!failed_ && token_.kind == TokenKind::kOperator && Level(token_.op) == level) {
            inverse.push_back(token_.op == OP_SUB || token_.op == OP_DIV);
            Advance();
            parts.push_back(Expression(level + 1));
        }
        // After a failure the last part may be an error node, so the parts are dropped before
        // anything is built from them.
        if (failed_) return Error(failed_);
        return mathnode::Chain(level == 3, parts, inverse);
    }

    // Unary minus and NOT bind looser than "^": -X^2 is -(X^2). A unary plus
    // is dropped.
    MathNodePtr Unary() {
        if (token_.kind == TokenKind::kOperator &&
            (token_.op == OP_SUB || token_.op == OP_ADD || token_.op == OP_NOT)) {
            int32_t op = token_.op;
            // Signs count as nesting because each one recurses; without this a long row of "-"
            // would recurse as deep as the text is long.
            if (!Enter()) return Error(failed_);
            Advance();
            MathNodePtr operand = Unary();
            Leave();
            if (failed_) return Error(failed_);
            if (op == OP_SUB) return Neg(operand);
            if (op == OP_NOT) return Not(operand);
            return operand;
        }
        return PowerChain();
    }

    // Powers group from the left, so 2^3^2 is (2^3)^2 = 64 and not 2^9 = 512.
    MathNodePtr PowerChain() {
        MathNodePtr base = Primary();
        while (!failed_ && token_.kind == TokenKind::kOperator && token_.op == OP_POW) {
            Advance();
            MathNodePtr exponent;
            if (token_.kind == TokenKind::kOperator && (token_.op == OP_SUB || token_.op == OP_ADD)) {
                // X^-2: the sign belongs to the exponent's first operand.
                bool minus = token_.op == OP_SUB;
                Advance();
                // Just one operand is read after the sign, so "X^-2^3" is (X^-2)^3: the loop
                // applies the next "^" to the power built so far.
                exponent = Primary();
                if (minus) exponent = Neg(exponent);
            } else {
                exponent = Primary();
            }
            if (failed_) break;
            base = Pow(base, exponent);
        }
        return failed_ ? Error(failed_) : base;
    }

    // Level 100 is accepted and 101 refused. A refusal leaves the count raised, so callers call
    // Leave() only after a true result; the parse is over by then anyway.
    bool Enter() {
        if (++nesting_ > kMathNestingLimit) {
            Fail(kErrorEquationTooComplex);
            return false;
        }
        return true;
    }
    void Leave() { --nesting_; }

    // The arguments of "(a, b, ...)" at the cursor; the "(" is the token.
    bool Arguments(std::vector<MathNodePtr>& args) {
        // On true, args holds at least one expression and token_ is past the ")". On false,
        // failed_ is set. An empty list "F()" is a syntax error, which lets Name() take empty args
        // to mean that no parenthesis followed.
        if (!Enter()) return false;
        Advance();
        if (token_.kind == TokenKind::kClose) {
            Fail(kErrorSyntax);
            Leave();
            return false;
        }
        for (;;) {
            args.push_back(Expression(1));
            if (failed_) break;
            if (token_.kind == TokenKind::kComma) {
                Advance();
                continue;
            }
            // Text that runs out, as in "F(A", is told apart from a wrong token, as in "F(A B)".
            if (token_.kind != TokenKind::kClose) Fail(token_.kind == TokenKind::kEnd ? kErrorUnmatchedParenthesis : kErrorSyntax);
            break;
        }
        Leave();
        if (failed_) return false;
        Advance();
        return true;
    }

    // Without a classifier, names count as series.
    int ClassOf(const std::string& name) { return classify_ ? classify_(context_, name.c_str()) : kSymbolSeries; }

    // Accepts a number node or the negation of one, so it does not matter which of the two forms
    // Neg() gave for "-1". NA and fractions are refused, and *value is then left alone.
    static bool IntegerOf(const MathNode& node, int* value) {
        const MathNode* n = &node;
        int sign = 1;
        if (n->kind == MathNodeKind::kNegate) {
            sign = -1;
            n = n->args[0].get();
        }
        if (n->kind != MathNodeKind::kNumber || IsMissing(n->value) || n->value != static_cast<int>(n->value))
            return false;
        *value = sign * static_cast<int>(n->value);
        return true;
    }

    MathNodePtr Primary() {
        if (failed_) return Error(failed_);
        switch (token_.kind) {
        case TokenKind::kNumber: {
            // Copied out first, because Advance() replaces token_ with the next token.
            double v = token_.number;
            Advance();
            return Number(v);
        }
        case TokenKind::kString: {
            std::string t = token_.text;
            Advance();
            return String(t);
        }
        case TokenKind::kOpen: {
            if (!Enter()) return Error(failed_);
            Advance();
            MathNodePtr inner = Expression(1);
            Leave();
            if (failed_) return Error(failed_);
            if (token_.kind != TokenKind::kClose) {
                Fail(token_.kind == TokenKind::kEnd ? kErrorUnmatchedParenthesis : kErrorSyntax);
                return Error(failed_);
            }
            Advance();
            return inner;
        }
        case TokenKind::kName: return Name();
        // An operator, a comma, a ")" or the end of the text where an operand is due: "A+" fails
        // here.
        default:
            Fail(kErrorSyntax);
            return Error(failed_);
        }
    }

    MathNodePtr Name() {
        std::string name = token_.text;
        bool atSign = name[0] == '@';
        const char* bare = name.c_str() + (atSign ? 1 : 0);
        int32_t function = 0;
        // These two names are recognised without "@", ahead of the function table.
        if (!atSign && name == "RND") function = OP_RND;
        else if (!atSign && name == "NRND") function = OP_NRND;
        else function = LookupFunctionName(bare, atSign);
        if (function == OP_RNORM) function = OP_NRND;
        Advance();
        // These return before a "(" is looked at, so "RND(1)" leaves the parenthesis over and ends
        // as a syntax error. The test relies on opcode order: a function whose opcode falls within
        // either range is taken as argument-free.
        const bool argumentFree = (function >= OP_RND && function <= OP_NRND) ||
                                  (function >= OP_REXTREME && function <= OP_RLAPLACE);
        if (argumentFree) return Function(function, name, {});
        bool table = function && (FunctionArity(function) > 0 || (function >= OP_LOG && function <= OP_COS));
        std::vector<MathNodePtr> args;
        if (token_.kind == TokenKind::kOpen && !Arguments(args)) return Error(failed_);
        if (table) {
            // The count is checked for the function as written, before the rewrites below change
            // the opcode. A table function without parentheses comes here with 0 arguments.
            int32_t chosen = CheckArity(function, static_cast<int>(args.size()));
            if (ErrorPending()) {
                Fail(ErrorCode());
                ClearError();
                return Error(failed_);
            }
            // The compiler's own rewrites: @SQRT is SQR, @IIF is @RECODE.
            if (chosen == OP_SQRT) chosen = OP_SQR;
            if (chosen == OP_IIF) chosen = OP_RECODE;
            const char* shown = TokenDisplayName(chosen);
            return Function(chosen, *shown ? std::string(shown) : name, args);
        }
        int nameClass = ClassOf(name);
        // A subscript of 0 on a series is no lag, so X(0) becomes plain X, while a coefficient
        // vector keeps its subscript whatever the number. A non-integer argument, as in X(1.5),
        // makes a call node.
        int subscript = 0;
        if (args.empty()) return Symbol(name, false, 0, nameClass);
        // X(-1) and C(2): a series at a lag, an element of a vector.
        if (!atSign && args.size() == 1 && IntegerOf(*args[0], &subscript))
            return Symbol(name, nameClass != kSymbolCoefficientVector && subscript == 0 ? false : true, subscript,
                          nameClass);
        return Call(name, args, nameClass);
    }

    command cursor_;
    bool implicit_;
    MathNameClass classify_;
    void* context_;
    Token token_;
    // 0 means no failure; otherwise the code of the first one.
    int failed_ = 0;
    // Open parentheses, argument lists and unary operators at this point; 0 is the top level.
    int nesting_ = 0;
};

// The top-level parts of "{a, b, ...}" (commas outside parentheses and
// quotes); false when the text is no brace list.
bool SplitBraceList(const std::string& text, std::vector<std::string>& items) {
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    // Past this test the two positions differ, since one character cannot be both braces; the loop
    // below covers what lies between them.
    if (first == std::string::npos || text[first] != '{' || text[last] != '}') return false;
    int depth = 0;
    bool quoted = false;
    std::string item;
    for (size_t i = first + 1; i < last; ++i) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == '(' || c == '{') ++depth;
            if (c == ')' || c == '}') --depth;
            if (c == ',' && depth == 0) {
                items.push_back(item);
                item.clear();
                continue;
            }
        }
        item.push_back(c);
    }
    // A blank last item is kept after a comma, so "{A,}" gives two items and the empty one fails
    // as a syntax error. "{}" gives no items and an empty vector.
    if (item.find_first_not_of(" \t") != std::string::npos || !items.empty()) items.push_back(item);
    return true;
}

}  // namespace

namespace {

// A text whose brace lists nest levels deep already: lists within lists
// are vectors of vectors, as deep as parentheses may nest.
MathNodePtr ParseNested(const char* text, bool implicit, MathNameClass classify, void* context, int levels) {
    std::vector<std::string> items;
    if (!SplitBraceList(text, items)) return Parser(text, implicit, classify, context).Run();
    if (levels >= kMathNestingLimit) return Error(kErrorEquationTooComplex);
    std::vector<MathNodePtr> parts;
    for (const std::string& item : items) {
        // Items are never implicit equations: an "=" inside a list is a comparison. The first item
        // that fails gives its error node as the result of the whole list.
        MathNodePtr part = ParseNested(item.c_str(), false, classify, context, levels + 1);
        if (IsError(*part)) return part;
        parts.push_back(part);
    }
    return Vector(parts);
}

}  // namespace

MathNodePtr Parse(const char* text, bool implicit, MathNameClass classify, void* context) {
    if (!text) return Error(kErrorSyntax);
    size_t length = std::strlen(text);
    // Measured on the whole text before any splitting, so the limit covers all items of a list
    // together.
    if (length > static_cast<size_t>(kMathTextLimit)) return Error(kErrorEquationTooComplex);
    // The scanner reads nothing while an error is pending: the caller's
    // error is kept aside for the parse and put back after it.
    SavedError saved;
    return ParseNested(text, implicit, classify, context, 0);
}

}  // namespace mathnode
