// A stand-in for the formula compiler in sample tests: conditions are looked
// up by their text in a table of functions of the observation, registered
// for the life of the object.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/formula_evaluation_access.h"
#include "support/scoped_hook.h"

class FakeConditions {
public:
    using Condition = std::function<double(int)>;
    explicit FakeConditions(std::map<std::string, Condition> table) : table_(std::move(table)) {
        instance_ = this;
        // The conditions' part of the evaluation hook; formula series stay
        // as they are registered.
        FormulaEvaluationAccess access = GetFormulaEvaluationAccess();
        access.Compile = [](const char* text, const char*, vstring* normalized) -> void* {
            auto found = instance_->table_.find(text);
            if (found == instance_->table_.end()) {
                SetErrorWithChars(kErrorNotDefined, text, "");
                return nullptr;
            }
            *normalized = text;
            return &found->second;
        };
        access.Evaluate = [](void* compiled, int obs) { return (*static_cast<Condition*>(compiled))(obs); };
        access.Release = [](void*) {};
        access.EvaluateInteger = [](const char* text, long long* value) {
            // N is a scalar holding 3.
            std::string expression(text);
            if (expression == "+N" || expression == "-N") {
                *value = expression[0] == '-' ? -3 : 3;
                return true;
            }
            SetError(kErrorSyntax);
            return false;
        };
        conditions_.emplace(access);
    }
    ~FakeConditions() { instance_ = nullptr; }

private:
    std::map<std::string, Condition> table_;
    std::optional<ScopedHook<RegisterFormulaEvaluationAccess, GetFormulaEvaluationAccess>> conditions_;
    static inline FakeConditions* instance_ = nullptr;
};
