// What the program executor's flow of control needs of the statement
// evaluator, and nothing more: evaluate a text to a number or a string,
// set and read control and string variables, substitute program variables
// into a line, run a statement, and open and close the variable scope of a
// subroutine call. The defaults are the statement language itself, run in
// the variables of the executor that is running now; tests register a
// stand-in of their own.
#pragma once

#include <memory>
#include <vector>

#include "core/text/vstring.h"

class ParseNode;
class ScalarStatement;
class nobject;
struct ProgramVariable;

// What a program line keeps of its statement from one pass to the next:
// the parse tree, the same statement compiled to scalar arithmetic when it
// is one, and for a line with braces the substituted text that the tree
// was read from (a different text is read anew).
struct KeptStatement {
    std::shared_ptr<ParseNode> tree;
    std::shared_ptr<const ScalarStatement> scalar;
    vstring text;
};

// A parameter of a subroutine call with the value its argument gave in the
// caller's scope.
struct BoundParameter {
    vstring name;
    bool isString = false;
    double number = 0;
    vstring text;
};

// What an argument of a call evaluated to: kOther is a value that is
// neither a number nor a string (a series, a matrix), which no "!" or "%"
// parameter takes; kFailed means the error is set.
enum class ArgumentKind { kFailed, kNumber, kString, kOther };

class ProgramStatementServices {
public:
    virtual ~ProgramStatementServices() = default;

    // The number that the text evaluates to; NA for a missing value. false
    // with the error set when the text does not evaluate.
    virtual bool EvaluateNumber(const vstring& text, double* value);
    // The condition of an IF or WHILE line, a number as above. With kept,
    // services that parse may keep the condition's parse tree there and
    // read it again while the text stays the same; the base evaluates the
    // text each time.
    virtual bool EvaluateCondition(const vstring& text, double* value, KeptStatement* kept);
    // The string that the text evaluates to (a quoted literal, a string
    // variable, a string expression).
    virtual bool EvaluateString(const vstring& text, vstring* value);
    // What a call's argument for a "!" or "%" parameter evaluates to: a
    // number (into value->number) or a string (into value->text), with
    // value->isString saying which.
    virtual ArgumentKind EvaluateArgument(const vstring& text, BoundParameter* value);
    // The object that the text evaluates to, for an object parameter of a
    // call: a named object, borrowed (*owned false), or a value the
    // evaluation made (a number becomes a new scalar), which the caller
    // then owns; null for a value that is no object (a text). False with
    // the error set when it does not evaluate.
    virtual bool EvaluateObject(const vstring& text, nobject** value, bool* owned);

    // Assigns a number to a control variable ("!I", made in the current
    // scope when missing) or to a scalar object of that name.
    virtual bool AssignNumber(const vstring& name, double value);
    // The value of a control variable or scalar object.
    virtual bool ReadNumber(const vstring& name, double* value);
    // Assigns a string variable ("%S", made in the current scope when
    // missing).
    virtual bool AssignString(const vstring& name, const vstring& value);

    // Replaces program variables in the line: names between braces
    // anywhere, and with commandLine also bare "%" and "!" names. With a
    // quote function every substituted value is passed through it first,
    // so that a value can be made inert for the text it lands in.
    virtual void Substitute(vstring& text, bool commandLine, void (*quote)(vstring& value));
    // Brace substitution of a program line (Substitute without commandLine
    // or quote) that runs again and again: the substituted text, in
    // scratch or in storage of the services', valid until the next call.
    // Services may keep the answer under the key (the line's record) while
    // the variables it read keep their values; the base substitutes a copy
    // in scratch each time. The error is set when substitution fails.
    virtual const vstring& SubstituteLine(const void* key, const vstring& text, vstring& scratch);

    // Runs a line that is neither a command nor a flow statement. With
    // kept, the parse tree is taken from there when it holds one and stored
    // there when it does not, so that a program line is read once.
    virtual void RunStatement(const vstring& text, KeptStatement* kept);

    // The record of a control variable that a loop counts with, so that
    // each pass reads and steps it without looking its name up; it stays
    // valid while no call opens or closes. Null (here, and for services
    // that keep their variables elsewhere) when the name must be asked for
    // by ReadNumber and AssignNumber each time.
    virtual ProgramVariable* CounterRecord(const vstring& name);

    // A subroutine call opens a scope holding its parameters (and, for a
    // LOCAL subroutine, its own variables) and the return closes it.
    virtual void EnterCall(bool local, const std::vector<BoundParameter>& parameters);
    virtual void LeaveCall();
};

// The registered services (the defaults until the evaluator registers).
ProgramStatementServices& StatementServices();
// Registers the evaluator's services, or puts back the defaults for null;
// returns the services it replaces (tests put them back).
ProgramStatementServices* RegisterStatementServices(ProgramStatementServices* services);
