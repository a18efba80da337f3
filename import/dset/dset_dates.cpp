// Calendar dates and ISO texts as the dataset library's day numbers.
#include "import/dset/dset_dates.h"

#include <cstdio>

namespace dset {

double DayFromCivil(int year, int month, int day) {
    // Days from 1 March of year 0 (Howard Hinnant's algorithm), moved to
    // 1 January of year 1, which is day 306 of that count.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<double>(era) * 146097.0 + dayOfEra - 306.0;
}

bool DayFromIsoText(const std::string& text, double* day) {
    int y, m, d, hh = 0, mm = 0, ss = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 || used != 10) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    if (text.size() > 10) {
        int more = 0;
        if (std::sscanf(text.c_str() + 11, "%2d:%2d:%2d%n", &hh, &mm, &ss, &more) != 3) return false;
    }
    *day = DayFromCivil(y, m, d) + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

}  // namespace dset
