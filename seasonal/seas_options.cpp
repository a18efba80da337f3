// Reading the options and argument words of SEAS and X11.
#include "seasonal/seas_options.h"

#include <string>

#include "core/objects/option_list.h"
#include "core/text/command.h"
#include "data/series/series.h"

SeasOptions ParseSeasOptions(const OptionList& options) {
    SeasOptions parsed;
    bool holidayIfSignificant = false, tradingIfSignificant = false;
    for (int i = 0; i < options.count; ++i) {
        const char letter = options.items[i].c_str()[0];
        switch (letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter) {
            case 'A': parsed.additive = true; parsed.methodGiven = true; break;
            case 'M': parsed.additive = false; parsed.methodGiven = true; break;
            case 'X': parsed.census = true; break;
            case 'S': parsed.slidingSpans = true; break;
            case 'H': parsed.holiday = 1; break;
            case 'I': holidayIfSignificant = true; break;
            case 'T': parsed.tradingDay = 1; break;
            case 'Q': tradingIfSignificant = true; break;
            case 'W': parsed.mode = X11RunMode::kWriteOnly; break;
            case 'R': parsed.mode = X11RunMode::kReadOnly; break;
            default: break;
        }
    }
    if (holidayIfSignificant) parsed.holiday = 2;
    if (tradingIfSignificant) parsed.tradingDay = 2;
    return parsed;
}

void ParseSeasArguments(const vstring& arguments, series& source, vstring* adjustedName, vstring* factorName) {
    command words(arguments);
    words.SetCursor(0);
    *adjustedName = words.NextWord();
    *factorName = words.NextWord();
    if (adjustedName->IsEmpty()) {
        const char* name = source.GetNameText().c_str();
        std::string base(name);
        if (base.size() > 7) base.resize(7);
        base += "SA";
        adjustedName->AssignFromChars(base.c_str());
    }
}
