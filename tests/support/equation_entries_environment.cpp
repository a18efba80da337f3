// Fills the equation's registry of views, procedures and estimators before
// the tests of a library that uses equations run, as StartEquation does
// when the program starts: the tests start only the libraries they need,
// and an equation without its entries can show and estimate nothing.
#include <gtest/gtest.h>

#include "estimation/equation/dispatch/equation_dispatch.h"

namespace {

class EquationEntriesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterEquationEntries(); }
};

::testing::Environment* const kEquationEntries = ::testing::AddGlobalTestEnvironment(new EquationEntriesEnvironment);

}  // namespace
