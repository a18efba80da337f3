// A stand-in for the expression engine in series tests: formula texts are
// looked up in a table of the names they refer to and a function of the
// observation, registered as the core's formula compiler and the series'
// evaluator for the life of the object. A name that the current page does
// not hold is error 6, as the engine reports it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"
#include "core/text/vstring.h"
#include "data/samples/formula_evaluation_access.h"
#include "support/scoped_hook.h"

class FakeFormulas {
public:
    struct Entry {
        std::vector<std::string> names;
        std::function<double(int)> value;
        // Set for a string-valued formula.
        std::function<std::string(int)> text = nullptr;
    };
    explicit FakeFormulas(std::map<std::string, Entry> table) : table_(std::move(table)) {
        instance_ = this;
        ExpressionEngineAccess compiler;
        compiler.Compile = [](const char* text, int, nobject*, viewObject*) -> DependencyFormula* {
            auto found = instance_->table_.find(text);
            if (found == instance_->table_.end()) {
                SetErrorWithChars(kErrorSyntax, text, "");
                return nullptr;
            }
            auto* formula = new Formula(text, &found->second);
            for (const std::string& name : found->second.names) {
                nobject* object = FindPageObject(name.c_str(), 0);
                if (!object) {
                    SetErrorWithChars(kErrorNotDefined, name.c_str(), "");
                    delete formula;
                    return nullptr;
                }
                formula->objects.push_back(object);
            }
            return formula;
        };
        compiler_.emplace(compiler);
        // The series' part of the evaluation hook; sample conditions stay as
        // they are registered.
        FormulaEvaluationAccess evaluator = GetFormulaEvaluationAccess();
        evaluator.UsesObservationLags = nullptr;
        evaluator.EndsInDate = nullptr;
        evaluator.IsSyntaxError = nullptr;
        evaluator.EvaluateNumber = [](const DependencyFormula* formula, int obs) {
            return static_cast<const Formula*>(formula)->entry->value(obs);
        };
        evaluator.EvaluateText = [](const DependencyFormula* formula, int obs, vstring* text) {
            *text = static_cast<const Formula*>(formula)->entry->text(obs).c_str();
        };
        evaluator_.emplace(evaluator);
    }
    ~FakeFormulas() { instance_ = nullptr; }
    FakeFormulas(const FakeFormulas&) = delete;
    FakeFormulas& operator=(const FakeFormulas&) = delete;

private:
    class Formula : public DependencyFormula {
    public:
        Formula(const char* text, const Entry* formulaEntry) : text_(text), entry(formulaEntry) {}
        const char* Text() const override { return text_.c_str(); }
        bool IsStringValued() const override { return static_cast<bool>(entry->text); }
        int ReferenceCount() const override { return static_cast<int>(entry->names.size()); }
        const char* ReferenceName(int index) const override { return entry->names[static_cast<size_t>(index)].c_str(); }
        object* ReferenceObject(int index) const override { return objects[static_cast<size_t>(index)]; }

        std::string text_;
        const Entry* entry;
        std::vector<object*> objects;
    };

    std::map<std::string, Entry> table_;
    std::optional<ScopedHook<RegisterExpressionEngineAccess, GetExpressionEngineAccess>> compiler_;
    std::optional<ScopedHook<RegisterFormulaEvaluationAccess, GetFormulaEvaluationAccess>> evaluator_;
    static inline FakeFormulas* instance_ = nullptr;
};
