// The @-members of groups: the member count, the group's name, a member's
// written text, and the observation counts of the members over the current
// sample.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/objects/keyword_table.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "matrix/objects/scalar.h"

namespace {

enum GroupMemberCode {
    kMemberName = 1327,
    kMemberSeriesName = 1328,
    kMemberCount = 1552,
    kMemberCommonObservations = 1556,
    kMemberMaxObservations = 1557,
    kMemberMinObservations = 1558,
};

constexpr int kNumberMemberToken = 263;
constexpr int kTextMemberToken = 264;

const KeywordEntry kGroupMembers[] = {
    {"@COUNT", kNumberMemberToken, kMemberCount},
    {"COUNT", kNumberMemberToken, kMemberCount},
    {"@NAME", kTextMemberToken, kMemberName},
    {"@SERIESNAME", kNumberMemberToken, kMemberSeriesName},
    {"@MAXOBS", kNumberMemberToken, kMemberMaxObservations},
    {"@MINOBS", kNumberMemberToken, kMemberMinObservations},
    {"@COMOBS", kNumberMemberToken, kMemberCommonObservations},
    kEndOfKeywords,
};

// "@SERIESNAME(2)": the member word (upper case) and its argument text.
std::string SplitMember(const vstring& text, std::string* argument) {
    const std::string whole(text.c_str());
    const size_t open = whole.find('(');
    argument->clear();
    if (open != std::string::npos) {
        size_t close = whole.rfind(')');
        if (close == std::string::npos || close < open) close = whole.size();
        *argument = whole.substr(open + 1, close - open - 1);
    }
    return Upper1252(whole.substr(0, open));
}

int MemberCode(const vstring& text, std::string* argument) {
    const std::string word = SplitMember(text, argument);
    int code = -1;
    LookupKeyword(kGroupMembers, word.c_str(), &code);
    return code;
}

// The observations of the current sample at which no member is missing
// (@COMOBS), or the largest (@MAXOBS) or smallest (@MINOBS) count of a
// member's own non-missing observations. The largest starts at -1 and the
// smallest at the sample's count, so an empty group gives -1 and the
// sample's size.
double ObservationCount(series_list& group, int code) {
    std::unique_ptr<sample> base = CurrentSampleCopy();
    if (!base || ErrorPending()) return 0;
    if (code == kMemberCommonObservations) {
        base->ExcludeMissing(group, nullptr, 0);
        return base->included;
    }
    int largest = -1, smallest = base->included;
    for (int i = 0; i < group.Count() && !ErrorPending(); ++i) {
        auto copy = std::make_unique<sample>(*base);
        copy->ExcludeMissingForSeries(group.Entry(i).object, group.Entry(i).shift);
        if (copy->included > largest) largest = copy->included;
        if (copy->included < smallest) smallest = copy->included;
    }
    return code == kMemberMaxObservations ? largest : smallest;
}

}  // namespace

const KeywordEntry* series_list::GetMemberTable() const { return kGroupMembers; }

object* series_list::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    std::string argument;
    const int code = MemberCode(memberName, &argument);
    switch (code) {
        case kMemberCount:
            return Scalar::ConstructValue(Count());
        case kMemberCommonObservations:
        case kMemberMaxObservations:
        case kMemberMinObservations: {
            const double count = ObservationCount(*this, code);
            return ErrorPending() ? nullptr : Scalar::ConstructValue(count);
        }
        default:
            return nullptr;
    }
}

vstring& series_list::EvaluateMember(const vstring& memberName) {
    vstring& result = NextTempString();
    result.Clear();
    if (ErrorPending()) return result;
    std::string argument;
    const int code = MemberCode(memberName, &argument);
    if (code == kMemberName) {
        result.AssignFromChars(GetNameChars());
        return result;
    }
    if (code == kMemberSeriesName) {
        const int i = std::atoi(argument.c_str()) - 1;
        if (i < 0 || i >= Count()) {
            SetErrorWithChars(kErrorBadIndex, "", std::to_string(i + 1).c_str());
            return result;
        }
        result.AssignFromChars(Entry(i).writtenText.c_str());
        return result;
    }
    SetErrorWithText(kErrorNotAMember, memberName, GetNameText());
    return result;
}
