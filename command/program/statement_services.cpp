// The defaults of the statement services: every evaluation reports that
// statements are not available yet, and substitution leaves a line alone.
#include "command/program/statement_services.h"

#include "core/text/current_error.h"

namespace {

bool NotAvailable() {
    SetErrorWithChars(kErrorNotAvailableYet, "Statement evaluation", "");
    return false;
}

ProgramStatementServices& Defaults() {
    static ProgramStatementServices defaults;
    return defaults;
}

ProgramStatementServices* registered = nullptr;

}  // namespace

bool ProgramStatementServices::EvaluateNumber(const vstring&, double*) { return NotAvailable(); }
bool ProgramStatementServices::EvaluateString(const vstring&, vstring*) { return NotAvailable(); }
bool ProgramStatementServices::AssignNumber(const vstring&, double) { return NotAvailable(); }
bool ProgramStatementServices::ReadNumber(const vstring&, double*) { return NotAvailable(); }
// Without an evaluator no line can read a string variable, so defining
// one (the arguments of a run) has nothing to keep it for.
bool ProgramStatementServices::AssignString(const vstring&, const vstring&) { return true; }
void ProgramStatementServices::Substitute(vstring&, bool, void (*)(vstring&)) {}
void ProgramStatementServices::RunStatement(const vstring&) { NotAvailable(); }
void ProgramStatementServices::EnterCall(bool) {}
void ProgramStatementServices::LeaveCall() {}

ProgramStatementServices& StatementServices() { return registered ? *registered : Defaults(); }

ProgramStatementServices* RegisterStatementServices(ProgramStatementServices* services) {
    ProgramStatementServices* previous = registered ? registered : &Defaults();
    registered = services;
    return previous;
}
