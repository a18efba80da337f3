// The views and procedures of a system by their codes, its menus and
// copies: the specification text, the estimation output, the residual and
// coefficient covariance tables, APPEND and the estimation procedures.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/system/system.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"

namespace {

constexpr KeywordEntry kSystemWords[] = {
#define SYSTEM_WORD(keyword, code) {keyword, code, code},
#include "estimation/system/system_views.def"
    kEndOfKeywords,
};

constexpr int kViewSpecification = 0, kViewOutput = 1, kViewResidualCovariance = 2, kViewCoefCovariance = 4,
              kViewResidualCorrelation = 9, kViewUpdateCoefficients = 33, kProcFirstMethod = 200, kProcLastMethod = 208, kProcAppend = 212;

// UPDATECOEFS: the estimates go into the coefficient vectors that their
// names ("C(2)") refer to; names whose vector is gone are passed over.
void StoreEstimatesInCoefficients(const SystemResults& results) {
    size_t from = 0;
    size_t position = 0;
    while (from < results.coefNames.size() && position < results.coefValues.size()) {
        size_t end = results.coefNames.find(' ', from);
        if (end == std::string::npos) end = results.coefNames.size();
        const std::string name = results.coefNames.substr(from, end - from);
        from = end + 1;
        if (name.empty()) continue;
        const size_t open = name.find('(');
        const int index = open == std::string::npos ? 0 : std::atoi(name.c_str() + open + 1);
        auto* vector = open == std::string::npos ? nullptr
                                                 : dynamic_cast<nvMatrix*>(FindPageObject(name.substr(0, open).c_str(), 0));
        if (vector && index >= 1 && index <= vector->GetRowCount()) {
            vector->Data()[index - 1] = results.coefValues[position];
            vector->MarkModified();
        }
        ++position;
    }
}

viewObject* NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, "");
    return nullptr;
}

}  // namespace

const ObjectClassInfo& SystemClassInfo() {
    static const ObjectClassInfo* info = [] {
        auto* made = new ObjectClassInfo;
        made->keywords = kSystemWords;
        made->fileExtension[0] = '.';
        made->fileExtension[1] = 'd';
        made->fileExtension[2] = 'b';
        made->fileExtension[3] = 's';
        return made;
    }();
    return *info;
}

const ObjectClassInfo* System::GetClassInfo() const { return &SystemClassInfo(); }

int System::GetViewMenuIndex() const {
    if (!results.estimated) return 32;
    return methodCode == kSystemARCH ? 118 : 10;
}

int System::GetProcMenuIndex() const {
    if (!results.estimated) return 33;
    return methodCode == kSystemARCH ? 119 : 11;
}

int System::GetCurrentViewCode() const {
    const ObjectHeader* header = const_cast<System*>(this)->Header();
    if (!header) return 0;
    if (header->lastViewCode < 200 && (results.estimated || header->lastViewCode == 0)) return header->lastViewCode;
    return results.estimated ? kViewOutput : kViewSpecification;
}

// APPEND takes its line; UPDATECOEFS runs as a procedure, so that the
// command shows nothing.
int System::ViewTakesArguments(int viewCode) const {
    return viewCode == kProcAppend || viewCode == kViewUpdateCoefficients ? 1 : 0;
}

viewObject* System::MakeView(int viewCode, int flag) {
    (void)flag;
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    viewObject* view = nullptr;
    if (!results.estimated && viewCode != kViewSpecification && viewCode != kViewLabel) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
    } else {
        switch (viewCode) {
            case kViewSpecification: {
                auto* text = new TextObject(1);
                text->SetText(Text());
                view = text;
                break;
            }
            case kViewOutput: view = MakeOutputTable(); break;
            case kViewResidualCovariance: view = MakeResidualMatrixTable(false); break;
            case kViewResidualCorrelation: view = MakeResidualMatrixTable(true); break;
            case kViewCoefCovariance: view = MakeCoefCovarianceTable(); break;
            case kViewLabel: break;
            case kViewUpdateCoefficients: StoreEstimatesInCoefficients(results); break;
            default: NotAvailableYet("This system view"); break;
        }
    }
    return FinishView(viewCode, view, nullptr, true);
}

viewObject* System::RunProc(int* code, const OptionList& given, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    if (*code >= kProcFirstMethod && *code <= kProcLastMethod) {
        EstimateByProc(*code - kProcFirstMethod, &given);
        if (!ErrorPending() && results.estimated) {
            if (ObjectHeader* header = Header()) header->lastViewCode = kViewOutput;
            *code = kViewOutput;
        }
        return nullptr;
    }
    switch (*code) {
        case kViewUpdateCoefficients:
            if (!results.estimated) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
            StoreEstimatesInCoefficients(results);
            *code = -1;
            return nullptr;
        case kProcAppend: {
            vstring line(arguments);
            line.Trim();
            AppendLine(line, true);
            ClearResults();
            MarkModified();
            *code = -1;
            return nullptr;
        }
        case 210: case 211: case 213: case 232: case 235: case 237:
            if (!results.estimated && *code != 237) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
                return nullptr;
            }
            return NotAvailableYet("This system procedure");
        default: return RunCommonProc(code, given, arguments);
    }
}

nobject* System::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    System* copy = Duplicate();
    if (copy->results.estimated)
        if (ObjectHeader* header = copy->Header()) header->lastViewCode = kViewOutput;
    return StoreCopyUnderName(copy, nameCommand);
}

Table* System::MakeResidualMatrixTable(bool correlation) {
    if (ErrorPending()) return nullptr;
    const int m = results.equationCount;
    if (!results.estimated || results.residCovariance.empty()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    auto table = std::make_unique<DenseTable>(m + 1, m + 2, 110, 0);
    table->SetTitle(vstring(correlation ? "Residual Correlation Matrix" : "Residual Covariance Matrix"));
    std::vector<std::string> names;
    size_t from = 0;
    while (from < results.equationNames.size()) {
        size_t end = results.equationNames.find(' ', from);
        if (end == std::string::npos) end = results.equationNames.size();
        if (end > from) names.push_back(results.equationNames.substr(from, end - from));
        from = end + 1;
    }
    for (int i = 0; i < m && i < static_cast<int>(names.size()); ++i) {
        table->SetTextCharsAndFlags(i + 1, 0, names[static_cast<size_t>(i)].c_str(), 2);
        table->SetTextCharsAndFlags(0, i + 1, names[static_cast<size_t>(i)].c_str(), 0);
    }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double v = results.residCovariance[static_cast<size_t>(i) * m + static_cast<size_t>(j)];
            if (correlation) {
                const double d = std::sqrt(results.residCovariance[static_cast<size_t>(i) * m + static_cast<size_t>(i)] *
                                           results.residCovariance[static_cast<size_t>(j) * m + static_cast<size_t>(j)]);
                v = d > 0 ? v / d : NA;
            }
            table->SetNumberSpecAndFlags(j + 1, i + 1, v, -9, 2);
        }
    return table.release();
}

Table* System::MakeCoefCovarianceTable() {
    if (ErrorPending()) return nullptr;
    const int k = results.coefCount;
    if (!results.estimated || results.coefCovariance.empty()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    auto table = std::make_unique<DenseTable>(k + 1, k + 2, 110, 0);
    table->SetTitle(vstring("Coefficient Covariance Matrix"));
    std::vector<std::string> names;
    size_t from = 0;
    while (from < results.coefNames.size()) {
        size_t end = results.coefNames.find(' ', from);
        if (end == std::string::npos) end = results.coefNames.size();
        if (end > from) names.push_back(results.coefNames.substr(from, end - from));
        from = end + 1;
    }
    for (int i = 0; i < k && i < static_cast<int>(names.size()); ++i) {
        table->SetTextCharsAndFlags(i + 1, 0, names[static_cast<size_t>(i)].c_str(), 2);
        table->SetTextCharsAndFlags(0, i + 1, names[static_cast<size_t>(i)].c_str(), 0);
    }
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            table->SetNumberSpecAndFlags(j + 1, i + 1, results.coefCovariance[static_cast<size_t>(i) * k + static_cast<size_t>(j)], -9, 2);
    return table.release();
}
