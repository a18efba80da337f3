// ISO date texts as the dataset library's day numbers.
#include "import/dset/dset_dates.h"

#include <cmath>
#include <cstdio>

#include "data/dates/date_value.h"

namespace dset {

bool DayFromIsoText(const std::string& text, double* day) {
    int y, m, d, hh = 0, mm = 0, ss = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 || used != 10) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    if (text.size() > 10) {
        int more = 0;
        if (std::sscanf(text.c_str() + 11, "%2d:%2d:%2d%n", &hh, &mm, &ss, &more) != 3) return false;
    }
    int number = 0;
    if (!YmdToDay(y, m, d, false, &number)) return false;
    *day = number + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

std::string IsoTextFromDay(double day) {
    const double whole = std::floor(day);
    int seconds = static_cast<int>(std::lround((day - whole) * 86400.0));
    int dayNumber = static_cast<int>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++dayNumber;
    }
    int y = 0, m = 0, d = 0;
    DayToYmd(dayNumber, &y, &m, &d);
    char text[32];
    if (seconds == 0) std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    return text;
}

}  // namespace dset
