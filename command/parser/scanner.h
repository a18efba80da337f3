// The statement scanner: turns one statement line into the tokens of the
// grammar, resolving words against the keyword tables and interning names
// and string literals as symbol records of the program's variables.
#pragma once

#include "core/text/vstring.h"

struct ProgramVariable;
class ProgramVariables;

// Tokens the scanner returns besides single characters (their own code)
// and the keyword-table tokens of grammar_tokens.def.
enum ScannerToken : int {
    kTokenEndOfInput = 0,
    kTokenNumber = 257,
    kTokenString = 260,
    kTokenName = 261,
    kTokenMember3 = 265,
    kTokenEndOfLine = 266,
    kTokenShow = 267,
    kTokenGreaterEqual = 269,
    kTokenLessEqual = 270,
    kTokenEqual = 271,
    kTokenNotEqual = 272,
    kTokenGreater = 273,
    kTokenLess = 274,
    kTokenScanError = 280,
    kTokenAborted = -2,
};

// The value of the token just returned.
struct ScannerValue {
    enum Tag { kNone = 0, kSymbol = 1, kInteger = 2, kNumber = 3 };
    int tag = kNone;
    ProgramVariable* symbol = nullptr;
    int integer = 0;
    double number = 0;
};

// The scanner state that the scanner, the parser and name classification
// share; there is one, and one scan at a time.
struct ScannerState {
    ScannerValue value;
    // Opening minus closing parentheses seen on the line.
    int parenDepth = 0;
    // 1 until an "=" has been returned: an unresolvable name then is an
    // illegal name (17) rather than an unknown function or variable (201).
    int leftSide = 1;
    // The object name read before a ".", waiting for its member name.
    ProgramVariable* memberObject = nullptr;
};
ScannerState& TheScannerState();

// The longest text a statement line may have.
constexpr int kScannerLineLimit = 2048;

class MyScan {
public:
    // size: the longest token; the buffers are allocated here. Out of
    // memory leaves error 4 pending and a scanner that returns end of input.
    explicit MyScan(int size = kScannerLineLimit);
    ~MyScan();
    MyScan(const MyScan&) = delete;
    MyScan& operator=(const MyScan&) = delete;

    // The line to scan. A leading minus before "^" after "(" or "=" gets a
    // "0" put in front of it, so that -x^2 is minus the square. A text that
    // is then longer than the line limit sets error 242 and empties the
    // line.
    void SetInput(const vstring& text);
    void SetInputText(const char* text) { SetInput(vstring(text)); }
    // Before each parse: back to the start of a line in the normal state.
    void Reset();
    // After Reset, for a text that is one expression (an IF or WHILE
    // condition, a FOR bound, a CALL argument): the rules of a statement's
    // first word do not apply (a leading "@" is a function, not an empty
    // statement; a leading "=" compares), and every name stands on the
    // right of an assignment.
    void BeginExpression();
    // The next token; its value is in TheScannerState().value.
    int NextToken();

    // A syntax error: error 14 unless an error is pending, the rest of the
    // line dropped (the line still ends with its end-of-line token).
    void Error(const char* message);

    // Where names are resolved; null: names give end of input.
    void SetVariables(ProgramVariables* variables) { variables_ = variables; }
    bool Usable() const { return usable_; }
    const vstring& Line() const { return line_; }

private:
    int ScanNormal();
    int ScanStringLiteral();
    int ScanForVariables();
    int ScanForValues();
    int ScanMember();
    int EndOfLine();
    int IdentifierToken(const char* text, int length);
    int LeadingWordToken(int start, int nameEnd, bool equalsForm);
    int MemberNameToken(const char* text, int length);
    int SymbolToken(const vstring& name, int kind, int token);
    int ErrorToken();
    // Length of the name at pos (0: none); the @-form when at is set.
    int MatchName(int pos) const;
    int MatchAtName(int pos) const;
    char CharAt(int pos) const;

    vstring line_;
    int position_ = 0;
    int startCondition_ = 0;
    bool lineStart_ = true;
    bool usable_ = false;
    bool ended_ = false;
    int size_ = 0;
    char* text_ = nullptr;
    ProgramVariables* variables_ = nullptr;
};

// Whether a line that begins with a flow or declaration word is in truth an
// assignment to an object of that name: MATRIX(2) = 5 is, MATRIX(3,3) M is
// not.
bool IsAssignmentText(const char* text);
