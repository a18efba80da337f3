// @EXPAND items: one dummy per combination of classifier values over a
// sample, each added to the list as an expression item (SEX=1, or
// X*(SEX=1 AND REGION="NORTH") inside an expression) with a readable label.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/lists/expand_item.h"
#include "data/lists/list_text.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "data/series/series_reference.h"
#include "data/valmaps/valmap.h"

namespace {

constexpr auto SplitArguments = SplitListArguments;
// Counts all arguments of one @EXPAND, options and sample text included. DescribeExpandCategories
// uses the same number as its limit on classifiers.
constexpr int kMaxExpandArguments = 40;
// Applies to the members of the classifier list after the arguments were added to it, not to the
// written arguments.
constexpr int kMaxClassifierSeries = 8;
// Applies to the values within one drop option, not to all options together.
constexpr int kMaxDropValues = 20;




// Only text is converted to upper case, so head must be passed in upper case or it cannot match.
bool StartsWith(const std::string& text, const char* head) { return UpperAscii(text).rfind(head, 0) == 0; }

// One classifier: its series over the page and how it prints.
struct Classifier {
    // Points to a member of the lagged list, not owned; that list has to outlive the classifier.
    series* values = nullptr;
    bool text = false;
    std::string label;        // the column label of conditions and labels
    std::string displayName;  // the display name of category descriptions
    // The classifier's value map, whose labels the dummies' labels show in
    // place of the raw values; null when none is attached. Not owned.
    const ValMap* map = nullptr;
};

// A category stores no values of its own. They are read back from the classifiers at the
// representative observation, where every classifier has the category's value.
struct Category {
    int representative = 0;  // the last observation of the category
    bool dropped = false;
};

// Orders two observations by the first classifier in which they differ; 0 means that they belong
// to the same category. Texts compare by character code, so case matters. FormCategories uses it
// both to sort and to find the category borders, so the two always agree.
int CompareAt(const std::vector<Classifier>& classifiers, int a, int b) {
    for (const Classifier& c : classifiers) {
        if (c.text) {
            int order = std::string(c.values->GetText(a).c_str()).compare(c.values->GetText(b).c_str());
            if (order != 0) return order < 0 ? -1 : 1;
        } else {
            // Goes through CompareWithNA and not a plain comparison, because the sort needs a
            // consistent order for missing values too.
            int order = CompareWithNA(c.values->Value(a), c.values->Value(b));
            if (order != 0) return order;
        }
    }
    return 0;
}

// The integer text of a category value; false for a fractional value.
bool IntegerText(double x, std::string* out) {
    if (IsNA(x)) {
        *out = "NA";
        return true;
    }
    // 3.0 passes and is written as 3, while 2.5 is refused, since the conditions compare with
    // whole numbers only.
    if (x != std::floor(x)) return false;
    *out = std::to_string(static_cast<long long>(x));
    return true;
}

// Tests one value of a drop option against one classifier at a category's representative
// observation. The value is taken by copy because it is trimmed and unquoted here.
bool DropValueMatches(const Classifier& c, int obs, std::string value) {
    value = TrimmedBlanks(value, kLineBlanks);
    // The star matches every value of its classifier, NA and empty text included, so it is tested
    // before the value is interpreted.
    if (value == "*") return true;
    if (c.text) {
        // Quotes around a text value are optional: "NORTH" and NORTH both match the text NORTH.
        // The comparison itself is case sensitive.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value == c.values->GetText(obs).c_str();
    }
    double wanted = vstring(value.c_str()).ParseNumber();
    double actual = c.values->Value(obs);
    // Two missing values count as a match, whatever a plain comparison of them would give.
    return (IsNA(wanted) && IsNA(actual)) || wanted == actual;
}


// The classifiers of a group and its copy with lagged members shifted.
std::vector<Classifier> ReadClassifiers(series_list& group, series_list& lagged) {
    std::vector<Classifier> classifiers;
    // Both lists must hold the same members in the same order: values come from lagged, names and
    // value map from the member of group at the same position.
    for (int i = 0; i < lagged.Count(); ++i) {
        Classifier c;
        c.values = static_cast<series*>(lagged.GetMember(i));
        c.text = c.values->GetValueTypeCode() == kTypeAlpha;
        auto* original = static_cast<series*>(group.GetMember(i));
        // A lagged member is named by the text the user wrote, such as X(-1), because the name of
        // the series alone would make the condition test the unlagged values.
        c.label = group.GetMemberLag(i) == 0 ? GetColumnLabel(*original, true).c_str() : group.Entry(i).writtenText;
        c.displayName = group.GetMemberLag(i) == 0 ? original->GetDisplayName().c_str() : group.Entry(i).writtenText;
        // A lagged copy carries the values only; the map is the original's.
        c.map = original->GetValueMap();
        classifiers.push_back(c);
    }
    return classifiers;
}

// Categories in the nested order of the classifiers, the first outermost,
// each represented by its last observation in the sample.
std::vector<Category> FormCategories(const std::vector<Classifier>& classifiers, const sample& over) {
    std::vector<int> observations;
    for (int t = over.first; t <= over.last; ++t)
        if (over.IsIncluded(t)) observations.push_back(t);
    // The sort has to be stable: observations of equal value then stay in ascending order, and the
    // last of each run is the latest in the sample.
    std::stable_sort(observations.begin(), observations.end(),
                     [&classifiers](int a, int b) { return CompareAt(classifiers, a, b) < 0; });
    std::vector<Category> categories;
    for (size_t k = 0; k < observations.size(); ++k) {
        // Skips all but the last observation of a run. Values 2, 1, 2, 1 at observations 0 to 3
        // sort to 1, 3, 0, 2 and give two categories, represented by observations 3 and 2.
        // Combinations that do not occur in the sample get no category.
        if (k + 1 < observations.size() && CompareAt(classifiers, observations[k], observations[k + 1]) == 0) continue;
        categories.push_back({observations[k], false});
    }
    return categories;
}

// The value of a classifier in a category as conditions write it and as
// labels show it; false with error 1065 for a fractional numeric value.
bool CategoryValue(const Classifier& classifier, int obs, std::string* value, std::string* shown) {
    // The map affects only what is shown. The condition keeps the raw value, since it is compared
    // with the series: a 1 mapped to Male gives SEX=1 as condition and SEX=Male as label.
    const ValMap* map = classifier.map;
    if (classifier.text) {
        const std::string text = classifier.values->GetText(obs).c_str();
        *value = "\"" + text + "\"";
        const int entry = map ? map->LookupText(text.c_str()) : -1;
        *shown = entry >= 0 ? map->Entry(entry).label.c_str() : text;
        // An empty text or an empty map label would leave nothing after the equals sign in the
        // label.
        if (shown->empty()) *shown = "<blank>";
        return true;
    }
    const double number = classifier.values->Value(obs);
    // Fails before shown is set, so a caller must not use either output after false.
    if (!IntegerText(number, value)) {
        SetErrorWithChars(kErrorExpandNonInteger, "", "");
        return false;
    }
    const int entry = map ? map->Lookup(number) : -1;
    *shown = entry >= 0 ? map->Entry(entry).label.c_str() : *value;
    if (shown->empty()) *shown = "<blank>";
    return true;
}

}  // namespace

// Cuts an item at its first @EXPAND into the text before, the @EXPAND with its arguments, and the
// text after. An item without @EXPAND returns true and leaves the three outputs as they were.
bool SplitExpandItem(const std::string& item, std::string* specification, std::string* prefix,
                     std::string* suffix) {
    size_t at = UpperAscii(item).find("@EXPAND");
    if (at == std::string::npos) return true;
    // The 7 is the length of @EXPAND; the parenthesis must follow directly, without a blank.
    size_t open = at + 7;
    if (open >= item.size() || item[open] != '(') {
        SetErrorWithChars(kErrorSyntax, item.c_str(), "");
        return false;
    }
    // Looks for the parenthesis that closes the argument list. Nested pairs are counted, and
    // parentheses within quotes are passed over, so a quoted argument may contain an unpaired one.
    int depth = 0;
    bool quoted = false;
    size_t close = std::string::npos;
    for (size_t i = open; i < item.size(); ++i) {
        if (item[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (item[i] == '(') ++depth;
        if (item[i] == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    // Reached when the parentheses do not balance or when a quote is left open, which hides the
    // rest of the item from the scan.
    if (close == std::string::npos) {
        SetErrorWithChars(kErrorSyntax, item.c_str(), "");
        return false;
    }
    *prefix = item.substr(0, at);
    *specification = item.substr(at, close + 1 - at);
    *suffix = item.substr(close + 1);
    // The dummy sits in parentheses inside an expression around it.
    bool bare = prefix->empty() && suffix->empty();
    // An @EXPAND that already stands directly within parentheses needs no second pair:
    // LOG(@EXPAND(SEX)) keeps LOG( and ). X*@EXPAND(SEX) becomes X*( and ), so that the factor
    // applies to the whole condition and not just to its first name.
    bool enclosed = !prefix->empty() && prefix->back() == '(' && !suffix->empty() && suffix->front() == ')';
    if (!bare && !enclosed) {
        *prefix += "(";
        *suffix = ")" + *suffix;
    }
    return true;
}

void var_list::AddExpandDummies(const char* itemText, sample* over) {
    if (ErrorPending()) return;
    std::string item = itemText ? itemText : "";
    std::string specification, prefix, suffix;
    if (!SplitExpandItem(item, &specification, &prefix, &suffix)) return;
    // Takes off the 8 characters of @EXPAND( and the closing parenthesis, 9 in all:
    // @EXPAND(SEX,REGION) leaves SEX,REGION.
    std::vector<std::string> arguments = SplitArguments(specification.substr(8, specification.size() - 9));
    if (static_cast<int>(arguments.size()) > kMaxExpandArguments) {
        SetErrorWithChars(kErrorTooManyArguments, "", ("in " + item).c_str());
        return;
    }
    // The classifiers are the leading arguments; the first empty, quoted or @DROP argument ends
    // them, and everything after it is an option or the sample.
    size_t classifierCount = 0;
    while (classifierCount < arguments.size() && !arguments[classifierCount].empty() &&
           arguments[classifierCount][0] != '"' && !StartsWith(arguments[classifierCount], "@DROP"))
        ++classifierCount;
    if (classifierCount == 0) {
        SetErrorWithChars(kErrorExpandArguments, item.c_str(), "");
        return;
    }
    // The first quoted argument after the classifiers limits the sample;
    // options written after it have no effect.
    std::string sampleText;
    // Marks where the options end. It moves to the position of the sample text when there is one.
    size_t optionsEnd = arguments.size();
    for (size_t i = classifierCount; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() >= 2 && argument.front() == '"') {
            sampleText = argument.substr(1, argument.size() - 2);
            arguments[i].clear();
            optionsEnd = i;
            break;
        }
    }

    series_list classifiersGroup(30);
    ListItemSettings settings;
    for (size_t i = 0; i < classifierCount && !ErrorPending(); ++i) classifiersGroup.AddItem(arguments[i].c_str(), settings);
    if (ErrorPending()) return;
    // Checked before the shifted copies are made and before any category is formed.
    if (classifiersGroup.Count() > kMaxClassifierSeries) {
        SetErrorWithChars(kErrorTooManyIndexSeries, "", "in @EXPAND");
        return;
    }
    // Lagged classifiers are read through shifted copies.
    series_list lagged(classifiersGroup, true);
    if (ErrorPending()) return;
    std::vector<Classifier> classifiers = ReadClassifiers(classifiersGroup, lagged);

    // Owns the sample only when the caller passed none; over then points into it, so it has to
    // live until the dummies are added.
    std::unique_ptr<sample> own;
    // A sample handed in is used as it is: the quoted sample text is not applied and no
    // observations are excluded here. Otherwise the current sample, or the quoted one, is reduced
    // to observations where every classifier has a value.
    if (!over) {
        own = CurrentSampleCopy();
        if (!sampleText.empty()) own->SetFromText(sampleText.c_str(), 0, true);
        if (ErrorPending()) return;
        own->ExcludeMissingWithText(lagged, 0);
        over = own.get();
    }
    // An empty sample adds no dummies and raises no error.
    if (over->included == 0) return;

    std::vector<Category> categories = FormCategories(classifiers, *over);

    // Options act in the order written, each on the categories that earlier ones left. Two
    // @DROPFIRST therefore drop the first two categories, and an empty option ends the reading.
    for (size_t i = classifierCount; i < optionsEnd && i < arguments.size(); ++i) {
        const std::string option = UpperAscii(arguments[i]);
        if (option.empty()) break;
        if (option == "@DROPFIRST") {
            for (Category& category : categories)
                if (!category.dropped) {
                    category.dropped = true;
                    break;
                }
        } else if (option == "@DROPLAST") {
            // Walks backwards to the last category still kept, so a category that another option
            // already dropped does not use up this one.
            for (auto category = categories.rbegin(); category != categories.rend(); ++category)
                if (!category->dropped) {
                    category->dropped = true;
                    break;
                }
        } else {
            // Any other option is read as a list of values between its first opening and its last
            // closing parenthesis. Without such a pair the list stays empty and the check below
            // reports an error.
            size_t open = arguments[i].find('(');
            size_t close = arguments[i].rfind(')');
            std::vector<std::string> values;
            if (open != std::string::npos && close != std::string::npos && close > open)
                values = SplitArguments(arguments[i].substr(open + 1, close - open - 1));
            if (static_cast<int>(values.size()) > kMaxDropValues) {
                SetErrorWithChars(kErrorTooManyArguments, "", ("in " + arguments[i]).c_str());
                return;
            }
            // Each classifier needs a value that is not empty, in classifier order; values beyond
            // the number of classifiers are ignored.
            if (values.size() < classifiers.size() ||
                std::any_of(values.begin(), values.begin() + static_cast<long>(classifiers.size()),
                            [](const std::string& value) { return value.empty(); })) {
                SetError(kErrorDropArguments);
                return;
            }
            // One option can drop several categories: with SEX and REGION as classifiers,
            // @DROP(1,*) drops every region of SEX=1. Values that match no category change nothing
            // and raise no error.
            for (Category& category : categories) {
                if (category.dropped) continue;
                bool all = true;
                for (size_t c = 0; c < classifiers.size() && all; ++c)
                    all = DropValueMatches(classifiers[c], category.representative, values[c]);
                if (all) category.dropped = true;
            }
        }
    }

    for (const Category& category : categories) {
        // Dropped categories are skipped before their values are converted, so a fractional value
        // in one of them raises no error.
        if (category.dropped) continue;
        std::string condition, label;
        for (size_t c = 0; c < classifiers.size(); ++c) {
            const Classifier& classifier = classifiers[c];
            std::string value, shown;
            // An error here stops the expansion, but the dummies added for earlier categories stay
            // in the list.
            if (!CategoryValue(classifier, category.representative, &value, &shown)) return;
            if (c > 0) {
                condition += " AND ";
                label += ",";
            }
            condition += classifier.label + "=" + value;
            label += classifier.label + "=" + shown;
        }
        // The count before the call shows whether AddItem really added a member; without that, the
        // label would go to an older one. Text that still contains a further @EXPAND gets no label
        // here.
        int before = Count();
        AddItem((prefix + condition + suffix).c_str(), settings);
        if (ErrorPending()) return;
        std::string fullLabel = prefix + label + suffix;
        if (Count() > before && UpperAscii(fullLabel).find("@EXPAND") == std::string::npos)
            SetMemberLabel(Count() - 1, fullLabel.c_str());
    }
}

// Adds the series that a specification reads, without making dummies, so that a sample can be
// cleared of observations where one of them is missing.
void var_list::AddSpecificationSeries(const char* text) {
    if (ErrorPending()) return;
    command words(text ? text : "");
    ListItemSettings settings;
    for (;;) {
        vstring& word = words.NextWord();
        if (ErrorPending()) return;
        std::string item = TrimmedBlanks(word.c_str(), kLineBlanks);
        if (item.empty()) return;
        std::string upper = UpperAscii(item);
        if (upper.find("@EXPAND") != std::string::npos) {
            // For X*@EXPAND(SEX) the list receives SEX and then X*(1): the condition is replaced
            // by 1, which leaves the other factor to be checked for missing values.
            std::string specification, prefix, suffix;
            if (!SplitExpandItem(item, &specification, &prefix, &suffix)) return;
            for (const std::string& argument : SplitArguments(specification.substr(8, specification.size() - 9))) {
                // Options and the sample text follow the classifiers, so the first of them ends
                // the series of this item.
                if (StartsWith(argument, "@DROP") || argument.empty() || argument[0] == '"') break;
                AddItem(argument.c_str(), settings);
            }
            // The other factors of an interaction.
            if (!prefix.empty() || !suffix.empty()) AddItem((prefix + "1" + suffix).c_str(), settings);
        } else {
            // The name is the part before the first parenthesis, AR for AR(1), or the whole word
            // when there is none. The terms listed below add nothing.
            std::string name = upper.substr(0, upper.find('('));
            if (name == "AR" || name == "MA" || name == "SAR" || name == "SMA" || name == "PDL" || name == "@DYN")
                continue;
            // Only the first argument of @LEV is added to the list.
            if (name == "@LEV") {
                size_t open = item.find('(');
                size_t close = item.rfind(')');
                if (open != std::string::npos && close != std::string::npos && close > open) {
                    std::vector<std::string> arguments = SplitArguments(item.substr(open + 1, close - open - 1));
                    AddItem(arguments[0].c_str(), settings);
                }
                // An error raised for this argument is discarded so that the remaining words are
                // still read; a user break stays pending and ends the loop at the next word.
                ClearErrorExceptBreak();
                continue;
            }
            AddItem(item.c_str(), settings);
        }
        if (ErrorPending()) return;
    }
}

// Reads expandItems twice: first to collect the series and settle one common sample, then to make
// the dummies. All items thus take their categories from the same observations.
void var_list::AddEstimationExpandDummies(const char* expandItems, const char* otherText, int lagOrder,
                                          const char* sampleText) {
    if (ErrorPending()) return;
    series_list expandSeries(Count() + 30);
    // Starts from the members already in this list, so observations where one of those is missing
    // are excluded too.
    expandSeries.CopyMembers(*this);
    expandSeries.AddSpecificationSeries(expandItems);
    series_list otherSeries(30);
    if (otherText && *otherText) otherSeries.AddSpecificationSeries(otherText);
    if (ErrorPending()) return;
    std::unique_ptr<sample> over = CurrentSampleCopy();
    if (sampleText && *sampleText) over->SetFromText(sampleText, 0, true);
    // Alpha classifiers are missing where their text is empty, not where
    // their (absent) number is: a numeric test would drop every observation.
    over->ExcludeMissingWithText(expandSeries, lagOrder);
    // The other series are checked without lags, while lagOrder applies to the expanded ones only.
    over->ExcludeMissing(otherSeries, nullptr, 0);
    // Without any usable observation the list stays unchanged and no error is raised.
    if (ErrorPending() || over->included == 0) return;
    command words(expandItems ? expandItems : "");
    for (;;) {
        vstring& word = words.NextWord();
        if (ErrorPending()) return;
        std::string item = TrimmedBlanks(word.c_str(), kLineBlanks);
        if (item.empty()) return;
        // An error from this call is noticed at the top of the loop, after the next word is read,
        // and ends the reading there.
        AddExpandDummies(item.c_str(), over.get());
    }
}

// Describes the categories that a classifier list forms, without adding anything to a list. labels
// may be null; when given, it receives one label per returned condition in the same order.
std::string DescribeExpandCategories(const char* classifierText, const char* sampleText, std::string* labels) {
    series_list group(30);
    group.AddItems(classifierText, false, false, kItemExpressions, false, nullptr);
    if (ErrorPending()) return "";
    series_list first(30);
    // Members beyond the limit are left out without an error, unlike in AddExpandDummies, which
    // refuses too many.
    for (int i = 0; i < group.Count() && i < kMaxExpandArguments; ++i) first.AddFromList(group, i, 0);
    series_list lagged(first, true);
    if (ErrorPending()) return "";
    std::vector<Classifier> classifiers = ReadClassifiers(first, lagged);
    std::unique_ptr<sample> over = CurrentSampleCopy();
    if (sampleText && *sampleText) over->SetFromText(sampleText, 0, true);
    if (ErrorPending()) return "";
    std::string conditions;
    if (labels) labels->clear();
    // Missing values are not excluded from this sample, so an NA or an empty text forms a category
    // of its own.
    for (const Category& category : FormCategories(classifiers, *over)) {
        std::string condition, label;
        for (size_t c = 0; c < classifiers.size(); ++c) {
            std::string value, shown;
            if (!CategoryValue(classifiers[c], category.representative, &value, &shown)) {
                // On failure both outputs end up empty, so a caller never sees a partial list.
                if (labels) labels->clear();
                return "";
            }
            if (c > 0) {
                condition += " AND ";
                label += ", ";
            }
            // The blanks differ on purpose of the two texts: the condition reads SEX =1 and the
            // label SEX = Male.
            condition += classifiers[c].displayName + " =" + value;
            label += classifiers[c].displayName + " = " + shown;
        }
        // Each category is put in parentheses and followed by a blank, the last one included: (SEX
        // =1) (SEX =2) with one blank at the end.
        conditions += "(" + condition + ") ";
        if (labels) *labels += "(" + label + ") ";
    }
    return conditions;
}
