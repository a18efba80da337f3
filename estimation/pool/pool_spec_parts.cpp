// Splitting a pool specification into its parts and writing it back.
#include "estimation/pool/pool_spec_parts.h"

#include <cstring>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/pool/pool.h"

namespace {

// Splits a specification into seven texts, one per kind of word, and joins them again in a fixed
// order. Parse asks KeywordIndex whether a word opens a section and appends the other words to the
// field that Section gives. Build goes the other way and reads the fields in the same order. A
// word's position in this array is its section number, so the array, the switch in Section and the
// list in Build have to change together.
const char* const kSectionWords[] = {"@REG", "@CXREG", "@PERREG", "@INST", "@CXINST", "@PERINST"};

void AppendWords(std::string& text, const std::string& words) {
    for (const std::string& word : PoolWords(words)) text += word + " ";
}

}  // namespace

int PoolSpecParts::KeywordIndex(const std::string& word) {
    const std::string upper = UpperAscii(word);
    for (int i = 0; i < 6; ++i)
        if (upper == kSectionWords[i]) return i;
    return -1;
}

void PoolSpecParts::Clear() {
    dependent.clear();
    commonRegressors.clear();
    crossSectionRegressors.clear();
    periodRegressors.clear();
    commonInstruments.clear();
    crossSectionInstruments.clear();
    periodInstruments.clear();
}

// An index outside 0 to 4 lands on the period instruments, so callers filter out the -1 of
// KeywordIndex first.
std::string* PoolSpecParts::Section(int index) {
    switch (index) {
        case 0: return &commonRegressors;
        case 1: return &crossSectionRegressors;
        case 2: return &periodRegressors;
        case 3: return &commonInstruments;
        case 4: return &crossSectionInstruments;
        default: return &periodInstruments;
    }
}

void PoolSpecParts::Parse(const std::string& specification, bool withInstruments, bool withoutDependent) {
    if (ErrorPending()) return;
    Clear();
    std::string text = specification;
    const size_t at = text.find("@ ");
    // "Y C @ X?" becomes "Y C @cxreg X?", which the loop below reads like a typed section word.
    if (at != std::string::npos) text.replace(at, 2, "@cxreg ");
    const std::vector<std::string> words = PoolWords(text);
    size_t i = 0;
    if (!withoutDependent && i < words.size()) dependent = words[i++] + " ";
    int current = 0;
    while (i < words.size()) {
        const int index = KeywordIndex(words[i]);
        if (index >= 0) {
            current = index;
            ++i;
            // A section word right after another is skipped: the section
            // stays the one named first.
            if (i < words.size() && KeywordIndex(words[i]) >= 0) ++i;
            continue;
        }
        // Sections 0 to 2 hold regressors, 3 to 5 instruments. Dropped instrument words still pass
        // through the loop, so a later "@CXREG" switches back and its words are kept.
        if (current < 3 || withInstruments) *Section(current) += words[i] + " ";
        ++i;
    }
}

std::string PoolSpecParts::Build() const {
    std::string text = PoolWords(dependent).empty() ? std::string() : PoolWords(dependent)[0] + " ";
    AppendWords(text, commonRegressors);
    const std::string* sections[] = {&crossSectionRegressors, &periodRegressors, &commonInstruments,
                                     &crossSectionInstruments, &periodInstruments};
    for (int i = 0; i < 5; ++i) {
        if (PoolWords(*sections[i]).empty()) continue;
        // The list starts at section 1, hence the shift: i = 2 is the common instruments and takes
        // word 3, "@INST". "@REG" is not written, since common regressors directly follow the
        // dependent.
        text += std::string(kSectionWords[i + 1]) + " ";
        AppendWords(text, *sections[i]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void BuildPoolSpecification(Pool& pool, const PoolSpecParts& parts) { pool.specification = parts.Build(); }
