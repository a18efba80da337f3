// A small stand-in for the statement evaluator, enough for flow of
// control: numbers, "!" and "%" variables, quoted strings, one comparison
// or arithmetic operator between two operands, assignments, and brace and
// bare-name substitution. Statements it runs are recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "command/program/statement_services.h"

class FakeStatementServices : public ProgramStatementServices {
public:
    FakeStatementServices();
    ~FakeStatementServices() override;

    bool EvaluateNumber(const vstring& text, double* value) override;
    bool EvaluateString(const vstring& text, vstring* value) override;
    // A quoted text or a "%" name is a string, anything else a number.
    ArgumentKind EvaluateArgument(const vstring& text, BoundParameter* value) override;
    bool AssignNumber(const vstring& name, double value) override;
    bool ReadNumber(const vstring& name, double* value) override;
    bool AssignString(const vstring& name, const vstring& value) override;
    void Substitute(vstring& text, bool commandLine, void (*quote)(vstring& value)) override;
    void RunStatement(const vstring& text, KeptStatement* kept) override;
    void EnterCall(bool local, const std::vector<BoundParameter>& parameters) override;
    void LeaveCall() override;

    std::vector<std::string> statements;
    // Scopes of calls: the innermost last; LOCAL calls hide the outer ones.
    struct Scope {
        std::map<std::string, double> numbers;
        std::map<std::string, std::string> strings;
        bool local = false;
    };
    std::vector<Scope> scopes;

private:
    Scope* Find(const std::string& name, bool number);
    ProgramStatementServices* saved_;
};
