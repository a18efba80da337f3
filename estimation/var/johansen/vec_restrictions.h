// Linear restrictions on the adjustment coefficients A(i,j) and the
// cointegrating coefficients B(r,v) of a VEC, as the user writes them, and
// their free-parameter forms vec = H phi + h.
//
// Parameter vectors: vec(beta) holds B(j,v) at (v - 1) + m (j - 1)
// (relations outermost); vec(alpha') holds A(i,j) at (j - 1) + d (i - 1)
// (relations innermost), d the relations covered. H is kept transposed: one
// row per free parameter, one column per parameter; a form without any
// free parameter has no rows and h holds the fixed values.
#pragma once

#include <string>
#include <vector>

#include "estimation/var/var.h"

// The line parser of the restriction language: sums and products of
// numbers and coefficient references, "=" once per restriction, restrictions
// separated by commas.
class CointRestrictionParser {
public:
    static constexpr int kStackDepth = 6;

    // k endogenous variables, m variables in each relation (k, or k + 1
    // with a restricted deterministic term).
    CointRestrictionParser(int k, int m);

    // Starts a new line.
    void SetLine(const std::string& line);
    // The next restriction of the line as constant + sum of coefficient x
    // slot = 0 (slot 1.. the k*k A slots, then the k*m B slots): true with
    // the row; false at the end of the line (message "empty expression")
    // or on an error (another message).
    bool ParseNextRestriction(std::vector<double>* row);

    const std::string& Message() const { return message_; }
    int SlotCount() const { return count_; }
    int AlphaSlots() const { return k_ * k_; }

private:
    enum Token { kPlus, kMinus, kTimes, kDivide, kEquals, kComma, kNumber, kCoefficient, kOpen, kClose, kEnd };

    bool Next();
    bool Fail(const char* text);
    bool Push(std::vector<double> value);
    std::vector<double> Pop();
    bool Factor();
    bool Term();
    bool Sum();

    int k_, m_, count_;
    std::string text_;
    size_t position_ = 0;
    std::vector<std::vector<double>> stack_;
    Token token_ = kEnd;
    double value_ = 0;
    int restrictionsOnLine_ = 0;
    std::string message_;
};

// A free-parameter form: H transposed (free x n) and h (n).
struct FreeForm {
    VarMatrix H;
    std::vector<double> h;

    int Parameters() const { return static_cast<int>(h.size()); }
    int Free() const { return H.rows; }
    static FreeForm Identity(int n);
};

// R x = r (R one row per restriction, n columns) into its free form; error
// 1113 when the restrictions are not linearly independent, 500 for
// inconsistent input. False with the error pending.
bool ConvertToFreeForm(const VarMatrix& R, const std::vector<double>& r, FreeForm* out);

// The restriction forms of a VEC text over its d named relations.
struct CointRestrictions {
    int relations = 0;  // d
    int alphaRestrictions = 0;
    int betaRestrictions = 0;
    FreeForm beta;   // over d m parameters
    FreeForm alpha;  // over d k parameters (homogeneous: h is zero)
};

// Parses every line of the text for k variables and m relation variables;
// false with the error pending (998 with the parser's message, 1113, ...).
bool ParseCointRestrictions(const std::string& text, int k, int m, CointRestrictions* out);

// Widens the forms by extra unrestricted relations (error 500 when extra <
// 1 or d + extra >= k).
bool ExtendCointRestrictions(CointRestrictions* restrictions, int extra, int k, int m);
