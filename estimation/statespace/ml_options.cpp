// The maximum-likelihood options record and its option items.
#include "estimation/statespace/ml_options.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"

namespace {

double Evaluate(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const double value = EvaluateExpressionAsNumber(upper.c_str());
    ClearError();
    return value;
}

}  // namespace

int MLEstOptions::GetMaxIterations() const {
    const double value = Evaluate(maxIterationsText);
    return IsMissing(value) || value < 0 || value > 2147483647.0 ? 0 : static_cast<int>(value);
}

double MLEstOptions::GetConvergence() const { return Evaluate(convergenceText); }

std::vector<std::string> MLEstOptions::ToOptionItems() const {
    std::vector<std::string> items;
    if (bhhh) items.emplace_back("B");
    items.push_back("M=" + std::to_string(GetMaxIterations()));
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", GetConvergence());
    items.push_back(std::string("C=") + text);
    items.push_back(speed ? "DERIV=F" : "DERIV=A");
    items.push_back(displaySettings ? "+SHOWOPTS" : "-SHOWOPTS");
    return items;
}
