// The items of list text: every command that names series hands its list
// here, and each item (a name with a lag, a TO range, C, a group, a group
// element, a wildcard, @EXPAND or an expression) becomes members.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/lists/list_series_access.h"
#include "data/lists/list_text.h"
#include "data/lists/var_list.h"
#include "data/samples/formula_evaluation_access.h"
#include "data/samples/sample_page_access.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"

namespace {

constexpr auto SplitArguments = SplitListArguments;
// An item with exactly 20 arguments passes and the 21st raises the error. AddNamedSplitItem sets
// its own limit of 2, enough for the row and column of a matrix element.
constexpr int kMaxItemArguments = 20;



// The name is upper-cased first, so x and X get the same verdict. An empty name is refused without
// asking CheckObjectName, whose 0 means acceptable.
bool IsValidName(const std::string& name) {
    return !name.empty() && CheckObjectName(UpperAscii(name).c_str(), false) == 0;
}

// More arguments than an item takes: error 216 naming the item.
bool TooManyArguments(const ListItemParts& parts, size_t most) {
    if (parts.arguments.size() <= most) return false;
    SetErrorWithChars(kErrorTooManyArguments, "", ("in " + parts.item).c_str());
    return true;
}

// The argument as an integer lag or index: plain integers, then integer
// expressions of the page (scalars, arithmetic). A failure clears its error.
bool ArgumentAsInteger(const std::string& argument, long long* value) {
    std::string text = TrimmedBlanks(argument, kLineBlanks);
    *value = 0;
    // An empty argument succeeds with 0. AddSplitItem relies on this: an item without parentheses
    // passes "" and so comes out as lag 0.
    if (text.empty()) return true;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    // The whole text must have been read: "-1" ends here, while "2+1" stops at the plus sign and
    // goes on to the evaluator.
    if (end && *end == '\0') {
        *value = parsed;
        return true;
    }
    const FormulaEvaluationAccess& compiler = GetFormulaEvaluationAccess();
    // A range such as "0 TO -3" is refused before it is evaluated, because the false result is
    // what sends AddSplitItem on to FindRangeWord. Where no evaluator is set, only plain integers
    // are accepted.
    if (!compiler.EvaluateInteger || UpperAscii(text).find(" TO ") != std::string::npos ||
        UpperAscii(text).rfind("TO ", 0) == 0)
        return false;
    SavedError saved;
    bool ok = compiler.EvaluateInteger(text.c_str(), value);
    ClearError();
    return ok;
}

// The leading integer of a text (blanks, a sign, digits); 0 without digits.
int LeadingInteger(const std::string& text) { return std::atoi(TrimmedBlanks(text, kLineBlanks).c_str()); }

// Gives the offset of the T in a range's TO, or -1. Blanks around the word are optional: "0 TO -3"
// and "-1TO-4" both give 2, the second because a digit stands before it and a sign after it.
int FindRangeWord(const std::string& argument) {
    std::string upper = UpperAscii(argument);
    // The search goes on after a hit inside a name. In "STOCK TO 3" the TO at offset 1 fails
    // because S stands before it, and the one at offset 6 is taken.
    for (size_t at = upper.find("TO"); at != std::string::npos; at = upper.find("TO", at + 1)) {
        bool before = at == 0 || upper[at - 1] == ' ' || std::isdigit(static_cast<unsigned char>(upper[at - 1])) ||
                      upper[at - 1] == '-' || upper[at - 1] == '+';
        bool after = at + 2 >= upper.size() || upper[at + 2] == ' ' || upper[at + 2] == '-' || upper[at + 2] == '+' ||
                     std::isdigit(static_cast<unsigned char>(upper[at + 2]));
        if (before && after) return static_cast<int>(at);
    }
    return -1;
}

nobject* PageConstantC() { return FindPageObject("C", kTypeCoef); }

// Named items, wildcard matches and the members of a series list all go through this test, so a
// type added here is accepted in all three places.
bool IsSeriesLikeObject(nobject* candidate) {
    int type = candidate->GetTypeCode();
    return candidate->IsSeries() || type == kTypeAlpha || type == kTypeSeries || type == kTypeLink ||
           candidate->IsModelProxy();
}

// A pending error is kept, since it tells more about the cause than the general index error would.
void ReportBadArgument(const std::string& argument, const std::string& name) {
    if (!ErrorPending()) SetErrorWithChars(kErrorNotValidIndex, argument.c_str(), name.c_str());
}

// Expands the "(X)" form: blanks between tokens dropped except around AND,
// NOT, OR and after IF.
std::string NormalisedGroup(const std::string& argument) {
    command text(argument.c_str());
    text.NormaliseExpressionSpacing();
    return text.c_str();
}

}  // namespace

// The first pass finds the opening parenthesis, the second its partner, both ignoring what stands
// in quotes. X(-1)+Y stays whole because +Y follows the closing parenthesis, and hasArgument then
// stays false. Null text gives an empty item.
ListItemParts SplitListItem(const char* text) {
    ListItemParts parts;
    parts.item = TrimmedBlanks(text ? text : "", kLineBlanks);
    parts.name = parts.item;
    const std::string& item = parts.item;
    bool quoted = false;
    size_t open = std::string::npos;
    for (size_t i = 0; i < item.size(); ++i) {
        if (item[i] == '"') quoted = !quoted;
        if (!quoted && item[i] == '(') {
            open = i;
            break;
        }
    }
    if (open == std::string::npos) return parts;
    int depth = 0;
    quoted = false;
    size_t close = std::string::npos;
    for (size_t i = open; i < item.size(); ++i) {
        char c = item[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        // The depth falls only when the character is a closing parenthesis, and reaches zero only
        // at the partner of the first one. For M((1+2),3) it runs 1, 2, 1, 0, so the inner group
        // does not end the search.
        if (c == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    // Unbalanced, open quotes or text after the group: the whole item is the name.
    if (close == std::string::npos || quoted || !TrimmedBlanks(item.substr(close + 1), kLineBlanks).empty())
        return parts;
    // Both parentheses are left out: in M(1,2) they stand at 1 and 5, so the three characters from
    // 2 are split. hasArgument becomes true even for empty parentheses, so readers of arguments
    // must check that it has elements.
    parts.arguments = SplitArguments(item.substr(open + 1, close - open - 1));
    parts.name = TrimmedBlanks(item.substr(0, open), kLineBlanks);
    parts.hasArgument = true;
    return parts;
}

// The texts are copied before ClearError runs, since they are read from the very record that it
// clears. Without a pending error the code becomes 0, and Raise then does nothing.
void ListReadStop::Take() {
    CurrentErrorRecord& error = CurrentError();
    code = error.code;
    subject = error.subject.c_str();
    detail = error.detail.c_str();
    context = error.context.c_str();
    ClearError();
}

void ListReadStop::Raise() const {
    if (code == 0) return;
    SetErrorWithChars(code, subject.c_str(), detail.c_str());
    // The context is put back only when the kept code is the one now pending. Otherwise it would
    // be attached to a different error.
    if (ErrorCode() == code) CurrentError().context.AssignFromChars(context.c_str());
}

// Items read before a faulty word are kept. The error is moved into the stop instead of being left
// pending, so the caller has to call Raise after using the items, or the error is lost.
ListItemWords SplitListWords(const char* text) {
    ListItemWords words;
    words.text = text ? text : "";
    command reader(words.text.c_str());
    for (;;) {
        vstring& word = reader.NextWord();
        if (ErrorPending()) {
            words.stop.Take();
            break;
        }
        std::string item = TrimmedBlanks(word.c_str(), kLineBlanks);
        if (item.empty()) {
            words.readToEnd = reader.AtEnd();
            break;
        }
        words.items.push_back(SplitListItem(item.c_str()));
    }
    return words;
}

series* ResolveListSeries(const char* text, int kind, var_list* context, bool report) {
    const DataPageAccess& page = GetDataPageAccess();
    if (page.ResolveSeries) return page.ResolveSeries(text, kind, context, report);
    // An older error has to be ruled out first. The test after the construction could not tell it
    // from a failure of the formula, and would delete a good series and, with report false, clear
    // that older error.
    if (ErrorPending()) return nullptr;
    // Without the page's resolver: an unnamed formula series that dies with
    // its last reference.
    auto* made = new series(series::FromFormula{}, 3, text);
    if (ErrorPending()) {
        delete made;
        // Null comes back either way; report decides only whether the reason stays pending for the
        // caller.
        if (!report) ClearError();
        return nullptr;
    }
    return made;
}

// Null when the page supplies no placeholder. AddSplitItem then goes on to its not-defined error
// instead of adding an unresolved member.
series* ListPlaceholderSeries() {
    const DataPageAccess& page = GetDataPageAccess();
    return page.PlaceholderSeries ? page.PlaceholderSeries() : nullptr;
}
var_list* ListPlaceholderGroup() {
    const DataPageAccess& page = GetDataPageAccess();
    return page.PlaceholderGroup ? page.PlaceholderGroup() : nullptr;
}

// --- adding a found candidate ---------------------------------------------------------

int var_list::AddCandidate(nobject* candidate, int shift, bool own, const char* name,
                           const ListItemSettings& settings, bool placeholder) {
    EnsureCapacity();
    if (ErrorPending()) return 0;
    int position = settings.position < 0 ? kAppendPosition : settings.position;
    // Duplicates are looked for only when the member goes to the end; an insertion inside the list
    // is made regardless. Object and shift must both match, so X(-1) and X(-2) are two members,
    // while a second X(-1) gives the index of the first.
    if (!settings.duplicates && position >= Count()) {
        for (int i = 0; i < Count(); ++i) {
            const VarListEntry& entry = entries_[static_cast<size_t>(i)];
            if (entry.object != candidate || entry.shift != shift) continue;
            if (!placeholder) return i;
            // Placeholder members are told apart by the names they were written as.
            std::string written = entry.writtenText;
            // All placeholder members share one object, so the name has to decide. The written
            // text is cut at its last parenthesis, Y(-1) to Y, because name comes without a lag
            // and the shifts have already been compared.
            if (!written.empty() && written.back() == ')') {
                size_t open = written.rfind('(');
                if (open != std::string::npos) written = TrimmedBlanks(written.substr(0, open), kLineBlanks);
            }
            if (written == name) return i;
        }
    }
    // A group defined by a formula may not hold a member that depends on it.
    if (GetDependency() && candidate != this && candidate->DependsOn(this)) {
        SetError(kErrorGroupCircular);
        // Zero is also the index of the first member, so callers must test for a pending error to
        // recognise a failure. The other adding methods return 0 on errors in the same way.
        return 0;
    }
    std::string text = name;
    // The written text carries the lag as AddItem can read it again: X with shift -1 becomes
    // X(-1), and shift 0 leaves the bare name. Expanding a group depends on this.
    if (shift != 0) text += "(" + std::to_string(shift) + ")";
    return AddMember(candidate, shift, own, position, true, text.c_str());
}

// --- one item ------------------------------------------------------------------------------

int var_list::AddItem(const char* itemText, const ListItemSettings& settings) {
    if (ErrorPending()) return 0;
    return AddSplitItem(SplitListItem(itemText), settings);
}

// The stages run in a fixed order: the constant, an object of the page, a page-qualified name,
// then @EXPAND, wildcards, an expression, and last a new series or a placeholder. A candidate
// found early ends the search, so an existing object wins over an expression of the same spelling.
// The parts are taken by value because name and item are rewritten on the way.
int var_list::AddSplitItem(ListItemParts parts, const ListItemSettings& settings) {
    if (ErrorPending() || TooManyArguments(parts, kMaxItemArguments)) return 0;
    std::string& item = parts.item;
    std::string& name = parts.name;
    std::string argument = parts.hasArgument && !parts.arguments.empty() ? parts.arguments[0] : "";
    bool hasArgument = parts.hasArgument;

    // "(X)" means X; a group that keeps a blank stays whole as an expression.
    if (hasArgument && name.empty()) {
        std::string rewritten = NormalisedGroup(argument);
        if (rewritten.find(' ') != std::string::npos) {
            name = item;
        } else {
            name = rewritten;
            item = rewritten;
        }
        // The parentheses enclosed the item itself and hold no lag. With the argument emptied, the
        // integer test below succeeds with 0.
        argument.clear();
        hasArgument = false;
    }
    long long integerValue = 0;
    bool isInteger = ArgumentAsInteger(argument, &integerValue);
    // A lag past every page is illegal, never cut to its low 32 bits.
    if (isInteger && (integerValue < -kMaxPageObservations || integerValue > kMaxPageObservations)) {
        SetErrorWithChars(kErrorIllegalLagOrIndex, "", item.c_str());
        return 0;
    }
    // An argument that is no integer leaves the shift at 0. Later stages must look at isInteger
    // before they use the shift, since 0 alone does not show a valid lag.
    int shift = isInteger ? static_cast<int>(integerValue) : 0;

    nobject* candidate = nullptr;
    bool own = false;
    bool isSample = false;
    bool askedResolver = false;
    // Taken before name is replaced by the stored name of a found object. It serves as the lookup
    // key, the wildcard pattern and the name of a created series.
    std::string upperName = UpperAscii(name);

    // The constant.
    bool lookUp = true;
    if (upperName == "C") {
        // Leaving out the constant is no error: the index of the last member is returned, which is
        // -1 for an empty list.
        if (!settings.constant) return Count() - 1;
        candidate = PageConstantC();
        // Without a coefficient object C on the page, the general lookup is still skipped, so an
        // object of another type called C is not picked up here.
        lookUp = false;
    }
    if (!candidate && lookUp && !name.empty() && name.find_first_of("*?") == std::string::npos) {
        nobject* found = FindPageObject(upperName.c_str(), 0);
        if (found) {
            name = found->GetNameText().c_str();
            int type = found->GetTypeCode();
            if (IsSeriesLikeObject(found)) {
                candidate = found;
            } else if (type == kTypeGroup) {
                auto* group = dynamic_cast<var_list*>(found);
                if (!group) {
                    SetErrorWithChars(kErrorNotASeries, name.c_str(), "");
                    return 0;
                }
                if (hasArgument) {
                    // Elements count from 1: G(1) reads entry 0, and both G(0) and an index above
                    // the member count are refused.
                    if (!isInteger || integerValue < 1 || integerValue > group->Count()) {
                        ReportBadArgument(argument, name);
                        return 0;
                    }
                    const VarListEntry& member = group->Entry(static_cast<int>(integerValue - 1));
                    if (member.object == ListPlaceholderSeries()) {
                        SetErrorWithChars(kErrorDeletedSeries, name.c_str(), member.writtenText.c_str());
                        return 0;
                    }
                    // The element is added as the group's member with that member's own shift. It
                    // goes straight to AddMember and is appended, whatever position the settings
                    // give.
                    return AddMember(member.object, member.shift, false, kAppendPosition, true, nullptr);
                }
                // Every member's written text as an item of its own; a list
                // expanding itself reads a copy.
                std::vector<std::string> texts;
                // All texts are gathered before the first is added. A deleted member is therefore
                // found while this list is still unchanged by the group.
                for (int i = 0; i < group->Count(); ++i) {
                    const VarListEntry& member = group->Entry(i);
                    if (member.object == ListPlaceholderSeries()) {
                        SetErrorWithChars(kErrorDeletedSeries, name.c_str(), member.writtenText.c_str());
                        return 0;
                    }
                    texts.push_back(member.writtenText);
                }
                // The members are read again as text, so X(-1) gets its lag back and a formula is
                // resolved anew. Wildcards are switched off for these texts, while the duplicates
                // and expression settings carry over from the outer item.
                ListItemSettings inner = settings;
                inner.ranges = true;
                inner.own = false;
                inner.wildcards = false;
                inner.context = nullptr;
                for (const std::string& text : texts) {
                    AddItem(text.c_str(), inner);
                    if (ErrorPending()) return 0;
                }
                return Count() - 1;
            } else if (type == kTypeSample) {
                // A sample is no member by itself. The whole item becomes the name, and isSample
                // sends it to the expression stage and bars creation. isInteger is set so that no
                // argument error arises on the way.
                name = item;
                argument.clear();
                isInteger = true;
                shift = 0;
                isSample = true;
            } else {
                SetErrorWithChars(kErrorNotASeries, name.c_str(), "");
                return 0;
            }
        }
    }

    bool validName = IsValidName(name);
    bool qualified = name.find("::") != std::string::npos;
    // Undefined names: a page-qualified name goes to the resolver as a name.
    if (!candidate && !isSample && settings.expressionMode != kItemNamesOnly && isInteger && qualified) {
        // Remembered so that the expression stage does not ask again merely because the name is
        // qualified.
        askedResolver = true;
        // Only the name is passed, because the lag is already held in shift and is applied when
        // the candidate is added. A failure here is cleared, since later stages may still accept
        // the item.
        series* found = ResolveListSeries(name.c_str(), settings.expressionMode == kItemUndefinedNames ? 1 : 3,
                                          nullptr, false);
        ClearErrorExceptBreak();
        if (found) {
            candidate = found;
            own = true;
            name = found->GetNameText().c_str();
        }
    }

    if (candidate) {
        if (!isInteger) {
            int to = settings.ranges ? FindRangeWord(argument) : -1;
            if (to < 0) {
                ReportBadArgument(argument, name);
                return 0;
            }
            // For X(0 TO -3) the TO is at offset 2, so the start is read from "0 " and the end
            // from " -3". The loop below then adds X, X(-1), X(-2) and X(-3).
            int start = LeadingInteger(argument.substr(0, static_cast<size_t>(to)));
            int end = LeadingInteger(argument.substr(static_cast<size_t>(to) + 2));
            ListItemSettings inner = settings;
            inner.expressionMode = kItemExpressions;
            inner.ranges = true;
            inner.own = false;
            inner.wildcards = false;
            inner.context = nullptr;
            int result = -1;
            // Counting down when the start is not below the end.
            int step = start < end ? 1 : -1;
            // The end is tested after the item is added, so both bounds are included in either
            // direction, and equal bounds add one member. Each item carries a plain integer lag,
            // so the nested call does not come back to this range branch.
            for (int k = start;; k += step) {
                std::string lagged = k == 0 ? name : name + "(" + std::to_string(k) + ")";
                result = AddItem(lagged.c_str(), inner);
                if (ErrorPending()) return 0;
                if (k == end) break;
            }
            if (result < 0) ReportBadArgument(argument, name);
            return result;
        }
        return AddCandidate(candidate, shift, own, name.c_str(), settings, false);
    }

    // No candidate: @EXPAND, wildcards, expressions, creation.
    if (UpperAscii(item).find("@EXPAND") != std::string::npos) {
        // The whole item is passed on, with the text around the specification, since @EXPAND may
        // stand anywhere within it.
        AddExpandDummies(item.c_str(), nullptr);
        return Count() - 1;
    }
    // Matches are collected now but added only after the expression stage. A star may also be a
    // multiplication, so with expressions allowed X*Y is first tried as a formula, and the matches
    // count only if that fails.
    std::vector<nobject*> matches;
    if (settings.wildcards && name.find_first_of("*?") != std::string::npos) {
        if (GetCurrentPage()) {
            objectList selected(20);
            SelectPageObjects(GetCurrentPage(), &selected, upperName.c_str(), 0);
            for (int i = 0; i < selected.Count(); ++i) {
                auto* match = dynamic_cast<nobject*>(selected.At(i));
                if (match && IsSeriesLikeObject(match)) matches.push_back(match);
            }
        }
    }
    // A name may stay undefined here for two reasons: the caller wants the series created, or a
    // context is given and a placeholder can stand for it. Both need a valid name.
    bool canCreate = validName && (settings.create || settings.context) && !isSample;
    if (settings.expressionMode == kItemExpressions &&
        ((qualified && !askedResolver) || !validName || !isInteger || isSample)) {
        // The whole item goes to the resolver, parentheses included: in LOG(X), where X has no
        // integer value, the parentheses hold a function's argument and no lag. The member is
        // added with shift 0 because anything in parentheses is already part of the formula.
        series* found = ResolveListSeries(item.c_str(), settings.context ? 4 : 3, settings.context, true);
        if (found) return AddCandidate(found, 0, true, found->GetNameText().c_str(), settings, false);
        // The resolver's error is dropped when matches or a creation can still serve the item. For
        // a creation, a not-found or database error stays pending, and the test further down then
        // returns before any series is made.
        if (!matches.empty() || (canCreate && ErrorCode() != kErrorNotFound && ErrorCode() != kErrorDatabase))
            ClearErrorExceptBreak();
    }
    if (!matches.empty()) {
        if (!isInteger) {
            ReportBadArgument(argument, name);
            return 0;
        }
        int result = 0;
        // Every match gets the same lag, and the index returned is that of the last one.
        for (nobject* match : matches) result = AddMember(match, shift, false, kAppendPosition, true, nullptr);
        return result;
    }
    if (ErrorPending()) return 0;
    if (canCreate) {
        if (!isInteger) {
            ReportBadArgument(argument, name);
            return 0;
        }
        if (settings.create) {
            auto* made = new series(upperName.c_str(), 1, 1, kSeriesStored);
            if (ErrorPending()) {
                delete made;
                return 0;
            }
            return AddCandidate(made, shift, settings.own, upperName.c_str(), settings, false);
        }
        // The placeholder is the same object for each undefined name, so the name passed here is
        // the only record of what was meant. The last argument makes AddCandidate compare by it.
        if (series* placeholder = ListPlaceholderSeries())
            return AddCandidate(placeholder, shift, false, upperName.c_str(), settings, true);
    }
    // With a valid lag the error names just the series, so an undefined X(-1) is reported as X.
    // Otherwise the full item is shown, because the fault may lie in any part of it.
    const std::string& subject = hasArgument && isInteger ? name : item;
    SetErrorWithChars(!validName && settings.create ? kErrorIllegalName : kErrorNotDefined, subject.c_str(), "");
    return 0;
}

// --- loops over words ---------------------------------------------------------------------

// Every word of the text through AddItem (kind 44 or byItem) or
// AddNamedItem; stops at the first error, compacts when all went well.
void var_list::AddWords(const char* text, const ListItemSettings& settings, bool byItem) {
    if (ErrorPending()) return;
    command words(text ? text : "");
    for (int n = 1;; ++n) {
        vstring& word = words.NextWord();
        if (ErrorPending()) return;
        std::string item = TrimmedBlanks(word.c_str(), kLineBlanks);
        if (item.empty()) break;
        if (byItem || memberKind_ == kListKindSeries)
            AddItem(item.c_str(), settings);
        else
            AddNamedItem(item.c_str(), settings.create, settings.duplicates, kAppendPosition);
        if (ErrorPending()) return;
        // Messages are handled after every 500th word so that a long list does not block the
        // program. A non-zero answer ends the loop at once, leaving the members added so far and
        // skipping Compact.
        if (n % 500 == 0 && PumpMessages() != 0) return;
    }
    Compact();
}

void var_list::AddItems(const char* text, bool create, bool duplicates, int expressionMode, bool wildcards,
                        var_list* context) {
    ListItemSettings settings;
    settings.create = create;
    settings.duplicates = duplicates;
    settings.expressionMode = expressionMode;
    settings.wildcards = wildcards;
    settings.context = context;
    AddWords(text, settings, true);
}

// Unlike AddItems, this follows the kind of the list. Outside a series list the words go to
// AddNamedItem, where create acts as the report flag and the expression mode has no effect.
void var_list::ParseItems(const char* text, bool create, bool duplicates, int expressionMode) {
    ListItemSettings settings;
    settings.create = create;
    settings.duplicates = duplicates;
    settings.expressionMode = expressionMode;
    AddWords(text, settings, false);
}

int var_list::AddText(const char* text, bool create, bool duplicates, int position, bool constant,
                      int expressionMode) {
    // The text is taken as one item and not split into words. The constant and expression settings
    // matter only to a series list.
    if (memberKind_ != kListKindSeries) return AddNamedItem(text, create, duplicates, position);
    ListItemSettings settings;
    settings.create = create;
    settings.duplicates = duplicates;
    settings.position = position;
    settings.constant = constant;
    settings.expressionMode = expressionMode;
    return AddItem(text, settings);
}

void var_list::AddCoefRange(int n, int first) {
    if (ErrorPending()) return;
    // The larger of the two values is used so that the capacity is not set below the members
    // already present. With n = 3 and first = 2, the loop adds C(2), C(3) and C(4).
    SetCapacity(std::max(n, Count()));
    ListItemSettings settings;
    for (int k = first; k < first + n && !ErrorPending(); ++k) {
        std::string item = "C(" + std::to_string(k) + ")";
        if (memberKind_ == kListKindSeries || memberKind_ == kListKindAny)
            AddItem(item.c_str(), settings);
        else
            AddNamedItem(item.c_str(), false, false, kAppendPosition);
    }
}

int var_list::AddNamedItem(const char* itemText, bool report, bool duplicates, int position) {
    if (ErrorPending()) return 0;
    return AddNamedSplitItem(SplitListItem(itemText), report, duplicates, position);
}

// A stricter path than AddSplitItem: no ranges, wildcards or expressions, only an object of the
// list's kind. With report set, a series list also creates a missing series.
int var_list::AddNamedSplitItem(const ListItemParts& parts, bool report, bool duplicates, int position) {
    if (ErrorPending() || TooManyArguments(parts, 2)) return 0;
    std::string name = UpperAscii(parts.name);
    nobject* found = name.empty() ? nullptr : FindPageObject(name.c_str(), 0);
    if (found) {
        int type = found->GetTypeCode();
        bool accepted = memberKind_ == kListKindAny || type == memberKind_ ||
                        (memberKind_ == kListKindSeries && IsSeriesLikeObject(found));
        if (!accepted) {
            if (report) {
                SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                return 0;
            }
            // Without report, an object of the wrong type is treated as missing, so the item ends
            // in the not-defined error below.
            found = nullptr;
        }
    }
    if (!found) {
        if (report && memberKind_ == kListKindSeries) {
            if (IsValidName(name)) {
                auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
                if (ErrorPending()) {
                    delete made;
                    return 0;
                }
                found = made;
            } else {
                SetErrorWithChars(name.find("::") != std::string::npos ? kErrorNotFound : kErrorIllegalName,
                                  name.c_str(), "");
                return 0;
            }
        } else {
            if (!ErrorPending())
                SetErrorWithChars(kErrorNotDefined, name.empty() ? parts.item.c_str() : name.c_str(), "");
            return 0;
        }
    }
    EnsureCapacity();
    if (ErrorPending()) return 0;
    int type = found->GetTypeCode();
    int shift = 0;
    int row = 0, column = 0;
    if (found->IsSeries() || type == kTypeSample) {
        if (parts.arguments.size() > 1) {
            SetErrorWithChars(kErrorIllegalLag, "", parts.item.c_str());
            return 0;
        }
        long long lag = 0;
        if (!parts.arguments.empty() && !ArgumentAsInteger(parts.arguments[0], &lag)) {
            ReportBadArgument(parts.arguments[0], name);
            return 0;
        }
        if (lag < -kMaxPageObservations || lag > kMaxPageObservations) {
            SetErrorWithChars(kErrorIllegalLagOrIndex, "", parts.item.c_str());
            return 0;
        }
        shift = static_cast<int>(lag);
    } else if (type >= kTypeAnyMatrix && type != kTypeGroup) {
        long long first = 1, second = 1;
        // An index that cannot be read becomes 0, hence -1 once counted from zero, and is left for
        // CheckIndex to report. A missing index counts as 1, so a matrix named alone means its
        // element (1,1).
        if (!parts.arguments.empty() && !ArgumentAsInteger(parts.arguments[0], &first)) first = 0;
        if (parts.arguments.size() > 1 && !ArgumentAsInteger(parts.arguments[1], &second)) second = 0;
        if (parts.arguments.empty()) first = 1;
        row = static_cast<int>(first) - 1;
        column = parts.arguments.size() > 1 ? static_cast<int>(second) - 1 : 0;
        // The cast is unchecked and rests on the type code test above, so a new type code in that
        // range must belong to a class derived from BaseMatrix.
        auto* matrix = static_cast<BaseMatrix*>(found);
        bool twoDimensional = type == kTypeSym || type == kTypeMatrix;
        // Vectors are one column: the element number is the row. The
        // object's own check reports error 132 in its own words.
        if (!matrix->CheckIndex(column, row, true)) return 0;
        // The shift holds the element's position from zero: V(3) is kept as 2. A two-dimensional
        // object packs row and column into one number, which lets the duplicate test compare a
        // single value.
        shift = static_cast<int>(twoDimensional ? matrix->LinearIndex(column, row) : row);
    }
    if (position < 0) position = kAppendPosition;
    if (!duplicates && position >= Count())
        for (int i = 0; i < Count(); ++i)
            if (entries_[static_cast<size_t>(i)].object == found && entries_[static_cast<size_t>(i)].shift == shift)
                return i;
    // The written text counts from 1 again: row 1 and column 2 give M(2,3), and a vector's shift 0
    // gives V(1). A series keeps its lag unchanged and shows none when it is 0.
    std::string written = found->GetNameText().c_str();
    if (type == kTypeSym || type == kTypeMatrix) {
        written += "(" + std::to_string(row + 1) + "," + std::to_string(column + 1) + ")";
    } else if (shift != 0 || type == kTypeVector || type == kTypeCoef) {
        written += "(" + std::to_string(found->IsSeries() ? shift : shift + 1) + ")";
    }
    return AddMember(found, shift, false, position, true, written.c_str());
}

void var_list::DropItems(command& words) {
    // The words are read from the start even if the caller has already moved the cursor.
    words.SetCursor(0);
    for (;;) {
        vstring& word = words.NextWord();
        if (ErrorPending()) return;
        std::string text = word.c_str();
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        if (text.empty()) return;
        for (int i = 0; i < Count(); ++i)
            if (entries_[static_cast<size_t>(i)].writtenText == text) {
                // Only the first match goes, and the loop must end there because the removal
                // changes the list it walks. Naming a word twice removes two equal members, and a
                // word without a match is passed over.
                RemoveMember(i);
                break;
            }
    }
}

// Only a series or an alpha series can be created; another missing type returns 0 without setting
// an error. An existing object must have exactly the requested type, unless it is a group, which
// is expanded.
int var_list::AddObjectByName(const char* name, int typeCode, bool create, int textWidth) {
    if (ErrorPending()) return 0;
    nobject* found = FindPageObject(name, 0);
    if (!found) {
        if (!create) {
            SetErrorWithChars(kErrorNotDefined, name, "");
            return 0;
        }
        if (typeCode == kListKindSeries)
            found = new series(name, 1, 1, kSeriesStored);
        else if (typeCode == kTypeAlpha)
            found = new seriesAlpha(textWidth, name, 1, 1);
        else
            return 0;
        if (ErrorPending()) return 0;
        return AddMember(found, 0, false, kAppendPosition, true, nullptr);
    }
    if (found->GetTypeCode() == kTypeGroup) {
        auto* group = dynamic_cast<var_list*>(found);
        // Members are looked up again by their object's name, so lags kept in the group are not
        // carried over. A group inside the group is expanded by the same call, and nothing is
        // created on the way.
        for (int i = 0; group && i < group->Count() && !ErrorPending(); ++i)
            AddObjectByName(group->Entry(i).object->GetNameText().c_str(), typeCode, false, 1);
        return Count();
    }
    if (found->GetTypeCode() != typeCode) {
        SetErrorWithChars(kErrorDifferentType, name, "");
        return 0;
    }
    if (typeCode == kTypeAlpha) {
        auto* text = static_cast<seriesAlpha*>(found);
        // An existing text series is widened when the request is longer, never shortened, so its
        // present values keep their room.
        if (text->MaxLength() < textWidth) text->SetMaxLength(textWidth, 0);
    } else if (typeCode != kListKindSeries) {
        // A matching type is not enough: apart from alpha series, only the series kind may be
        // added by this method.
        SetErrorWithChars(kErrorWrongTypeExists, name, "");
        return 0;
    }
    return AddMember(found, 0, false, kAppendPosition, true, nullptr);
}
