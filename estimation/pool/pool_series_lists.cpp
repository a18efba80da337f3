// Cross-section substitution of pool texts and the expansion of lists of
// pool series into ordinary series names.
#include "estimation/pool/pool_series_lists.h"

#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/pool/pool.h"

namespace {

// Replaces left to right and resumes after the inserted text, so a replacement that itself
// contains the searched text is not replaced again. An empty search text would match at every
// position, hence the early return.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

void SubstituteCrossSection(const Pool& pool, std::string& text, const std::string& identifier,
                            bool replacePlaceholder, bool substituteGroups) {
    if (ErrorPending()) return;
    if (substituteGroups) {
        size_t at = text.find("@INGRP");
        while (at != std::string::npos) {
            // The scan for ")" starts two characters after "@INGRP", so that
            // an empty name is not closed by its own parenthesis.
            size_t close = at + 8;
            // A byte above 127 also ends the scan; a call left without its ")" stays in the text
            // as written and raises no error here.
            while (close < text.size() && text[close] != ')' && static_cast<unsigned char>(text[close]) <= 127)
                ++close;
            if (close >= text.size() || text[close] != ')') break;
            const std::string token = text.substr(at, close - at + 1);
            // For "@INGRP(eu)" the token has 10 characters, so 3 are taken from offset 7 less the
            // closing one: substr(7, 2) gives "eu".
            const std::string name = TrimmedBlanks(token.size() > 7 ? token.substr(7, token.size() - 8) : std::string());
            const int group = pool.FindGroup(name);
            if (group < 0) {
                SetErrorWithChars(kErrorPoolGroupNotFound, "", ("in " + token).c_str());
                return;
            }
            // Identical calls are all replaced at once. Offsets have shifted by then, so the
            // search restarts at the front; it ends because each pass removes at least one call
            // and inserts only a digit.
            ReplaceAll(text, token, pool.IsInGroup(group, identifier) ? "1" : "0");
            at = text.find("@INGRP");
        }
    }
    // Done after the groups, so a "?" inside a group name is looked up literally and an inserted
    // identifier is never read as a group call.
    if (replacePlaceholder) ReplaceAll(text, "?", identifier);
}

std::string ExpandPoolSeriesList(const Pool& pool, const std::string& text) {
    const std::vector<std::string> identifiers = pool.IdentifierList();
    std::string result;
    if (identifiers.empty()) return result;
    for (const std::string& word : PoolWords(text)) {
        // The break below leaves only the identifier loop; this check ends the word loop, and the
        // partial result is still returned, so callers must test for a pending error.
        if (ErrorPending()) break;
        if (word.find('?') != std::string::npos) {
            for (const std::string& identifier : identifiers) {
                std::string copy = word;
                SubstituteCrossSection(pool, copy, identifier, true, true);
                if (ErrorPending()) break;
                result += copy + " ";
            }
        } else if (word.find("@INGRP") == std::string::npos) {
            result += word + " ";
        }
    }
    return result;
}

std::vector<std::string> ExpandPoolSeriesNames(const Pool& pool, const std::string& text) {
    std::vector<std::string> names;
    if (ErrorPending()) return names;
    // Tested here because the expansion returns an empty text for such a pool without raising an
    // error.
    if (pool.IdentifierList().empty()) {
        SetError(kErrorNoPoolIdentifiers);
        return names;
    }
    const std::string expanded = ExpandPoolSeriesList(pool, text);
    if (ErrorPending()) return names;
    for (const std::string& word : PoolWords(expanded)) {
        const std::string name = UpperAscii(word);
        if (CheckObjectName(name.c_str(), true) != 0) {
            // One bad name discards those already accepted, so a caller never receives a partial
            // list.
            names.clear();
            return names;
        }
        names.push_back(name);
    }
    return names;
}
