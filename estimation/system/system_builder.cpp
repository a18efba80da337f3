// The system specification builder: pool-style lists of dependent
// variables, common and per-equation regressors, AR terms and instruments
// turned into numbered-coefficient equations, and MAKESYSTEM, which
// replaces a system's specification by them.
#include "estimation/system/system_builder.h"

#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dialog_records.h"

namespace {

// The reader stops at the first empty word or as soon as an error is pending, so the list may be
// partial. Callers test ErrorPending() before they rely on it. Empty text gives an empty list.
std::vector<std::string> ReadWords(const std::string& text) {
    std::vector<std::string> words;
    command reader(text.c_str());
    reader.ResetCursor();
    while (!ErrorPending()) {
        const std::string word = reader.NextWord().c_str();
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

// A list's words through a group, so that a group name stands for its
// member series; the members' texts, blank-separated.
std::vector<std::string> ExpandThroughGroup(const std::vector<std::string>& words) {
    // An empty list returns before a group is built, so a list the user left blank is not an error
    // here.
    if (words.empty() || ErrorPending()) return {};
    std::string text;
    for (const std::string& word : words) text += word + " ";
    series_list group(30);
    group.AddItems(text.c_str(), false, true, 1, false, nullptr);
    if (ErrorPending()) return {};
    // The member text is cut into words again because one group name can stand for several series:
    // the result may be longer than the list passed in.
    return ReadWords(group.GetMemberListText(true, false));
}

// One regressor list sorted by how the equation writer treats each word: the constant as a flag,
// so that C given twice still yields one constant, AR terms for the closing bracket, and the rest
// as factors of a coefficient. Order is kept within each list.
struct RegressorList {
    bool constant = false;
    std::vector<std::string> arTerms;
    std::vector<std::string> others;
};

// For "c x ar(1) grp" this gives constant true, arTerms holding AR(1), and others holding X
// followed by the members of GRP. C and the AR terms are taken out before ExpandThroughGroup,
// since they are parts of an equation and not series to look up.
RegressorList SplitRegressors(const std::string& text) {
    RegressorList list;
    std::vector<std::string> others;
    for (const std::string& raw : ReadWords(text)) {
        // Upper-casing comes before the tests so that c and ar(1) are recognised. The AR test
        // includes the parenthesis, which leaves a series named ARX among the ordinary regressors.
        const std::string word = UpperAscii(raw);
        if (word == "C") list.constant = true;
        else if (word.rfind("AR(", 0) == 0) list.arTerms.push_back(word);
        else others.push_back(word);
    }
    list.others = ExpandThroughGroup(others);
    return list;
}

// A regressor as a product's factor: one enclosing pair of parentheses
// dropped, then enclosed again when it joins terms at its top level.
std::string Factor(std::string x) {
    if (x.size() >= 2 && x.front() == '(' && x.back() == ')') {
        int depth = 0;
        bool encloses = true;
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i] == '(') ++depth;
            if (x[i] == ')') --depth;
            // Depth back at zero before the last character means that the first parenthesis closes
            // early. "(A)*(B)" is therefore left whole, where stripping its ends would give
            // "A)*(B". "(X+Y)" reaches zero at its end and is stripped.
            if (depth == 0 && i + 1 < x.size()) encloses = false;
        }
        if (encloses) x = x.substr(1, x.size() - 2);
    }
    vstring text(x.c_str());
    ParenthesiseIfCompound(text);
    return text.c_str();
}

}  // namespace

// Index 0 and indexes outside 1 to 6 give the empty text, which BuildSystemSpecification takes as
// no transformation.
const char* PoolEqTran::TransformationText(int index) {
    static const char* const kTexts[] = {"", "LOG", "D", "DLOG", "@PCH", "@PCHA", "@PCHY"};
    return index >= 1 && index <= 6 ? kTexts[index] : "";
}

// The inverse of TransformationText, ignoring case: "dlog" gives 3 and "none" gives 0. Empty or
// unknown text gives -1, which MakeSystemFromSpec takes as leaving the setting alone.
int PoolEqTran::TransformationIndex(const std::string& text) {
    const std::string upper = UpperAscii(text);
    for (int i = 0; i <= 6; ++i)
        if (upper == (i == 0 ? "NONE" : TransformationText(i))) return i;
    return -1;
}

// All lists are read and expanded before any text is written. With dependents Y1 Y2, common
// regressor X and an own constant, the equations are "Y1 = C(1) + C(2)*X" and "Y2 = C(3) +
// C(2)*X": the common coefficient keeps its number, while own terms take fresh ones.
std::unique_ptr<TextObject> BuildSystemSpecification(PoolEqTran settings) {
    if (ErrorPending()) return nullptr;
    const std::string transformation = PoolEqTran::TransformationText(settings.transformation);
    const RegressorList common = SplitRegressors(settings.commonRegressors);
    const RegressorList own = SplitRegressors(settings.equationRegressors);
    std::vector<std::string> upperDependent;
    for (const std::string& word : ReadWords(settings.dependent)) upperDependent.push_back(UpperAscii(word));
    const std::vector<std::string> dependent = ExpandThroughGroup(upperDependent);
    std::vector<std::string> words;
    for (const std::string& word : ReadWords(settings.commonInstruments)) words.push_back(UpperAscii(word));
    const std::vector<std::string> commonInstruments = ExpandThroughGroup(words);
    words.clear();
    for (const std::string& word : ReadWords(settings.equationInstruments)) words.push_back(UpperAscii(word));
    const std::vector<std::string> equationInstruments = ExpandThroughGroup(words);
    // One test serves the five lists above, because each helper returns early once an error is
    // pending.
    if (ErrorPending()) return nullptr;

    auto text = std::make_unique<TextObject>(5000);
    auto write = [&](const std::string& line) {
        text->AppendLine(vstring(line.c_str()), true);
        text->AppendLine(vstring(""), true);
    };
    // Both instrument lines are written even when their lists are empty, so the text has the bare
    // keyword then. A common instrument Z appears as "(Z,*)".
    std::string line = "@STACKINST";
    for (const std::string& z : commonInstruments) line += " (" + z + ",*)";
    write(line);
    line = "@INST";
    for (const std::string& z : equationInstruments) line += " " + z;
    write(line);

    const std::string name = settings.coefName[0] ? UpperAscii(settings.coefName) : std::string("C");
    int k = 1;
    // Each call uses up a number, so the order in which terms are built is the numbering of the
    // coefficients. Calling it for a term that is not written would leave a gap.
    auto term = [&]() { return name + "(" + std::to_string(k++) + ")"; };
    std::string commonPart, commonAr;
    bool first = true;
    for (const std::string& y : dependent) {
        // The separator stays empty until the equation has its first term, which keeps a stray " +
        // " from following the equals sign.
        std::string separator;
        line = transformation.empty() ? y : transformation + "(" + y + ")";
        line += " = ";
        if (own.constant) {
            line += separator + term();
            separator = " + ";
        }
        if (first) {
            // The common part is built once; later equations share its
            // coefficients.
            std::string s = separator;
            // The common terms are numbered after the first equation's own constant and before its
            // own regressors. With an own constant, s starts as " + ", so commonPart begins as " +
            // C(2)*X" and is cut to "C(2)*X" below.
            if (common.constant) {
                commonPart += s + term();
                s = " + ";
            }
            for (const std::string& x : common.others) {
                commonPart += s + term() + "*" + Factor(x);
                s = " + ";
            }
            // Without a leading constant the first part has no separator of
            // its own; later equations join it the same way.
            if (!separator.empty() && !commonPart.empty()) commonPart = commonPart.substr(separator.size());
        }
        if (!commonPart.empty()) {
            line += separator + commonPart;
            separator = " + ";
        }
        for (const std::string& x : own.others) {
            line += separator + term() + "*" + Factor(x);
            separator = " + ";
        }
        // Common AR coefficients are numbered after the first equation's own regressors, and the
        // text is then reused. With an own constant and a common AR(1), the equations end in "C(1)
        // + [AR(1)=C(2)]" and "C(3) + [AR(1)=C(2)]".
        if (first) {
            for (size_t i = 0; i < common.arTerms.size(); ++i)
                commonAr += (i ? ", " : "") + common.arTerms[i] + "=" + term();
        }
        std::string bracket = "[" + commonAr;
        for (size_t i = 0; i < own.arTerms.size(); ++i)
            bracket += (bracket.size() > 1 ? ", " : "") + own.arTerms[i] + "=" + term();
        // A size above 1 means that something follows the opening bracket; without AR terms no
        // empty pair of brackets is written. An equation of AR terms alone has an empty separator
        // and reads "Y = [AR(1)=C(1)]".
        if (bracket.size() > 1) line += separator + bracket + "]";
        write(line);
        first = false;
    }
    if (ErrorPending()) return nullptr;
    return text;
}

// True does not promise valid settings: in a program or without the dialog they are returned
// unexamined. A caller that would overwrite something has to test IsValid() itself.
bool EditMakeSystemSettings(PoolEqTran& settings) {
    if (ErrorPending()) return false;
    if (IsProgramRunning() || !HasDialog("POOL_TOSYS")) return true;
    MakeSystemDialogRecord dialog(settings);
    dialog.groupMode = 1;
    // The record refers to the caller's settings, so a refused round opens the dialog again over
    // what the user last entered.
    for (;;) {
        if (RunDialog("POOL_TOSYS", dialog) != kDialogOk) {
            // Cancelling needs a pending error so that callers stop, but an error already raised
            // by the dialog is kept in its place.
            if (!ErrorPending()) SetError(kErrorSilent);
            return false;
        }
        if (settings.IsValid()) break;
        WriteStatusLine("Invalid system equation specification");
    }
    // Removes the message a refused round may have left in the status line.
    WriteStatusLine("");
    return true;
}

System* MakeSystemFromGroup(const std::string& memberText) {
    if (ErrorPending()) return nullptr;
    PoolEqTran settings;
    if (!PoolEqTran::SetField(settings.dependent, memberText)) {
        SetErrorWithChars(kErrorMessageInSubject, "The list is too long to make a system from", "");
        return nullptr;
    }
    PoolEqTran::SetField(settings.equationRegressors, "C");
    settings.expandArInstruments = 0;
    if (!EditMakeSystemSettings(settings)) return nullptr;
    std::unique_ptr<TextObject> text = BuildSystemSpecification(settings);
    if (!text) return nullptr;
    // The system is created after the text has been built, so none of the returns above has an
    // object to free.
    auto* system = new System(1, nullptr);
    system->SetText(text->Text());
    return system;
}

// With arguments, the lists come from the command; without them, from the estimated system and the
// dialog. The new text is complete before the old specification is touched, so a failure up to
// that point leaves the system as it was.
bool System::MakeSystemFromSpec(const std::string* arguments, const OptionList* given) {
    if (ErrorPending()) return false;
    PoolEqTran settings;
    std::string transformation;
    if (given) {
        for (int i = 0; i < OptionList::kMaxOptions; ++i) {
            const std::string option = given->items[i].c_str();
            const size_t sign = option.find('=');
            // Options without an equals sign are passed over here, as are keys other than COEF and
            // TRANS.
            if (sign == std::string::npos) continue;
            const std::string key = UpperAscii(option.substr(0, sign));
            const std::string value = option.substr(sign + 1);
            if (key == "COEF" && !PoolEqTran::SetField(settings.coefName, UpperAscii(value))) {
                SetErrorWithChars(kErrorSyntax, "", ("in COEF=" + value).c_str());
                return false;
            }
            if (key == "TRANS") transformation = value;
        }
    }
    std::string lists[4];  // dependent, common, equation regressors, instruments
    if (arguments && !arguments->empty()) {
        int into = 0;
        // Words go to the list of the latest keyword, and to the dependents before the first one.
        // "y1 y2 @comreg x @eqreg c" gives "y1 y2", "x" and "c". A keyword used again continues
        // its list.
        for (const std::string& word : ReadWords(*arguments)) {
            const std::string upper = UpperAscii(word);
            if (upper == "@COMREG") into = 1;
            else if (upper == "@EQREG") into = 2;
            else if (upper == "@INST") into = 3;
            else lists[into] += (lists[into].empty() ? "" : " ") + word;
        }
        if (ErrorPending()) return false;
    } else {
        // The menu form: a constant in each equation of the estimated
        // system's dependent variables.
        lists[2] = "C";
        // A system without estimates starts with no dependents, and the user has to enter them in
        // the dialog.
        if (IsEstimated()) {
            std::unique_ptr<series_list> dependents(GetEndogenousList());
            if (ErrorPending()) return false;
            if (dependents) lists[0] = dependents->GetMemberListText(true, false);
        }
    }
    // The words after @INST are stored as common instruments, so they appear in the @STACKINST
    // line of the generated text.
    if (!PoolEqTran::SetField(settings.dependent, UpperAscii(lists[0])) ||
        !PoolEqTran::SetField(settings.commonRegressors, UpperAscii(lists[1])) ||
        !PoolEqTran::SetField(settings.equationRegressors, UpperAscii(lists[2])) ||
        !PoolEqTran::SetField(settings.commonInstruments, UpperAscii(lists[3]))) {
        SetErrorWithChars(kErrorMessageInSubject, "The list is too long to make a system from", "");
        return false;
    }
    const int index = PoolEqTran::TransformationIndex(transformation);
    if (index >= 0) settings.transformation = index;
    if (!arguments || arguments->empty()) {
        // The menu form: the lists are edited in the dialog; without it (or
        // in a program) settings that make no equation never replace the
        // specification.
        if (!EditMakeSystemSettings(settings)) return false;
        // Needed although the dialog repeats until the settings are valid, because
        // EditMakeSystemSettings also returns true when no dialog was shown.
        if (!settings.IsValid()) {
            SetErrorWithChars(kErrorMessageInSubject, "Invalid system equation specification", "");
            return false;
        }
    }
    std::unique_ptr<TextObject> text = BuildSystemSpecification(settings);
    if (!text) return false;
    // Declining is not a failure: an answer other than 6 returns true with the specification and
    // the estimates unchanged. A program is not asked.
    if (!IsProgramRunning()) {
        if (AskWindowQuestion("MSG_QUESTION_YNC",
                              "Changes have been made to the System object. Saving changes will "
                              "invalidate estimates.\nSave changes?",
                              6) != 6)
            return true;
    }
    // The results belong to the old equations, so they are cleared together with the text.
    SetText("");
    ClearResults();
    // Each generated line, then a line of one blank.
    const std::string generated = text->Text() ? text->Text() : "";
    size_t from = 0;
    while (from < generated.size()) {
        size_t end = generated.find("\r\n", from);
        if (end == std::string::npos) end = generated.size();
        const std::string line = generated.substr(from, end - from);
        // Skips the two characters of the line break. After a last line without a break, from lies
        // beyond the end and the loop stops.
        from = end + 2;
        // Drops the empty lines that the builder puts after each line; a line of one blank is
        // written in their place below.
        if (line.empty()) continue;
        AppendLine(vstring(line.c_str()), true);
        AppendLine(vstring(" "), true);
    }
    MarkModified();
    return !ErrorPending();
}
