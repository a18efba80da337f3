// A stand-in for the expression engine in series tests: formula texts are
// looked up in a table of the names they refer to and a function of the
// observation, registered as the core's formula compiler and the series'
// evaluator for the life of the object. A name that the current page does
// not hold is error 6, as the engine reports it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/text/current_error.h"
#include "data/series/series_formula_access.h"

class FakeFormulas {
public:
    struct Entry {
        std::vector<std::string> names;
        std::function<double(int)> value;
    };
    explicit FakeFormulas(std::map<std::string, Entry> table) : table_(std::move(table)) {
        previousCompiler_ = GetFormulaCompilerAccess();
        previousEvaluator_ = GetSeriesFormulaAccess();
        instance_ = this;
        FormulaCompilerAccess compiler;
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
        RegisterFormulaCompilerAccess(compiler);
        SeriesFormulaAccess evaluator;
        evaluator.EvaluateNumber = [](const DependencyFormula* formula, int obs) {
            return static_cast<const Formula*>(formula)->entry->value(obs);
        };
        RegisterSeriesFormulaAccess(evaluator);
    }
    ~FakeFormulas() {
        instance_ = nullptr;
        RegisterFormulaCompilerAccess(previousCompiler_);
        RegisterSeriesFormulaAccess(previousEvaluator_);
    }
    FakeFormulas(const FakeFormulas&) = delete;
    FakeFormulas& operator=(const FakeFormulas&) = delete;

private:
    class Formula : public DependencyFormula {
    public:
        Formula(const char* text, const Entry* formulaEntry) : text_(text), entry(formulaEntry) {}
        const char* Text() const override { return text_.c_str(); }
        bool IsStringValued() const override { return false; }
        int ReferenceCount() const override { return static_cast<int>(entry->names.size()); }
        const char* ReferenceName(int index) const override { return entry->names[static_cast<size_t>(index)].c_str(); }
        object* ReferenceObject(int index) const override { return objects[static_cast<size_t>(index)]; }

        std::string text_;
        const Entry* entry;
        std::vector<object*> objects;
    };

    std::map<std::string, Entry> table_;
    FormulaCompilerAccess previousCompiler_;
    SeriesFormulaAccess previousEvaluator_;
    static inline FakeFormulas* instance_ = nullptr;
};
