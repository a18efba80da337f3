// PAGESTACK: the identifiers (listed, a pool's, or found from name
// patterns), the entries of the series list, the stacking and observation
// identifier series, and the rows of the stacked and repeated series.
#include "workfile/restructure/page_stack.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

#include "core/lists/object_list.h"
#include "core/numbers/display_format.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_structure.h"
#include "workfile/restructure/structure_questions.h"

namespace {

// The display format of a plain undated page's observation numbers.
constexpr uint16_t kObservationNumberFormat = 0x2C;
// Given to the stacked identifier series when the identifiers are numbers; text identifiers go
// into an alpha series and need no number format.
constexpr uint16_t kIdentifierNumberFormat = 47;

// Links count as series here, so callers go through GetSeries() before reading values. Pools,
// groups and other types are turned away even when their name matches a word.
bool IsSeriesLike(nobject* object) {
    const int type = object->GetTypeCode();
    return type == kTypeSeries || type == kTypeAlpha || type == kTypeLink;
}

// The series-like objects of the page in list order.
std::vector<nobject*> PageSeries(workfile* page) {
    std::vector<nobject*> found;
    for (int i = 0; page->objects && i < page->objects->Count(); ++i) {
        object* member = page->objects->At(i);
        // The cast to nobject below is valid only for named objects, so this test has to come
        // first.
        if (!member->IsNamedObject()) continue;
        auto* named = static_cast<nobject*>(member);
        // A series whose name CheckObjectName refuses is left out too, so neither the identifier
        // patterns nor the list words can pick it up.
        if (IsSeriesLike(named) && CheckObjectName(named->GetNameChars(), false) == 0) found.push_back(named);
    }
    return found;
}

bool HasWildcard(const std::string& word) { return word.find_first_of("*?") != std::string::npos; }

// The identifiers from words with "?": the part of each matching series'
// name that stands where the "?" is, sorted by text and made distinct.
bool IdentifiersFromPatterns(workfile* page, const std::string& text, std::vector<std::string>* ids) {
    // The search below puts its own "*" where the "?" stands and takes the text matched there as
    // the identifier. A "*" already in the text would leave two places to choose from.
    if (text.find('*') != std::string::npos) {
        SetError(kErrorInvalidIdList);
        return false;
    }
    const std::vector<nobject*> candidates = PageSeries(page);
    for (const std::string& word : TextWords(text)) {
        const size_t mark = word.find('?');
        // A word without "?" adds no identifier once another word of the text has one.
        if (mark == std::string::npos) continue;
        std::string pattern = word;
        pattern[mark] = '*';
        int kinds = 0;
        for (nobject* candidate : candidates) {
            const std::string name = candidate->GetNameChars();
            if (!WildcardMatchNoCase(name.c_str(), pattern.c_str())) continue;
            // Bit 1 records a numeric match and bit 2 a text one, so 3 after the loop means the
            // word matched both kinds. The count starts again for each word: GDP? may match
            // numbers and NAME? texts.
            kinds |= static_cast<series*>(candidate)->IsTextValued() ? 2 : 1;
            vstring part;
            // GDP? has become GDP*, so a series GDPUK yields the part UK.
            if (!MatchNamePattern(name.c_str(), part, pattern.c_str(), "*")) continue;
            // Upper case makes the identifiers comparable with the list words and series names,
            // which are upper-cased as well.
            ids->push_back(UpperText(part.c_str()));
        }
        if (kinds == 3) {
            SetErrorWithChars(kErrorStackMixedMatches, word.c_str(), "");
            return false;
        }
    }
    // std::unique removes only neighbours, so the sort must come first. With GDP? and POP?, UK is
    // found twice and kept once. The order is that of text, so "10" stands before "9", and it
    // becomes the order of the stacked rows.
    std::sort(ids->begin(), ids->end());
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    return true;
}

// Whether the identifiers are texts: one holds a character other than a
// digit, or begins with "0" and is longer than one character.
bool IdentifiersAreText(const std::vector<std::string>& ids) {
    // One such identifier makes the whole set text, because a single series has to hold them all.
    // "1", "2" and "10" are numbers; "1.5" is text because of its point.
    for (const std::string& id : ids) {
        for (char c : id)
            if (!std::isdigit(static_cast<unsigned char>(c))) return true;
        // As a number "01" would become 1 and could no longer be told from "1"; a lone "0" loses
        // nothing and stays a number.
        if (id.size() > 1 && id[0] == '0') return true;
    }
    return false;
}

// The order of the series-list words: plain names, words with "?", other
// wildcard words, then "*"; written order within each class.
std::vector<std::string> OrderedWords(const std::vector<std::string>& words) {
    // ListEntries lets a word claim series that later words then pass over, so the most specific
    // words must come first. "* GDP? X" becomes "X GDP? *".
    std::vector<std::string> ordered;
    for (int pass = 0; pass < 4; ++pass)
        for (const std::string& word : words) {
            // The test for "?" comes before the general wildcard test, so "*?" falls in class 1
            // and not in class 2. The default list "*?  *" thus looks for families first and takes
            // the remaining series afterwards.
            const int kind = word == "*" ? 3 : word.find('?') != std::string::npos ? 1 : HasWildcard(word) ? 2 : 0;
            if (kind == pass) ordered.push_back(word);
        }
    return ordered;
}

// The entries of the series list over the page's series.
std::vector<std::string> ListEntries(workfile* page, const std::vector<std::string>& words,
                                     const std::vector<std::string>& ids) {
    const std::vector<nobject*> candidates = PageSeries(page);
    std::vector<std::string> names;
    for (nobject* candidate : candidates) names.push_back(UpperText(candidate->GetNameChars()));
    // Parallel to names: 1 means an earlier word has claimed the series or that it is to be passed
    // over. This keeps a member of a family from coming back as a plain entry of its own.
    std::vector<char> taken(names.size(), 0);
    std::unordered_map<std::string, size_t> idIndex;
    std::vector<size_t> idLengths;
    for (size_t i = 0; i < ids.size(); ++i) {
        // emplace keeps the first index if an identifier is listed twice. The distinct lengths are
        // collected so that the substring search below tries no length that no identifier has.
        idIndex.emplace(ids[i], i);
        if (std::find(idLengths.begin(), idLengths.end(), ids[i].size()) == idLengths.end())
            idLengths.push_back(ids[i].size());
    }
    std::unordered_map<std::string, size_t> nameIndex;
    // Filled from the back, so that the lowest index would win if two names were equal.
    for (size_t i = names.size(); i-- > 0;) nameIndex[names[i]] = i;
    auto take = [&](const std::string& name) {
        auto found = nameIndex.find(name);
        if (found != nameIndex.end()) taken[found->second] = 1;
    };
    std::vector<std::string> entries;
    // Several words may lead to the same entry; the first keeps its place and later ones are
    // dropped, so an entry is not stacked twice.
    auto addEntry = [&](const std::string& entry) {
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    };
    for (const std::string& word : OrderedWords(words)) {
        // Nothing is marked as taken here because "*" belongs to the last class. A second "*"
        // yields the same names, which addEntry drops.
        if (word == "*") {
            for (size_t i = 0; i < names.size(); ++i)
                if (!taken[i] && names[i] != "RESID") addEntry(names[i]);
        } else if (word.find('?') == std::string::npos && HasWildcard(word)) {
            for (size_t i = 0; i < names.size(); ++i)
                if (!taken[i] && names[i] != "RESID" && WildcardMatchNoCase(names[i].c_str(), word.c_str())) {
                    addEntry(names[i]);
                    taken[i] = 1;
                }
        } else if (word.find('?') == std::string::npos) {
            // A plain word that names no series of the page gives no entry, and RESID is passed
            // over even when it is written out.
            if (word == "RESID" || std::find(names.begin(), names.end(), word) == names.end()) continue;
            addEntry(word);
            take(word);
        } else {
            const size_t mark = word.find('?');
            const std::string prefix = word.substr(0, mark), suffix = word.substr(mark + 1);
            const bool star = word.find('*') != std::string::npos;
            // Without a "*" the word is itself the family, so it is added before any member is
            // known. If no series matches, StackPage finds no member and names the entry in its
            // notice.
            if (!star) addEntry(word);
            for (size_t i = 0; i < names.size(); ++i) {
                if (taken[i]) continue;
                if (names[i] == "RESID") {
                    taken[i] = 1;
                    continue;
                }
                // Only identifiers that occur in the name can match: the
                // candidates come from the name's substrings, not from a
                // scan of every identifier.
                size_t first = ids.size();
                // With identifiers UK and US the one length is 2, and GDPUK gives GD, DP, PU and
                // UK, of which UK is an identifier. The full pattern is still checked, since the
                // substring may stand elsewhere in the name than the "?" asks.
                for (size_t start = 0; start < names[i].size(); ++start)
                    for (size_t length : idLengths) {
                        if (start + length > names[i].size()) continue;
                        auto found = idIndex.find(names[i].substr(start, length));
                        // The lowest index wins when several identifiers fit, which gives the same
                        // result as trying the identifiers in their listed order and stopping at
                        // the first match.
                        if (found == idIndex.end() || found->second >= first) continue;
                        const std::string pattern = prefix + ids[found->second] + suffix;
                        if (WildcardMatchNoCase(names[i].c_str(), pattern.c_str())) first = found->second;
                    }
                if (first < ids.size()) {
                    const std::string& id = ids[first];
                    const std::string pattern = prefix + id + suffix;
                    // The "*" stands for the family name. For "*?" and GDPUK the pattern is *UK,
                    // the part is GDP and the entry becomes GDP?.
                    if (star) {
                        vstring part;
                        if (!MatchNamePattern(names[i].c_str(), part, pattern.c_str(), "*")) continue;
                        std::string entry = word;
                        entry.replace(entry.find('*'), 1, part.c_str());
                        addEntry(entry);
                        // All members of the new family are claimed at once. Otherwise GDPUS could
                        // be read later through another identifier that also fits it and start a
                        // second family.
                        for (const std::string& other : ids) {
                            std::string member = entry;
                            member.replace(member.find('?'), 1, other);
                            take(member);
                        }
                    }
                    // Also claims a member of a family written without "*", so that a following
                    // "*" does not add GDPUK beside GDP?.
                    taken[i] = 1;
                }
            }
        }
    }
    return entries;
}

}  // namespace

// Works in two halves. The first settles the identifiers, the entries and whether a panel results,
// without touching the workfile; the second makes the page, writes the identifier series, fills
// one series or link for each entry and, for a panel, hands the page to ApplyIdentifiers.
int StackPage(StackSpec& spec) {
    if (ErrorPending()) return 0;
    workbook* book = GetCurrentWorkbook();
    if (TrimmedText(spec.identifiers).empty() && TrimmedText(spec.seriesList).empty()) {
        SetError(kErrorIncompleteSpecificationPeriod);
        return 0;
    }
    if (!book || !book->ActivePage()) {
        SetError(kErrorNoWorkfile);
        return 0;
    }
    workfile* source = book->ActivePage();
    std::string idText = TrimmedText(UpperText(spec.identifiers));
    const std::vector<std::string> listWords = TextWords(UpperText(spec.seriesList));
    // The identifiers may be left empty, as the list can supply them, but the list itself may not.
    if (listWords.empty()) {
        SetError(kErrorIncompleteSpecificationPeriod);
        return 0;
    }

    // The identifiers.
    // The look-up may find an object of another type by the name (a series
    // x named as the identifier text): only a pool lends its identifiers.
    nobject* pool = source->FindObject(idText.c_str(), kTypePool, false);
    if (pool && pool->GetTypeCode() == kTypePool) {
        const PagePoolAccess& access = GetPagePoolAccess();
        std::string text;
        // The pool code is reached through a table of functions whose entry may be null. That case
        // and a failed call both end here, before any page has been made.
        if (!access.PoolIdentifiers || !access.PoolIdentifiers(pool, &text)) {
            SetErrorWithChars(kErrorNotAvailableYet, "PAGESTACK", "(pool identifiers)");
            return 0;
        }
        idText = UpperText(text);
    } else if (idText.empty() && listWords[0].find('?') != std::string::npos &&
               listWords[0].find('*') == std::string::npos) {
        // With no identifiers given, a first list word such as GDP? serves twice: its matches
        // supply the identifiers, and it remains in the list as the family to stack. A word that
        // also holds "*" cannot do this, because the pattern search refuses "*".
        idText = listWords[0];
    }
    std::vector<std::string> ids;
    if (idText.find('?') != std::string::npos) {
        if (!IdentifiersFromPatterns(source, idText, &ids)) return 0;
    } else {
        if (idText == "*" && std::find(listWords.begin(), listWords.end(), "*") != listWords.end()) {
            SetErrorWithChars(kErrorInternal, "", "the id list and copy list can not both be automatically specified");
            return 0;
        }
        ids = TextWords(idText);
    }
    if (ids.size() < 2) {
        SetError(kErrorTwoIdsRequired);
        return 0;
    }
    // Decides whether the stacked identifier becomes an alpha or a numeric series.
    const bool textIds = IdentifiersAreText(ids);

    // The source's own identifier series always come along, in front.
    std::string sourceDate;
    std::vector<std::string> sourceCross;
    const bool sourceHasIds = PageIdentifierNames(source, &sourceDate, &sourceCross);
    std::vector<std::string> sourceIds = sourceCross;
    if (!sourceDate.empty()) sourceIds.push_back(sourceDate);
    // As plain words at the front, the source's identifiers are taken before any pattern is tried,
    // so they cannot be mistaken for members of a family. They are also copied before the links
    // that match on them are made.
    std::vector<std::string> words = sourceIds;
    words.insert(words.end(), listWords.begin(), listWords.end());
    const std::vector<std::string> entries = ListEntries(source, words, ids);
    // Later steps replace one "?" in an entry by the identifier, so a second one would remain in
    // the name looked up.
    for (const std::string& entry : entries)
        if (std::count(entry.begin(), entry.end(), '?') > 1) {
            SetErrorWithChars(kErrorInvalidNamePattern, entry.c_str(), "");
            return 0;
        }

    const int S = source->obsCount;
    const int n = static_cast<int>(ids.size());
    const bool dated = !IsPlainUndatedPage(source) && source->HasDates();
    // A source without identifiers gives a panel if it is dated; one with identifiers only if its
    // sole identifier is a date. Interleaving rules out a panel in both cases.
    bool panel;
    if (!sourceHasIds) panel = dated && !spec.interleave;
    else panel = !spec.interleave && sourceIds.size() == 1 && sourceCross.empty() && !sourceDate.empty();
    int counter = 1;
    const std::string stackName = source->MakeFreeName("ID", &counter).c_str();
    char obsIdName[16];
    // The number is one above what the counter holds after the call to MakeFreeName: 1 gives ID02.
    std::snprintf(obsIdName, sizeof obsIdName, "ID%02d", counter + 1);
    const bool plainSource = IsPlainUndatedPage(source);
    std::vector<double> sourceObsIds;
    // A plain undated source is numbered from 1, so three observations give 1, 2 and 3; any other
    // source without identifiers gives its observation dates.
    if (!sourceHasIds)
        for (int k = 0; k < S; ++k) sourceObsIds.push_back(plainSource ? k + 1.0 : source->GetObservationDate(k, false));

    if (!spec.destination.book && !spec.destination.newWorkfile) spec.destination.book = book;
    const std::string defaultName = std::string(source->GetNameChars()) + "_STK";
    // All checks on identifiers and entries stand above this call, since a failure below it no
    // longer leaves the workfile as it was. Four observations and three identifiers make 12 rows.
    workfile* page = spec.destination.MakePage(S * n, defaultName.c_str());
    if (!page) return 0;
    const bool existingWorkfile = !spec.destination.newWorkfile;
    // With S = 3 and n = 2, identifier 1 at observation 2 goes to row 5 when stacked (1 * 3 + 2)
    // and also to 5 when interleaved (2 * 2 + 1), while identifier 1 at observation 0 goes to 3
    // and 1. Every write below goes through this function, so that all series agree on the layout.
    auto row = [&](int i, int k) { return spec.interleave ? k * n + i : i * S + k; };

    // The identifier series of the new page.
    if (textIds) {
        // The alpha series is made wide enough for the longest identifier: UK and JAP give 3.
        size_t width = 1;
        for (const std::string& id : ids) width = std::max(width, id.size());
        seriesAlpha* stacked = MakeAlphaSeries(page, stackName, static_cast<int>(width));
        if (!stacked) return 0;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < S; ++k) stacked->SetText(row(i, k), ids[static_cast<size_t>(i)].c_str(), 1);
    } else {
        series* stacked = MakeNumericSeries(page, stackName);
        if (!stacked) return 0;
        stacked->cellFormat.part0.word = kIdentifierNumberFormat;
        for (int i = 0; i < n; ++i) {
            // IdentifiersAreText has found digits only, so strtod reads the whole text.
            const double value = std::strtod(ids[static_cast<size_t>(i)].c_str(), nullptr);
            for (int k = 0; k < S; ++k) stacked->SetValue(row(i, k), value);
        }
    }
    // A source with identifiers brings its own date series along as an entry of the list; any
    // other source needs the observation identifier made here.
    std::string dateIdName = sourceDate;
    if (!sourceHasIds) {
        series* obsIds = MakeNumericSeries(page, obsIdName);
        if (!obsIds) return 0;
        if (plainSource) obsIds->cellFormat.part0.word = kObservationNumberFormat;
        else obsIds->cellFormat.part0.InitDateDefault();
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < S; ++k) obsIds->SetValue(row(i, k), sourceObsIds[static_cast<size_t>(k)]);
        dateIdName = obsIdName;
    }

    // Series and links are made below while the new page is the current one; the source is
    // therefore always addressed through its own pointer.
    CurrentPageScope current(page);
    std::string missing;
    for (const std::string& entry : entries) {
        if (ErrorPending()) break;
        const size_t mark = entry.find('?');
        if (mark == std::string::npos) {
            nobject* from = source->FindObject(entry.c_str(), 0, false);
            if (!from || !IsSeriesLike(from)) {
                // A missing source is no error: the name is noted for the notice at the end and
                // the other entries go on.
                missing += " " + entry;
                continue;
            }
            const bool isSourceId = std::find(sourceIds.begin(), sourceIds.end(), entry) != sourceIds.end();
            // On a panel in an existing workfile a repeated series becomes a link matched on the
            // date instead of a copy. The source's own identifier is still copied, because the
            // links need its values on the new page to match on.
            if (existingWorkfile && panel && sourceIds.size() <= 1 && !isSourceId) {
                auto* link = new seriesLink();
                link->method = kLinkByMatchMerge;
                link->sourcePageName = source->GetNameChars();
                link->sourceSeriesName = entry.c_str();
                // Both sides match on the same name: the source's single date identifier, or @DATE
                // when it has none.
                const std::string matchIds = sourceIds.empty() ? std::string("@DATE") : sourceIds[0];
                link->sourceIdentifiers = command(matchIds.c_str());
                link->destinationIdentifiers = command(matchIds.c_str());
                link->contraction = 0;
                link->valueType = static_cast<series*>(from)->IsTextValued() ? kLinkValueAlpha : kLinkValueNumeric;
                link->SetDestinationPage(page);
                // The link is deleted here only when Rename or a pending error stops it; otherwise
                // it stays with the page.
                if (link->Rename(entry.c_str(), 1, 1) != 1 || ErrorPending()) {
                    delete link;
                    break;
                }
                continue;
            }
            series* values = static_cast<series*>(from)->GetSeries();
            if (!values) continue;
            const bool alpha = values->IsTextValued();
            series* into = alpha ? static_cast<series*>(MakeAlphaSeries(page, entry, 1)) : MakeNumericSeries(page, entry);
            if (!into) break;
            TakeSeriesAttributes(into, *values, page, source);
            // Each source value is read once and written to n rows, one for each identifier.
            for (int k = 0; k < S; ++k) {
                const std::string text = alpha ? std::string(values->GetText(k).c_str()) : std::string();
                const double x = alpha ? 0 : values->Value(k);
                for (int i = 0; i < n; ++i) {
                    if (alpha) into->SetText(row(i, k), text.c_str(), 1);
                    else into->SetValue(row(i, k), x);
                }
            }
            continue;
        }
        // A family: the member of each identifier.
        std::vector<series*> members(static_cast<size_t>(n), nullptr);
        int alphaCount = 0, found = 0;
        for (int i = 0; i < n; ++i) {
            std::string name = entry;
            name.replace(mark, 1, ids[static_cast<size_t>(i)]);
            nobject* member = source->FindObject(name.c_str(), 0, false);
            if (!member || !IsSeriesLike(member)) continue;
            series* values = static_cast<series*>(member)->GetSeries();
            if (!values) continue;
            members[static_cast<size_t>(i)] = values;
            ++found;
            alphaCount += values->IsTextValued() ? 1 : 0;
        }
        // One stacked series holds either texts or numbers. Three members of which one is text
        // stop the stacking; three text members give an alpha series.
        if (alphaCount > 0 && alphaCount < found) {
            SetErrorWithChars(kErrorStackMixedFamily, entry.c_str(), "");
            break;
        }
        if (found == 0) {
            missing += " " + entry;
            continue;
        }
        std::string name = entry;
        // GDP? with an empty replacement becomes GDP, while a bare "?" becomes an empty name and
        // gets a free one based on VAR.
        name.replace(mark, 1, UpperText(spec.replacement));
        std::string target;
        if (name.empty()) target = page->MakeFreeName("VAR", nullptr).c_str();
        else if (name.size() <= 24 && (IsReservedName(name.c_str()) || page->FindObject(name.c_str(), 0, false)))
            target = page->MakeFreeName(name.c_str(), nullptr).c_str();
        else target = FreeValidName(page, name);
        const bool alpha = alphaCount > 0;
        series* into = alpha ? static_cast<series*>(MakeAlphaSeries(page, target, 1)) : MakeNumericSeries(page, target);
        if (!into) break;
        // The display attributes come from the first member found, in the order of the
        // identifiers.
        for (series* member : members)
            if (member) {
                TakeSeriesAttributes(into, *member, page, source);
                break;
            }
        for (int i = 0; i < n; ++i) {
            series* member = members[static_cast<size_t>(i)];
            // The rows of a missing member are not written, so they keep what the new series holds
            // from the start.
            if (!member) continue;
            for (int k = 0; k < S; ++k) {
                if (alpha) {
                    const std::string text = member->GetText(k).c_str();
                    into->SetText(row(i, k), text.c_str(), 1);
                } else {
                    into->SetValue(row(i, k), member->Value(k));
                }
            }
        }
    }
    if (!ErrorPending() && !missing.empty()) ShowNotice("No source series were found for" + missing);
    if (ErrorPending()) return 0;
    page->changed = 1;
    // The stacked identifier becomes the cross-section and the observation identifier the date.
    // Without a panel the page keeps both as ordinary series and gets no identifier structure
    // here.
    if (panel) return ApplyIdentifiers(page, stackName, dateIdName, kFrequencyNone, true);
    return 1;
}
