// PDL terms of panel list specifications: the words read out of the
// regression text with their coefficient counts, and constructed
// regressors whose lags stop at each cross-section's first observation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/pdl_list.h"
#include "estimation/panel/panel_pdl.h"

namespace {

// Feeds each regression text to ExtractPanelPdlTerms, then checks the text left behind, the term
// list and the PDL words. A polynomial of degree d counts d + 1 coefficients; a constraint code of
// 1 or 2 takes one away and 3 takes two, so PDL(X,4,2,3) leaves 3 - 2 = 1. The two-term case adds
// 2 and 3 to get 5.
TEST(PanelPdlTest, ReadsTheTermsAndTheirCoefficientCounts) {
    struct Case {
        const char* text;
        const char* kept;
        int terms, coefficients;
        int error;
    } const kCases[] = {
        {"Y C PDL(X,4,2)", "Y C", 1, 3, 0},
        {"Y C PDL(X,4,2,1)", "Y C", 1, 2, 0},
        {"Y C PDL(X,4,2,2)", "Y C", 1, 2, 0},
        {"Y C PDL(X,4,2,3)", "Y C", 1, 1, 0},
        {"Y PDL(LOG(X), 3, 1) C PDL(Z,2,2)", "Y C", 2, 5, 0},
        {"Y C PDL(X,0,2)", "", 0, 0, kErrorIncompletePdl},
        {"Y C PDL(X,4,0)", "", 0, 0, kErrorIncompletePdl},
        {"Y C PDL(X)", "", 0, 0, kErrorIncompletePdl},
    };
    for (const Case& c : kCases) {
        ClearError();
        // A fresh copy for each case, because the call removes the PDL words from the string
        // itself.
        std::string text = c.text;
        PDL_list pdl;
        std::vector<std::string> words;
        const bool ok = ExtractPanelPdlTerms(text, pdl, words);
        EXPECT_EQ(ok, c.error == 0) << c.text;
        if (c.error) {
            EXPECT_EQ(ErrorCode(), c.error) << c.text;
            // A refused text is judged by its error code alone; the row's other columns are not
            // compared.
            continue;
        }
        EXPECT_EQ(text, c.kept) << c.text;
        EXPECT_EQ(pdl.TermCount(), c.terms) << c.text;
        EXPECT_EQ(static_cast<int>(words.size()), c.terms) << c.text;
        EXPECT_EQ(pdl.CoefficientCount(), c.coefficients) << c.text;
    }
    ClearError();
}

}  // namespace
