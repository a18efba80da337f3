/*
 * Runs a small subset of program statements in memory, so that flow of control can be tested on
 * its own. While an object lives it is the registered statement service. Variables sit in a stack
 * of scopes under upper-case names, and reads and assignments both go through Find, which decides
 * the scopes a call can see. RunStatement records a statement, evaluates the right side of an
 * assignment and stores the result. A failed evaluation sets the current error and returns false,
 * so the variable keeps its old value.
 */
#include "fake_statement_fixture.h"

#include <cctype>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

std::string Upper(std::string text) {
    // toupper takes only unsigned char values and EOF, so a byte that is negative as a char has to
    // be converted first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t a = text.find_first_not_of(" \t");
    // A blank text has no first character to keep, and substr would throw on npos.
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

}  // namespace

// One scope exists from the start and LeaveCall keeps it, so scopes.back() can be used outside any
// call. The service found here is put back by the destructor, so nested objects must end in
// reverse order.
FakeStatementServices::FakeStatementServices() : scopes(1) { saved_ = RegisterStatementServices(this); }
FakeStatementServices::~FakeStatementServices() { RegisterStatementServices(saved_); }

// Looks from the innermost scope outwards, in the map that the flag selects. The result points
// into the vector, so it must be used before the next EnterCall or LeaveCall.
FakeStatementServices::Scope* FakeStatementServices::Find(const std::string& name, bool number) {
    for (size_t i = scopes.size(); i-- > 0;) {
        Scope& scope = scopes[i];
        if (number ? scope.numbers.count(name) : scope.strings.count(name)) return &scope;
        // A LOCAL call sees only its own variables.
        if (scope.local) return nullptr;
    }
    return nullptr;
}

bool FakeStatementServices::EvaluateNumber(const vstring& text, double* value) {
    std::string t = Trim(text.c_str());
    // Two-character operators come first: "!I<=3" must split into "!I" and "3", while a split at
    // "<" would leave "=3", which is no number.
    static const char* operators[] = {"<=", ">=", "<>", "<", ">", "=", "+", "-", "*"};
    for (const char* op : operators) {
        // The search starts at the second character so that a leading sign stays with its operand:
        // "-1+2" splits at "+" into "-1" and "2".
        size_t at = t.find(op, 1);
        if (at == std::string::npos) continue;
        double a = 0, b = 0;
        if (!EvaluateNumber(vstring(t.substr(0, at).c_str()), &a) ||
            !EvaluateNumber(vstring(t.substr(at + std::string(op).size()).c_str()), &b))
            return false;
        std::string o(op);
        // A missing operand makes the whole result missing, comparisons included, so NA = NA gives
        // NA and not 1.
        if (IsMissing(a) || IsMissing(b)) *value = NA;
        else if (o == "<=") *value = a <= b;
        else if (o == ">=") *value = a >= b;
        else if (o == "<>") *value = a != b;
        else if (o == "<") *value = a < b;
        else if (o == ">") *value = a > b;
        else if (o == "=") *value = a == b;
        else if (o == "+") *value = a + b;
        else if (o == "-") *value = a - b;
        else *value = a * b;
        return true;
    }
    if (Upper(t) == "NA") {
        *value = NA;
        return true;
    }
    if (!t.empty() && t[0] == '!') return ReadNumber(vstring(t.c_str()), value);
    char* end = nullptr;
    *value = std::strtod(t.c_str(), &end);
    // On an empty text strtod also stops at the terminating zero, so that case needs its own test.
    if (t.empty() || *end) {
        SetErrorWithChars(kErrorSyntax, "", "");
        return false;
    }
    return true;
}

bool FakeStatementServices::EvaluateString(const vstring& text, vstring* value) {
    std::string t = Trim(text.c_str());
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        value->AssignFromChars(t.substr(1, t.size() - 2).c_str());
        return true;
    }
    Scope* scope = Find(Upper(t), false);
    if (!scope) {
        SetErrorWithChars(kErrorUndefinedOrIllegalCommand, t.c_str(), "");
        return false;
    }
    value->AssignFromChars(scope->strings[Upper(t)].c_str());
    return true;
}

ArgumentKind FakeStatementServices::EvaluateArgument(const vstring& text, BoundParameter* value) {
    std::string t = Trim(text.c_str());
    // An empty argument counts as a number, fails in EvaluateNumber with a syntax error and comes
    // back as kFailed.
    value->isString = !t.empty() && (t[0] == '"' || t[0] == '%');
    if (value->isString) return EvaluateString(text, &value->text) ? ArgumentKind::kString : ArgumentKind::kFailed;
    return EvaluateNumber(text, &value->number) ? ArgumentKind::kNumber : ArgumentKind::kFailed;
}

bool FakeStatementServices::AssignNumber(const vstring& name, double value) {
    std::string n = Upper(name.c_str());
    if (n.empty() || n[0] != '!') return false;
    // A variable that is already visible is changed where it lives, so a call that is not LOCAL
    // can change its caller's variable. A new one goes to the innermost scope and ends with the
    // call.
    Scope* scope = Find(n, true);
    (scope ? *scope : scopes.back()).numbers[n] = value;
    return true;
}

bool FakeStatementServices::ReadNumber(const vstring& name, double* value) {
    std::string n = Upper(name.c_str());
    Scope* scope = Find(n, true);
    if (!scope) {
        SetErrorWithChars(kErrorUndefinedOrIllegalCommand, n.c_str(), "");
        return false;
    }
    *value = scope->numbers[n];
    return true;
}

bool FakeStatementServices::AssignString(const vstring& name, const vstring& value) {
    std::string n = Upper(name.c_str());
    Scope* scope = Find(n, false);
    (scope ? *scope : scopes.back()).strings[n] = value.c_str();
    return true;
}

void FakeStatementServices::Substitute(vstring& text, bool commandLine, void (*quote)(vstring& value)) {
    std::string in(text.c_str()), out;
    for (size_t i = 0; i < in.size();) {
        bool brace = in[i] == '{';
        bool bare = commandLine && (in[i] == '%' || in[i] == '!');
        if (!brace && !bare) {
            out += in[i++];
            continue;
        }
        size_t start = brace ? i + 1 : i;
        // The first character is taken untested, since it may be the "!" or "%" of the name.
        size_t end = start + 1;
        while (end < in.size() && (std::isalnum(static_cast<unsigned char>(in[end])) || in[end] == '_')) ++end;
        std::string name = Upper(in.substr(start, end - start));
        if (brace && (end >= in.size() || in[end] != '}')) {
            out += in[i++];
            continue;
        }
        vstring value;
        bool found = false;
        if (Scope* scope = Find(name, false)) {
            value.AssignFromChars(scope->strings[name].c_str());
            found = true;
        } else if (Scope* numbers = Find(name, true)) {
            char buffer[64];
            // %g keeps six significant digits and drops trailing zeros: 3 becomes "3", 1234567
            // becomes "1.23457e+06".
            std::snprintf(buffer, sizeof buffer, "%g", numbers->numbers[name]);
            value.AssignFromChars(buffer);
            found = true;
        }
        if (!found) {
            // An unknown name stays as typed. Only its first character is copied here, and the
            // scan goes on right behind it.
            out += in[i++];
            continue;
        }
        if (quote) quote(value);
        out += value.c_str();
        // Scanning resumes after the name in the input, so an inserted value is not itself
        // searched for names.
        i = brace ? end + 1 : end;
    }
    text.AssignFromChars(out.c_str());
}

void FakeStatementServices::RunStatement(const vstring& text, KeptStatement*) {
    std::string t = Trim(text.c_str());
    statements.push_back(t);
    size_t equals = t.find('=');
    // A blank statement has no "=", so the function returns before t[0] is looked at.
    if (equals == std::string::npos || (t[0] != '!' && t[0] != '%')) return;
    std::string name = Trim(t.substr(0, equals));
    vstring right(t.substr(equals + 1).c_str());
    if (name[0] == '!') {
        double value = 0;
        if (EvaluateNumber(right, &value)) AssignNumber(vstring(name.c_str()), value);
    } else {
        vstring value;
        if (EvaluateString(right, &value)) AssignString(vstring(name.c_str()), value);
    }
}

void FakeStatementServices::EnterCall(bool local, const std::vector<BoundParameter>& parameters) {
    scopes.emplace_back();
    scopes.back().local = local;
    for (const BoundParameter& parameter : parameters) {
        std::string name = Upper(parameter.name.c_str());
        if (parameter.isString) scopes.back().strings[name] = parameter.text.c_str();
        else scopes.back().numbers[name] = parameter.number;
    }
}

void FakeStatementServices::LeaveCall() {
    if (scopes.size() > 1) scopes.pop_back();
}
