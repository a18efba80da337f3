// The text of a state-space model: the line splitter shared with equations
// and systems, the model-line filter, inline error terms and covariance
// targets, and the small text helpers the scan and the compiler share.
#pragma once

#include <string>
#include <vector>

// Splits a specification line into its left side, right side, trailing
// bracketed term and the text after "@ ". X = A + B + [VAR = 1] @ Z gives
// X, A + B, VAR = 1 and Z; X = [1] an empty right side and the term 1.
// Errors 701 ("Unmatched [ ]") and 702 ("Illegal syntax for [] term") with
// the detail "in " and the quoted line; nothing while an error is pending.
void SplitSpecificationLine(const std::string& line, std::string& left, std::string& right, std::string& bracket,
                            std::string& after);

// 0 for the first word of a line that cannot be a model line (empty,
// INST, PARAM, @PARAM, ASSIGN, @ASSIGN, @TRACE, @EXCLUDE, @, a comment,
// @LOGL, @DERIV, @DERIVSTEP, @BYEQN, @BYOBS, @TEMP), 1 otherwise; exact
// comparisons of the upper-cased word.
int IsSpecificationEquationLine(const std::string& firstWord);

// The text upper-cased outside double quotes.
std::string UpperOutsideQuotes(const std::string& text);
// The line upper-cased in double quotes, as message details quote it.
std::string QuoteLine(const std::string& line);
// Leading and trailing characters 0 to 32 removed.
std::string TrimSpecText(const std::string& text);
// The first blank-separated word and the text after it (trimmed).
std::string FirstSpecWord(const std::string& text, std::string* rest);
// Every blank-separated word of the text, in order.
std::vector<std::string> SplitSpecWords(const std::string& text);
// The lines of a text split at CR, LF or CR LF.
std::vector<std::string> SplitSpecLines(const std::string& text);
// The position of the assignment "=" outside quotes and brackets, or npos.
size_t FindAssignmentSign(const std::string& text);

// An inline error term [VAR = v], [v] or [ENAME = e, VAR = v]: the error
// name and the variance text (either may be empty). Error 14 with the
// detail "in " and the quoted term for an unknown key.
void ParseErrorTerm(const std::string& term, std::string& name, std::string& variance);

// The target VAR(e) or COV(e1, e2) of an @EVAR line as positions among the
// named errors: error 14 for a malformed target, 711 for a name that is not
// a named error, each with the line as the message's detail.
void ParseCovarianceTarget(const std::string& target, const std::string& line,
                           const std::vector<std::string>& namedErrors, int& i, int& j);
