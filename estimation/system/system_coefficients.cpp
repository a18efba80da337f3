// The estimates of a system put into the workfile's coefficient vectors,
// for good (UPDATECOEFS) or for the time of a view that evaluates the
// equations at them, with the earlier values given back afterwards.
#include <cstdlib>
#include <string>

#include "core/objects/current_page.h"
#include "estimation/system/system.h"
#include "matrix/objects/matrix_objects.h"

void System::LoadCoefficients(bool keep) {
    if (keep) keptCoefficients_.clear();
    size_t from = 0;
    size_t position = 0;
    while (from < results.coefNames.size() && position < results.coefValues.size()) {
        size_t end = results.coefNames.find(' ', from);
        if (end == std::string::npos) end = results.coefNames.size();
        const std::string name = results.coefNames.substr(from, end - from);
        from = end + 1;
        if (name.empty()) continue;
        const size_t open = name.find('(');
        const int index = open == std::string::npos ? 0 : std::atoi(name.c_str() + open + 1);
        auto* vector = open == std::string::npos ? nullptr
                                                 : dynamic_cast<nvMatrix*>(FindPageObject(name.substr(0, open).c_str(), 0));
        if (vector && index >= 1 && index <= vector->GetRowCount()) {
            double* element = vector->Data() + (index - 1);
            if (keep) keptCoefficients_.push_back({element, *element});
            *element = results.coefValues[position];
            if (!keep) vector->MarkModified();
        }
        ++position;
    }
}

void System::RestoreCoefficients() {
    // Last kept first, so that a name listed twice gets its first value.
    for (auto it = keptCoefficients_.rbegin(); it != keptCoefficients_.rend(); ++it) *it->element = it->value;
    keptCoefficients_.clear();
}
