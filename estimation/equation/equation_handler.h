// The handler of one estimation run of an equation: it parses a list
// specification into regressors, polynomial lag terms and instruments,
// writes the equation's representation texts, assembles the data over the
// estimation sample of the current page, estimates by the method and
// leaves the results in the equation.
//
// The variable lists of the data layer are not used yet: a member of a
// list is a series of the page, a series at a lag (X(-1)) or the constant
// C; anything else is refused with error 461 and the member as subject.
#pragma once

#include <string>
#include <vector>

#include "estimation/equation/linear_estimation.h"
#include "estimation/equation/pdl_list.h"

class Equation;
class workfile;

// The text of the current page's sample; empty without a page.
std::string CurrentPageSampleText();

// One member of a list: a series at a lag, or the constant.
struct ListMember {
    std::string text;  // as written, upper case
    std::string name;
    int lag = 0;  // X(-1) has lag 1
    bool constant = false;
};

class EqHandler {
public:
    // Parses the specification and builds the representation texts (errors
    // pending on failure).
    explicit EqHandler(Equation& equation);
    EqHandler(const EqHandler&) = delete;
    EqHandler& operator=(const EqHandler&) = delete;

    // Prepares the data, estimates by the coarse method code and finishes
    // the results; on success the equation is estimated.
    void RunEstimation();

    int CoefficientCount() const { return coefficientCount_; }
    const std::vector<ListMember>& Regressors() const { return regressors_; }
    const std::vector<ListMember>& InstrumentMembers() const { return instruments_; }
    const PDL_list& PdlList() const { return pdl_; }

private:
    void ParseListSpec();
    void ParseInstrumentList();
    void BuildListRepresentation();
    bool PrepareData(LinearFitData& data, std::vector<int>& rows);
    void FinishResults(const LinearFit& fit, const std::vector<int>& rows);

    Equation& equation_;
    workfile* page_ = nullptr;
    std::vector<ListMember> regressors_;  // member 0 the dependent
    std::vector<ListMember> instruments_;
    PDL_list pdl_;
    std::string weightText_;
    int coefficientCount_ = 0;
};
