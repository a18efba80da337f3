// The statement services of the statement language: expressions evaluate,
// variables are set and read, and lines run in the variables of the
// executor that is running now (a typed line's own when none is).
#include "command/program/statement_services.h"

#include "command/parser/program_variable.h"
#include "command/program/program_executor.h"
#include "command/program/statement_context.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "matrix/objects/scalar.h"

namespace {

// Every service asks for the context again on each call, so one services object follows the
// executors as they start and end. The fallback is a function static: it is made when first needed
// and then stays, so typed lines share one context from line to line.
StatementContext& Statements() {
    if (ProgramExecutor* head = HeadExecutor()) return head->Statements();
    static StatementContext typed(1);
    return typed;
}

// A scalar object of the current page, or null.
Scalar* PageScalar(const vstring& name) {
    // Without a current page every name counts as missing, and no lookup is made. The name is
    // raised to upper case in a copy, and the cast turns an object of any other kind into null, so
    // callers report it just like a missing one.
    if (!GetCurrentPage()) return nullptr;
    vstring upper(name);
    upper.MakeUpperAll();
    return dynamic_cast<Scalar*>(FindPageObject(upper.c_str(), 0));
}

// The statement language's own services: the base class, with the
// counters of loops found in the executor's variables.
class LanguageServices : public ProgramStatementServices {
public:
    bool EvaluateCondition(const vstring& text, double* value, KeptStatement* kept) override {
        return Statements().EvaluateNumber(text, value, kept);
    }
    const vstring& SubstituteLine(const void* key, const vstring& text, vstring& scratch) override {
        return Statements().Variables().SubstituteLineBraces(key, text, scratch);
    }
    ProgramVariable* CounterRecord(const vstring& name) override {
        // A loop that counts with a page scalar gets null here and goes by name through ReadNumber
        // and AssignNumber. A "!" name whose record has no scalar value is answered in the same
        // way.
        if (name.IsEmpty() || name[0] != '!') return nullptr;
        ProgramVariable* record = Statements().Variables().FindVariable(name.c_str());
        return record && record->ScalarValue() ? record : nullptr;
    }
};

ProgramStatementServices& Defaults() {
    static LanguageServices defaults;
    return defaults;
}

// Null stands for the defaults. StatementServices looks at this pointer on each call, so a
// registration takes effect with the next request.
ProgramStatementServices* registered = nullptr;

}  // namespace

bool ProgramStatementServices::EvaluateNumber(const vstring& text, double* value) {
    return Statements().EvaluateNumber(text, value);
}

// The call goes through the virtual EvaluateNumber, so services that override only that method
// also decide their IF and WHILE conditions.
bool ProgramStatementServices::EvaluateCondition(const vstring& text, double* value, KeptStatement*) {
    return EvaluateNumber(text, value);
}

bool ProgramStatementServices::EvaluateString(const vstring& text, vstring* value) {
    return Statements().EvaluateString(text, value);
}

ArgumentKind ProgramStatementServices::EvaluateArgument(const vstring& text, BoundParameter* value) {
    return Statements().EvaluateArgument(text, value);
}

bool ProgramStatementServices::EvaluateObject(const vstring& text, nobject** value, bool* owned) {
    return Statements().EvaluateObject(text, value, owned);
}

bool ProgramStatementServices::AssignNumber(const vstring& name, double value) {
    // The first character picks the road: "!I" goes to the control variables, "GDP" to the page. A
    // page scalar must exist already, because this road makes none and ends in the error below.
    if (!name.IsEmpty() && name[0] == '!') return Statements().Variables().SetControlVariable(name.c_str(), value);
    if (Scalar* scalar = PageScalar(name)) {
        scalar->SetValue(value);
        return true;
    }
    SetErrorWithText(kErrorNotDefined, name, EmptyVString());
    return false;
}

bool ProgramStatementServices::ReadNumber(const vstring& name, double* value) {
    if (!name.IsEmpty() && name[0] == '!') {
        ProgramVariable* record = Statements().Variables().FindVariable(name.c_str());
        // A record must have a scalar value and hold a number. If not, the name is reported as not
        // defined and *value keeps what it had; a "!" name is not tried on the page afterwards.
        if (record && record->ScalarValue() && record->HoldsNumber()) {
            *value = record->ScalarValue()->GetValue();
            return true;
        }
    } else if (Scalar* scalar = PageScalar(name)) {
        *value = scalar->GetValue();
        return true;
    }
    SetErrorWithText(kErrorNotDefined, name, EmptyVString());
    return false;
}

bool ProgramStatementServices::AssignString(const vstring& name, const vstring& value) {
    return Statements().Variables().SetStringVariable(name.c_str(), value) != nullptr;
}

void ProgramStatementServices::Substitute(vstring& text, bool commandLine, void (*quote)(vstring& value)) {
    ProgramVariables& variables = Statements().Variables();
    // Braces go first, so the second step works on the text they left. When brace substitution
    // fails, bare names are not touched.
    if (variables.SubstituteBraces(text, 0, quote) && commandLine) variables.SubstitutePercent(text, quote);
}

const vstring& ProgramStatementServices::SubstituteLine(const void*, const vstring& text, vstring& scratch) {
    // The caller's line stays as it was, since only the copy is changed. The result refers to
    // scratch, which must therefore outlive its use.
    scratch.Assign(text);
    Substitute(scratch, false, nullptr);
    return scratch;
}

void ProgramStatementServices::RunStatement(const vstring& text, KeptStatement* kept) {
    Statements().Run(text, kept);
}

ProgramVariable* ProgramStatementServices::CounterRecord(const vstring&) { return nullptr; }

void ProgramStatementServices::EnterCall(bool local, const std::vector<BoundParameter>& parameters) {
    Statements().EnterCall(local, parameters);
}

void ProgramStatementServices::LeaveCall() { Statements().LeaveCall(); }

ProgramStatementServices& StatementServices() { return registered ? *registered : Defaults(); }

ProgramStatementServices* RegisterStatementServices(ProgramStatementServices* services) {
    // The answer is never null: with nothing registered it is the address of the defaults, so a
    // caller can hand it straight back later. The services are not owned here and must live as
    // long as they are registered.
    ProgramStatementServices* previous = registered ? registered : &Defaults();
    registered = services;
    return previous;
}
