// The group's cointegration view: its checks, the settings it keeps in the
// group's flag bytes (byte 2 the trend case, byte 3 the lag end plus one)
// and the hook to the VAR library that runs the test.
#include "data/groups/group_cointegration.h"

#include <cstdlib>
#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"

namespace {

// The static is constructed on the first call, so a registration made while another file's static
// objects are being initialised still finds it ready.
GroupCointegrationAccess& Access() {
    static GroupCointegrationAccess access;
    return access;
}

}  // namespace

void RegisterGroupCointegrationAccess(const GroupCointegrationAccess& access) { Access() = access; }
const GroupCointegrationAccess& GetGroupCointegrationAccess() { return Access(); }

viewObject* series_list::ShowCointegration(const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (Count() == 0) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    if (!RequireNumericSeries(true, false)) return nullptr;
    const GroupCointegrationAccess& access = GetGroupCointegrationAccess();
    if (!access.ShowCointegrationTest) {
        SetErrorWithChars(kErrorNotAvailableYet, "The cointegration test of groups", nullptr);
        return nullptr;
    }
    return access.ShowCointegrationTest(this, options, arguments);
}

// Byte 2 packs two values: the remainder by 7 is the trend case, and the quotient belongs to
// something else. A byte of 16 gives trend case 2.
int series_list::GetDefaultCointTrend() const { return GetFlagByte(2) % 7; }

std::string series_list::GetDefaultCointLags(int observations) const {
    // The byte is the lag end plus one, so that 0 can mean nothing stored: 5 reads as "1 4" and 1
    // as "0 0". With nothing stored the sample size decides, 60 observations giving "1 1", 61 to
    // 100 "1 2" and more "1 4".
    int end = GetFlagByte(3) - 1;
    if (GetFlagByte(3) < 1) end = observations <= 60 ? 1 : observations <= 100 ? 2 : 4;
    return end == 0 ? "0 0" : "1 " + std::to_string(end);
}

void series_list::StoreCointOptions(int trendCase, const std::string& optionCommand) {
    // Keeps the quotient and replaces only the remainder: 16 with trend case 4 becomes 7 * 2 + 4 =
    // 18. trendCase must lie in 0 to 6, or it would carry into the quotient.
    SetFlagByte(2, 7 * (GetFlagByte(2) / 7) + trendCase);
    // The lag end is the last blank-separated word, so trailing blanks are skipped first; "1 4  "
    // yields "4".
    const size_t last = optionCommand.find_last_not_of(' ');
    int lagEnd = -1;
    if (last != std::string::npos) {
        const size_t first = optionCommand.find_last_of(' ', last);
        const std::string word = optionCommand.substr(first == std::string::npos ? 0 : first + 1,
                                                      last - (first == std::string::npos ? 0 : first + 1) + 1);
        char* end = nullptr;
        const long n = std::strtol(word.c_str(), &end, 10);
        // The whole word must be a number; "4x" leaves lagEnd at -1.
        if (!word.empty() && end && *end == '\0') lagEnd = static_cast<int>(n);
    }
    // Ends 0 to 24 are stored as 1 to 25. Anything else stores 0, which sends the next default
    // back to the observation count.
    SetFlagByte(3, lagEnd >= 0 && lagEnd <= 24 ? lagEnd + 1 : 0);
}
