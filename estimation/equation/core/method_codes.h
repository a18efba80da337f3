// Estimation method codes (fine and coarse), their command keywords and
// output titles, and the operations on an equation's 20 option items.
#pragma once

#include <string>

// The codes are the rows of method_codes.def.
enum EstimationMethodCode : int {
#define ESTIMATION_METHOD(code, name, keyword, title) name = code,
#include "estimation/equation/core/method_codes.def"
};

constexpr int kEquationOptionCount = 20;

// An equation's option items: each a keyword ("B") or a key, "=" and a
// value ("D=L"); empty items are unused.
struct EquationOptions {
    std::string items[kEquationOptionCount];

    // Whether an item's key (the part left of "=", or the whole keyword)
    // equals the name exactly.
    bool Has(const char* name) const;
    // Whether an item is the name alone, without "=" (the algorithm "R"
    // beside a censoring limit "R=").
    bool HasBare(const char* name) const;
    // The value of the first item whose key is the name; empty when none.
    std::string Value(const char* name) const;
};

// 3, 4 and 26 give 15; 27-29 give 12; 30-32 give 13; 33-37 give 14; 38-40
// give 5; every other code itself.
int FineToCoarseMethod(int fine);
// The fine code of an estimation keyword with its options; 0 for an
// unknown keyword.
int ParseMethodKeyword(const char* keyword, const EquationOptions& options);
// The fine code that the options select for a family code.
int ResolveFineMethod(int code, const EquationOptions& options);
// The keyword with its distribution item and option items, such as
// BINARY(D=L,M=100).
std::string MethodKeyword(int fine, int coarse, const EquationOptions& options);
// The title of the "Method:" line; with the algorithm suffix of the
// likelihood and quantile methods when asked.
std::string MethodTitle(int fine, int coarse, const EquationOptions& options, bool withAlgorithm);
std::string ErrorDistributionText(int fine, int coarse);
// Keeps keyword items, C= with a positive number, M= with a positive
// integer, any other key with a value, and ARCHM= even empty; packs the
// kept items to the front.
void SanitizeOptions(EquationOptions& options);
// The note on a fixed t or GED parameter; empty when none is fixed.
std::string FixedDistributionParameterNote(const EquationOptions& options);
// Rewrites an ARCH list so that it begins with its two orders.
void NormalizeArchOrders(EquationOptions& options, const EquationOptions& own, int code, int coarse);
