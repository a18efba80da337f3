// The parts of a pool equation's specification: the dependent variable,
// regressors with one coefficient for all cross-sections, one per
// cross-section or one per period, and the instruments of the same three
// kinds; split from the text by their @-words and written back in
// canonical form.
#pragma once

#include <string>

class Pool;

struct PoolSpecParts {
    // Each part a text of words, every word followed by a blank.
    std::string dependent;
    std::string commonRegressors;
    std::string crossSectionRegressors;
    std::string periodRegressors;
    std::string commonInstruments;
    std::string crossSectionInstruments;
    std::string periodInstruments;

    // The section of a word, in any case: "@REG" 0, "@CXREG" 1, "@PERREG"
    // 2, "@INST" 3, "@CXINST" 4, "@PERINST" 5; -1 for any other word.
    static int KeywordIndex(const std::string& word);
    // Splits the text; the first "@ " stands for "@CXREG ". Instrument
    // words are dropped unless asked for; without dependent the first word
    // is a regressor. Nothing while an error is pending.
    void Parse(const std::string& specification, bool withInstruments, bool withoutDependent);
    // The canonical text: dependent, common regressors, then each non-empty
    // section after its upper-case word; no trailing blank.
    std::string Build() const;
    void Clear();

private:
    std::string* Section(int index);
};

// Writes the canonical text of the parts as the pool's specification.
void BuildPoolSpecification(Pool& pool, const PoolSpecParts& parts);
