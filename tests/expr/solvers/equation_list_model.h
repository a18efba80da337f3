// A SolverModel over an equation list of the multi-equation specification:
// equation i is normalised on variable i; explicit lines ("Y = ...") compile
// through RPNEquationList, each with its implicit form "left-(right)"; an
// implicit line is its residual alone. The incidence is that of the
// implicit forms over the variables. Fixed, traced and lead
// answers, the log and the trace table are plain members for the tests.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/formula_page.h"
#include "expr/solvers/solver_model.h"
#include "expr/symbolic/rpn_equation_list.h"

// Presents a list of equation lines over test series to the solvers. The constructor compiles
// every line to a residual form and the explicit ones also to an equation, so one index i
// addresses the line, its variable, its name and both forms. The block structure is worked out
// from the residuals on first request and then kept. A solver gets pointers into the series' own
// data, so the test sees its results in place. The trace sink stores cells as text, which tests
// read back along with the log and status.
struct ModelLine {
    const char* variable;
    const char* text;  // "Y = right side", or the residual of an implicit equation
    bool implicit = false;
};

class TestTrace : public TraceSink {
public:
    void Reset(int rows, int columns) override {
        cells.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
    }
    int RowCount() override { return static_cast<int>(cells.size()); }
    void AddRows(int rows) override {
        // New rows copy the width of row 0, so Reset has to set the columns first: after Reset(1,
        // 6), AddRows(2) gives three rows of six cells.
        size_t width = cells.empty() ? 0 : cells[0].size();
        cells.resize(cells.size() + static_cast<size_t>(rows), std::vector<std::string>(width));
    }
    void SetText(int row, int column, const std::string& text) override {
        cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    }
    void SetNumber(int row, int column, double value) override {
        char buffer[40];
        // Ten significant digits at most: a third is stored as 0.3333333333.
        snprintf(buffer, sizeof buffer, "%.10g", value);
        cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = buffer;
    }
    std::vector<std::vector<std::string>> cells;
};

class EquationListModel : public SolverModel {
public:
    EquationListModel(const std::vector<ModelLine>& lines, const std::map<std::string, TestSeries*>& series,
                      int lastObservation)
        : lines_(lines), last_(lastObservation) {
        for (const ModelLine& line : lines) {
            // at() throws for a name without a series, so the series must be made before the
            // model.
            variables_.push_back(series.at(line.variable));
            names_.push_back(line.variable);
            RPNequation* equation = nullptr;
            std::string residual = line.text;
            if (!line.implicit) {
                equation = list_.AddEquation(vstring(line.text), kSystemEquationFlags);
                std::string text = line.text;
                size_t equals = text.find('=');
                // The parentheses make the minus apply to the whole right side: "A = 0.5*B + 1"
                // becomes "A -( 0.5*B + 1)".
                residual = text.substr(0, equals) + "-(" + text.substr(equals + 1) + ")";
            }
            // An implicit line stores null here, which keeps the index equal to that of the line.
            equations_.push_back(equation);
            implicit_.push_back(residuals_.AddEquation(vstring(residual.c_str()), kEquationNoEqualsNeeded));
        }
    }

    int EquationCount() override { return static_cast<int>(lines_.size()); }
    ModelBlockStructure* BlockStructure() override {
        if (!structure_) {
            // The order of this list numbers the incidence columns, so column i is the variable of
            // equation i. The false passed below keeps an equation's own variable in its row.
            std::vector<nobject*> variables(variables_.begin(), variables_.end());
            structure_ = AnalyzeBlockStructure(ModelIncidence::FromEquations(residuals_, &variables, false));
        }
        return structure_.get();
    }
    double* VariableData(int i) override { return variables_[static_cast<size_t>(i)]->Data(); }
    // Taken from the first variable, so the model needs at least one line.
    int ObservationCount() override { return variables_[0]->Count(); }
    std::string VariableName(int i) override { return names_[static_cast<size_t>(i)]; }
    std::string EquationText(int i) override { return lines_[static_cast<size_t>(i)].text; }
    bool IsImplicit(int i) override { return lines_[static_cast<size_t>(i)].implicit; }
    bool PrepareEquation(int i, bool implicitForm) override {
        RPNequation* equation = equations_[static_cast<size_t>(i)];
        if (equation && !equation->PrepareEvaluation(true)) return false;
        // The residual is prepared on request, and also whenever there is no explicit form to
        // evaluate instead.
        if ((implicitForm || !equation) && !implicit_[static_cast<size_t>(i)]->PrepareEvaluation(true)) return false;
        ++prepared;
        return true;
    }
    void SelectEvaluators(int i, bool checked) override {
        if (RPNequation* equation = equations_[static_cast<size_t>(i)]) equation->SelectEvaluator(checked);
        implicit_[static_cast<size_t>(i)]->SelectEvaluator(checked);
    }
    void LagRange(int i, int* smallestLag, int* largestLead) override {
        implicit_[static_cast<size_t>(i)]->ScanLagRange(smallestLag, largestLead);
        *smallestLag = std::min(*smallestLag, 0);
        *largestLead = std::max(*largestLead, 0);
    }
    bool InPage(int obs, int offset) override { return obs + offset >= 0 && obs + offset < ObservationCount(); }
    double Evaluate(int i, int obs) override {
        RPNequation* equation = equations_[static_cast<size_t>(i)];
        ++evaluations;
        // An implicit line has no right side to give, so the answer is NA; its value comes from
        // EvaluateImplicit.
        return equation ? equation->Evaluate(obs) : NA;
    }
    double EvaluateImplicit(int i, int obs) override {
        ++evaluations;
        return implicit_[static_cast<size_t>(i)]->Evaluate(obs);
    }
    // The observation is ignored: a fixed variable is fixed in every period.
    bool IsFixed(int i, int) override { return fixed.count(names_[static_cast<size_t>(i)]) > 0; }
    bool IsTraced(int i) override { return traced.count(names_[static_cast<size_t>(i)]) > 0; }
    int LeadCount(int i) override { return leads.count(names_[static_cast<size_t>(i)]) ? leads[names_[static_cast<size_t>(i)]] : 0; }
    // Labels count from 1, so observation 1 appears as "2" in logs and traces.
    std::string ObsLabel(int obs) override { return std::to_string(obs + 1); }
    int LastSampleObservation() override { return last_; }
    void LogMessage(const std::string& line) override { log.push_back(line); }
    TraceSink* Trace() override { return &trace; }
    void ShowStatus(const std::string& text) override { status = text; }

    // Matched by variable name at each call, so a test can change them between solves.
    std::set<std::string> fixed, traced;
    std::map<std::string, int> leads;
    std::vector<std::string> log;
    TestTrace trace;
    std::string status;
    long evaluations = 0;
    long prepared = 0;

private:
    std::vector<ModelLine> lines_;
    int last_;
    RPNEquationList list_;
    std::vector<RPNequation*> equations_;
    // The implicit forms, whose references give the incidence.
    RPNEquationList residuals_;
    std::vector<RPNequation*> implicit_;
    std::vector<TestSeries*> variables_;
    std::vector<std::string> names_;
    std::unique_ptr<ModelBlockStructure> structure_;
};
