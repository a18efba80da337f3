// The settings record from which a system's equations are generated in the
// manner of a pool equation: dependent variables, common and per-equation
// regressors, instruments, the coefficient vector's name and the
// transformation of the dependent variables. Pools fill the same record.
#pragma once

#include <cstring>
#include <string>

struct PoolEqTran {
    static constexpr size_t kDependentSize = 512;
    static constexpr size_t kListSize = 4096;
    static constexpr size_t kNameSize = 32;

    // The transformations of the dependent variables, by index.
    enum Transformation : int { kNone = 0, kLog = 1, kDifference = 2, kLogDifference = 3, kPercent = 4,
                                kPercentAnnual = 5, kPercentYear = 6 };

    char dependent[kDependentSize];
    char commonRegressors[kListSize];
    char equationRegressors[kListSize];
    char commonInstruments[kListSize];
    char equationInstruments[kListSize];
    char coefName[kNameSize];
    int transformation = kNone;
    int expandArInstruments = 1;
    int fixedEffects = 0;

    // Every text empty but the coefficient name "C".
    PoolEqTran() {
        dependent[0] = commonRegressors[0] = equationRegressors[0] = commonInstruments[0] = equationInstruments[0] = '\0';
        std::strcpy(coefName, "C");
    }

    // A dependent text and at least one regressor text.
    bool IsValid() const { return dependent[0] != '\0' && (commonRegressors[0] != '\0' || equationRegressors[0] != '\0'); }

    // Copies text into a field of the record; false (the field unchanged)
    // when it does not fit, so that nothing is cut off unseen.
    template <size_t N>
    static bool SetField(char (&field)[N], const std::string& text) {
        if (text.size() >= N) return false;
        std::memcpy(field, text.c_str(), text.size() + 1);
        return true;
    }

    // The text of a transformation ("DLOG"), empty for none; and the index
    // of a text (any case), -1 for one that names none.
    static const char* TransformationText(int index);
    static int TransformationIndex(const std::string& text);
};
