// The identifier classifiers of the symbol tables.
#include "expr/symbolic/identifier_classifier.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "expr/symbolic/symbolic_codes.h"

namespace {

// Sorts a name into a symbol class in two stages: a leading @ is settled here from fixed words,
// and every other name is looked up in the current page. Both public functions run this one path
// and differ only in the class they pass for names that neither stage settles.
int Classify(const char* name, int defaultClass) {
    // Leaving before the lookup keeps the caller's pending error: the ClearError below then drops
    // only what the lookup raised.
    if (ErrorPending() || !name) return kSymbolPlainObject;
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper[0] == '@') {
        static const char* const kObservationWords[] = {"@YEAR",   "@MONTH", "@QUARTER", "@DAY",
                                                        "@WEEKDAY", "@DATE", "@ENDDATE", "@OBSNUM",
                                                        "@OBSID",  "@CROSSID", "@CELLID"};
        for (const char* word : kObservationWords)
            if (upper == word) return kSymbolSeries;
        if (upper == "@COEF") return kSymbolCoefficientVector;
        return defaultClass;
    }
    nobject* found = FindPageObject(upper.c_str(), 0);
    if (ErrorPending()) {
        // A name the page cannot look up is no object.
        ClearError();
        return defaultClass;
    }
    if (!found) return defaultClass;
    int type = found->GetTypeCode();
    if (type == kTypeLink) type = found->GetValueTypeCode();
    return type;
}

}  // namespace

int JacobianIdentifierClass(const char* name) { return Classify(name, kSymbolSeries); }
int ObjectIdentifierClass(const char* name) { return Classify(name, kSymbolPlainObject); }
