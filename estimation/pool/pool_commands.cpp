// The pool's views, procedures and @-members by their codes: the keyword
// tables, the command dispatch and the menu view builder. Codes whose
// operations are not built yet answer "is not available yet".
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "command/commands/sample_commands.h"
#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/make_model.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/panel/panel_support.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_def_screen.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/pool/pool_series_lists.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "output/commands/view_commands.h"
#include "output/table/table.h"
#include "workfile/pages/workfile.h"

namespace {

// The table is generated from the word list, each word carrying its code twice. A new word there
// also needs a case in the dispatch, or it falls through to the equation's procedures.
constexpr KeywordEntry kPoolWords[] = {
#define POOL_WORD(keyword, code) {keyword, code, code},
#include "estimation/pool/pool_words.def"
    kEndOfKeywords,
};

// UPDATECOEFS: the estimates into the coefficient vectors, said on the
// status bar.
void UpdatePoolCoefficients(Pool& pool) {
    // The status text appears only if the update raised no error, so a failure is not reported as
    // done.
    pool.UpdateCoefs(0);
    if (!ErrorPending()) ShowStatusText("Coefficient vector has been updated from Pool equation.");
}

bool NotAvailableYet(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, "(pool objects)");
    return false;
}

// The two Require checks set the error themselves, so callers only have to return nothing when
// they answer false.
bool RequireEstimated(const Pool& pool) {
    if (pool.estimated) return true;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "Pool", "");
    return false;
}

bool RequireIdentifiers(const Pool& pool) {
    if (!pool.IdentifierList().empty()) return true;
    SetError(kErrorNoPoolIdentifiers);
    return false;
}

// The identifier screen: in the pool's window the editable screen, tied to
// the pool; elsewhere (a command's printed view) a text of it, whose
// going changes nothing.
viewObject* DefinitionScreen(Pool& pool) {
    if (pool.GetWindow()) return new PoolDefScreen(pool);
    auto* screen = new TextObject(1);
    screen->SetText(pool.DefinitionScreenText().c_str());
    return screen;
}

// The @-member's name and its 1-based argument, 0 without a usable one.
std::string MemberName(const std::string& typed, int* argument) {
    // "name(3)" gives NAME and 3. "name(2x)" gives 2, because the number is read up to the first
    // other character, while "name(0)", "name(-1)" and "name(x)" give 0. A missing closing
    // parenthesis is tolerated: the substring then runs to the end of the text.
    std::string name = UpperAscii(typed);
    *argument = 0;
    const size_t open = name.find('(');
    if (open == std::string::npos) return name;
    const std::string inside = name.substr(open + 1, name.find(')', open) - open - 1);
    char* end = nullptr;
    const long value = std::strtol(inside.c_str(), &end, 10);
    // The upper limit keeps the value within an int; a number too large for strtol comes back as
    // its maximum and is turned away too.
    if (end != inside.c_str() && value > 0 && value <= 1000000000L) *argument = static_cast<int>(value);
    return name.substr(0, open);
}

}  // namespace

const ObjectClassInfo& PoolClassInfo() { return *KindClassInfo(kClassPool, kPoolWords); }

const KeywordEntry* PoolCommandKeywords() { return kPoolWords; }

const ObjectClassInfo* Pool::GetClassInfo() const { return &PoolClassInfo(); }

// RESIDS with G and the results views with a text go through the dispatch,
// as do the views that take arguments (WALD, UROOT, the tests ...).
int Pool::ViewTakesArguments(int viewCode) const {
    // These are exactly the codes below 200 that RunProc handles, so the two lists have to change
    // together.
    switch (viewCode) {
        case 1: case 2: case 5: case 10: case 11: case 12: case 13: case 20: case 26: case 27: case 33: return 1;
        default: return 0;
    }
}

// code works both ways: it selects the operation, and on return it may name another view to go
// with the answer, such as 1 for the estimation output or 0 for the identifier screen. A null
// result is therefore not an error by itself; the pending error tells.
viewObject* Pool::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending() || !code) return nullptr;
    // Edits typed into the identifier screen count before the command.
    CommitOpenScreen();
    // A negative code stands for the view currently shown.
    if (*code < 0) *code = GetCurrentViewCode();
    const std::string text = arguments.c_str();
    switch (*code) {
        case 1: return nullptr;
        case 2:
            // Any first option starting with G, in either case, turns the residual table into code
            // 3, which MakeView shows as the residual graph.
            if (options.count > 0 && UpperAscii(options.items[0].c_str()).rfind('G', 0) == 0) {
                *code = 3;
                return nullptr;
            }
            return ViewResidualTable();
        case 5: return ViewDescriptiveStatistics(text, options);
        case 10: return RequireEstimated(*this) ? ViewWaldTest(text) : nullptr;
        case 11: return PoolUnitRootView(*this, text, options);
        case 12: return ViewConfidenceEllipse(text, options);
        case 13: return PoolCointegrationView(*this, text, options);
        case 20: return ViewSpreadsheet(text);
        case 26: return ViewOmittedVariablesTest(text);
        case 27: return ViewRedundantVariablesTest(text);
        case 33:
            // The code moves on to the estimation output only when the update succeeded; otherwise
            // it keeps its value.
            if (RequireEstimated(*this)) UpdatePoolCoefficients(*this);
            if (!ErrorPending()) *code = 1;
            return nullptr;
        case 201:
        case 202:
            // The code is compared with 202 before the next line overwrites it, so this order
            // matters.
            if (RequireIdentifiers(*this)) EstimatePoolCommand(*this, *code == 202, options, text);
            *code = 1;
            // Also catches the missing identifiers from the check above, so no output is built
            // from an estimation that did not run.
            if (ErrorPending()) return nullptr;
            return ProcedureOutput(*this, ViewEstimationOutput(nullptr));
        case 210: PoolGenr(*this, text); return nullptr;
        // This case and 224 change the definition, and they leave the switch instead of returning
        // so that the shared end below rebuilds the screen.
        case 211:
            DefineIdentifiers(text);
            break;
        case 212: MakeSystem(text, options); return nullptr;
        case 213:
            if (RequireEstimated(*this)) RunMakeModelProc(*this, options);
            return nullptr;
        case 214: PoolStoreOrFetch(*this, false, text, options); return nullptr;
        case 215: PoolDeleteSeries(*this, text); return nullptr;
        case 216:
            PoolMakeGroup(*this, text, options.count > 0 ? options.items[0].c_str() : "");
            return nullptr;
        case 217: PoolStoreOrFetch(*this, true, text, options); return nullptr;
        case 218:
        case 219:
            // Both directions share one routine; 219 passes 1 and 218 passes 0.
            if (RequireIdentifiers(*this)) ImportExport(*code == 219 ? 1 : 0, options, text);
            return nullptr;
        case 220: AddIdentifiers(text); return nullptr;
        case 221: DropIdentifiers(text); return nullptr;
        case 222: MakeResidualSeries(text, options); return nullptr;
        case 223: PoolMakeStatistics(*this, text, options); return nullptr;
        case 224:
            AddGroupFromText(text);
            break;
        // Codes the pool does not handle go to the equation with the same code pointer, so it can
        // redirect the view as well.
        default: return Equation::RunProc(code, options, arguments);
    }
    // DEFINE and ADDGROUP: the identifier screen, rebuilt.
    if (ErrorPending()) return nullptr;
    // The old screen shows the definition from before the change, so it is let go before the new
    // one is made.
    ForgetOpenScreen();
    *code = 0;
    return DefinitionScreen(*this);
}

// The menu's way to the same operations: nothing was typed, so texts and options are passed empty.
// Its procedure codes differ from those in RunProc; making a group is 14 here and 216 there,
// dropping series 16 here and 215 there.
viewObject* Pool::MakeView(int viewCode, int flag) {
    (void)flag;
    if (ErrorPending()) return nullptr;
    CommitOpenScreen();
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    // Handled before the identifier check, so a pool without identifiers can still show its label.
    if (viewCode == kViewLabel) return Equation::MakeView(viewCode, flag);
    // View 0 is exempt because it is the screen where the identifiers are entered; requiring them
    // there would shut out an empty pool.
    if (viewCode != 0 && !RequireIdentifiers(*this)) return nullptr;
    switch (viewCode) {
        case 0: return DefinitionScreen(*this);
        case 1: return ViewEstimationOutput(nullptr);
        case 4: return RequireEstimated(*this) ? ShowCoefCovariance() : nullptr;
        case 6:
        // One routine serves both codes: 7 passes 1 and 6 passes 0.
        case 7: return ViewResidualCovariance(viewCode == 7 ? 1 : 0);
        case 5: return ViewDescriptiveStatistics("", OptionList());
        case 9: return ViewRepresentations();
        case 28: return ViewFixedEffectsTest();
        case 29: return ViewRandomEffectsTest();
        case 26: return ViewOmittedVariablesTest("");
        case 27: return ViewRedundantVariablesTest("");
        // Without options there is no switch to the graph here; the menu reaches it through its
        // own code 3.
        case 2: return ViewResidualTable();
        case 3: return ViewResidualGraph();
        case 12: return ViewConfidenceEllipse("", OptionList());
        case 20: return ViewSpreadsheet("");
        case 10: return RequireEstimated(*this) ? ViewWaldTest("") : nullptr;
        // The panel tests of the menu ask for their series in their dialogs.
        case 11: return PoolUnitRootView(*this, "", OptionList());
        case 13: return PoolCointegrationView(*this, "", OptionList());
        // The menu's procedures: each asks for what it needs and shows no
        // view of its own.
        case 14: PoolMakeGroup(*this, "", ""); return nullptr;
        case 15: PoolStoreOrFetch(*this, false, "", OptionList()); return nullptr;
        // The window shows the identifier screen after this when its
        // spreadsheet was shown.
        case 16: PoolDeleteSeries(*this, ""); return nullptr;
        case 17: MakeSystem("", OptionList()); return nullptr;
        case 18: PoolGenr(*this, ""); return nullptr;
        case 21: PoolStoreOrFetch(*this, true, "", OptionList()); return nullptr;
        case 22:
        // Mirrors 218 and 219 of RunProc: 23 passes 1 and 22 passes 0.
        case 23: ImportExport(viewCode == 23 ? 1 : 0, OptionList(), ""); return nullptr;
        case 24: MakeResidualSeries("", OptionList()); return nullptr;
        case 25: PoolMakeStatistics(*this, "", OptionList()); return nullptr;
        case 33:
            // Unlike the command, the menu's update does not go on to the estimation output.
            if (RequireEstimated(*this)) UpdatePoolCoefficients(*this);
            return nullptr;
        case 19:
            if (RequireEstimated(*this)) RunMakeModelProc(*this, OptionList());
            return nullptr;
        // Menu codes with no view of their own (8, 30 to 32) and the
        // common views above 33 show nothing here.
        default: return nullptr;
    }
}

const KeywordEntry* Pool::GetMemberTable() const { return PoolMemberKeywordTable; }

// Returns a new object that the caller owns, or null. Members of the definition are answered
// first, as they need no estimates; the rest require an estimated pool.
object* Pool::GetPoolDataMember(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    // Identifiers typed into an open screen must be counted before any member reads the list.
    CommitOpenScreen();
    int argument = 0;
    const std::string name = MemberName(typed, &argument);
    int code = -1;
    // Names too long or not in the pool's table belong to the equation, which gets the text as
    // typed, argument included.
    if (name.size() > 16 || LookupKeyword(PoolMemberKeywordTable, name.c_str(), &code) < 0 || code < 0)
        return Equation::GetDataMember(typed);
    switch (code) {
        case kPoolMemberCrossSections: return Scalar::ConstructValue(CrossSectionCount());
        case kPoolMemberIdentifierName:
        case kPoolMemberIdentifierNameEstimated: {
            const std::vector<std::string> identifiers =
                code == kPoolMemberIdentifierName ? IdentifierList() : EstimationIdentifierList();
            // The argument counts from 1, so with 3 identifiers 1 to 3 are valid and 1 reads
            // element 0. A missing or unusable argument arrives as 0 and is refused here too.
            if (argument < 1 || argument > static_cast<int>(identifiers.size())) {
                SetErrorWithChars(kErrorArgumentOutOfRange, name.c_str(), "");
                return nullptr;
            }
            return new vstring(identifiers[static_cast<size_t>(argument - 1)].c_str());
        }
        default: break;
    }
    // From here on the estimates are read, including through the estimates pointer below, so this
    // check has to stay ahead of the second switch.
    if (!RequireEstimated(*this)) return nullptr;
    switch (code) {
        case kPoolMemberCrossSectionsEstimated:
            return Scalar::ConstructValue(static_cast<double>(EstimationIdentifierList().size()));
        // A count of -1 marks that there is none, and it is shown as NA.
        case kPoolMemberRegressionObservations: return Scalar::ConstructValue(sampleCount == -1 ? NA : sampleCount);
        case kPoolMemberTotalObservations: return Scalar::ConstructValue(GetEstimateStat(16, false));
        case kPoolMemberPeriods: return Scalar::ConstructValue(effectsPeriods);
        case kPoolMemberResidualCovariance: return ResidualCovarianceMatrix(0);
        case kPoolMemberEffects: {
            // Without estimated effects there is nothing to list, which is an error and not an
            // empty vector.
            if (effectsCase == 0) {
                SetError(kErrorPoolNotEffectsSpec);
                return nullptr;
            }
            // The estimated effects follow the regression coefficients.
            const std::vector<double>& b = estimates->coefficients;
            const int k = estimates->covariance.order;
            // The covariance covers only the regression coefficients, so its order tells where the
            // effects begin. With 7 stored values and an order of 5 the vector gets the last 2;
            // the lower bound of 0 avoids a negative length.
            const int count = std::max(0, static_cast<int>(b.size()) - k);
            auto* v = new Vector(count, 0, 1);
            for (int i = 0; i < count; ++i) v->Data()[i] = b[static_cast<size_t>(k + i)];
            return v;
        }
        default: break;
    }
    // Reached by table members that have no case above, and only once the pool is estimated.
    NotAvailableYet(name.c_str());
    return nullptr;
}

// Returning null without an error for the identifier members leaves them to the text route; the
// other pool members are built by GetPoolDataMember.
object* Pool::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    int argument = 0;
    const std::string name = MemberName(memberName.c_str(), &argument);
    int code = -1;
    // The lookup's result is not tested: code stays negative for an unknown name, and that sends
    // it to the equation.
    LookupKeyword(PoolMemberKeywordTable, name.c_str(), &code);
    // The identifiers are text: EvaluateMember gives them.
    if (code == kPoolMemberIdentifierName || code == kPoolMemberIdentifierNameEstimated) return nullptr;
    if (code < 0) return Equation::EvaluateMemberObject(memberName);
    // The member is passed on as typed, since the argument parsed here is dropped and has to be
    // read again there.
    return GetPoolDataMember(memberName.c_str());
}

vstring& Pool::EvaluateMember(const vstring& memberName) {
    vstring& result = NextTempString();
    // Cleared at once, so a failure or a member without a text form gives an empty string and not
    // leftover text.
    result.Clear();
    // The member object is only needed for its text, so it is freed on every way out.
    std::unique_ptr<object> value(GetPoolDataMember(memberName.c_str()));
    if (!value || ErrorPending()) return result;
    if (auto* scalar = dynamic_cast<Scalar*>(value.get())) {
        const double x = scalar->GetValue();
        // NA is tested before the cast because it has no integer form.
        result.AssignFromChars(IsNA(x) ? "NA" : std::to_string(static_cast<long long>(x)).c_str());
    } else if (auto* text = dynamic_cast<vstring*>(value.get())) {
        result.AssignFromChars(text->c_str());
    }
    return result;
}
