// The pool's own data: its identifiers and groups, the identifier
// procedures DEFINE, ADD and DROP, copies, and the conversion of pools read
// from old files.
#include "estimation/pool/pool.h"

#include "estimation/panel/panel_transform_spec.h"

#include <cctype>
#include <memory>
#include <utility>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"

namespace {

// Keeps a pool's cross-section identifiers and groups as blank-separated text, split into words
// whenever they are needed and joined again after a change. Edits come from the procedures or from
// the text of the identifier screen; since an open screen holds its own version, procedures that
// build on the current identifiers first commit it and then let it go. Copies take the texts and
// estimation results but leave the groups behind. Pools in the old form have their specification,
// options and codes rewritten once, with the former codes kept in the legacy fields.
std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

}  // namespace

// Any run of white space separates words, line breaks included, which the screen text relies on.
// The cast keeps isspace defined for characters above 127.
std::vector<std::string> PoolWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        // Trailing blanks leave end equal to i, so no empty word is added: " A  B " gives just A
        // and B.
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

Pool::Pool() { ResetPoolPart(); }

Pool::Pool(const std::string& identifiers) {
    ResetPoolPart();
    identifierText = UpperAscii(identifiers);
    estimationIdentifierText = identifierText;
}

Pool::~Pool() {
    // The window owns the screen, which may outlive the pool, so it must let go of the pool first.
    ForgetOpenScreen();
    ReleaseHandler();
}

void Pool::ResetPoolPart() {
    identifierText.clear();
    estimationIdentifierText.clear();
    seriesListText.clear();
    legacySpecification.clear();
    sampleCount = balanced = weightingType = effectsCase = 0;
    legacyWeightingFlags = legacyEffectsCode = 0;
    legacyMethod = 10;
    for (std::string& option : legacyOptions) option.clear();
    groups.clear();
    // Above kLegacyFormatLimit (5000), so a new pool does not count as one in the old form.
    optionFormatStamp = 6000;
}

std::vector<std::string> Pool::IdentifierList() const { return PoolWords(identifierText); }
std::vector<std::string> Pool::EstimationIdentifierList() const { return PoolWords(estimationIdentifierText); }
// Splits the text anew at each call and counts repeated identifiers each time: "US UK US" gives 3.
int Pool::CrossSectionCount() const { return static_cast<int>(IdentifierList().size()); }

// Stores the text as given, without changing case. Callers that want the open screen's edits must
// commit them before building the text. The estimation identifiers stay as they are, since they
// belong to the last estimation.
void Pool::SetIdentifiers(const std::string& text) {
    identifierText = text;
    // A screen of the old identifiers would write them back.
    ForgetOpenScreen();
    MarkModified();
}

int Pool::FindGroup(const std::string& name) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == name) return static_cast<int>(i);
    return -1;
}

int Pool::IsInGroup(int index, const std::string& identifier) const {
    // Takes the -1 of FindGroup as well: an unknown group simply has no members.
    if (index < 0 || index >= static_cast<int>(groups.size())) return 0;
    // Members are kept in capitals; identifiers that DEFINE or ADD took in
    // lower case are the same cross-sections.
    const std::string wanted = UpperAscii(identifier);
    for (const std::string& member : PoolWords(groups[static_cast<size_t>(index)].members))
        if (UpperAscii(member) == wanted) return 1;
    return 0;
}

// Does not mark the pool modified; the callers do that. When one text defines a name twice, the
// later members win.
void Pool::SetGroup(const std::string& name, const std::string& members) {
    const int found = FindGroup(name);
    if (found >= 0) groups[static_cast<size_t>(found)].members = members;
    else groups.push_back(PoolGroupDef{name, members});
}

void Pool::AddGroupFromText(const std::string& text) {
    if (ErrorPending()) return;
    // Group names and members are matched in capitals (@INGRP reads its
    // name upper-cased, the identifiers are kept so), however they are typed.
    const std::string trimmed = TrimmedBlanks(UpperAscii(text), kWhiteSpace);
    // The name ends at the first white space: "west ca or" gives the name WEST and the members "CA
    // OR".
    size_t end = 0;
    while (end < trimmed.size() && !std::isspace(static_cast<unsigned char>(trimmed[end]))) ++end;
    const std::string name = trimmed.substr(0, end);
    if (name.empty()) return;
    SetGroup(name, TrimmedBlanks(trimmed.substr(end), kWhiteSpace));
    MarkModified();
}

// Blank text changes nothing. Otherwise the whole identifier text is replaced and the open screen
// is let go without reading its edits; the groups stay.
void Pool::DefineIdentifiers(const std::string& text) {
    if (ErrorPending()) return;
    if (!TrimmedBlanks(text, kWhiteSpace).empty()) SetIdentifiers(TrimmedBlanks(text, kWhiteSpace));
}

void Pool::AddIdentifiers(const std::string& text) {
    if (ErrorPending()) return;
    // Must come before identifierText is read below, or edits still in the screen would be lost
    // when it is let go.
    CommitOpenScreen();
    ForgetOpenScreen();
    const std::vector<std::string> words = PoolWords(text);
    size_t i = 0;
    std::vector<std::string> added;
    // For "FR IT @GROUP EU FR IT" on a pool of "US", this takes FR and IT, making the identifiers
    // "US FR IT"; the loop further down then sets group EU to "FR IT".
    for (; i < words.size() && words[i] != "@GROUP"; ++i) added.push_back(words[i]);
    std::string identifiers = TrimmedBlanks(identifierText, kWhiteSpace);
    for (const std::string& word : added) {
        if (!identifiers.empty()) identifiers += ' ';
        identifiers += word;
    }
    while (i < words.size()) {
        // words[i] is "@GROUP": a name, then members up to the next one.
        ++i;
        // A closing "@GROUP" without a name ends the reading.
        if (i >= words.size()) break;
        const std::string name = words[i++];
        std::vector<std::string> members;
        for (; i < words.size() && words[i] != "@GROUP"; ++i) members.push_back(words[i]);
        // A name without members is passed over, so an existing group of that name keeps its
        // members.
        if (!members.empty()) SetGroup(name, JoinWords(members));
    }
    // Called even when only groups were given, because it also marks the pool modified.
    SetIdentifiers(identifiers);
}

void Pool::DropIdentifiers(const std::string& text) {
    if (ErrorPending()) return;
    CommitOpenScreen();
    ForgetOpenScreen();
    std::vector<std::string> kept = IdentifierList();
    // An identifier is named in any case (the pool's own are upper case).
    for (const std::string& dropped : PoolWords(UpperAscii(text))) {
        // Each dropped word filters the list once and removes all its matches: "US UK FR" without
        // "uk" leaves "US FR". The groups are not touched.
        std::vector<std::string> rest;
        for (std::string& word : kept)
            if (UpperAscii(word) != dropped) rest.push_back(std::move(word));
        kept = std::move(rest);
    }
    SetIdentifiers(JoinWords(kept));
}

// The target is returned even after an error, so callers must check for a pending one, as Copy
// does. The pool fields are written only once the equation part has been copied.
Pool* Pool::CopyInto(Pool& target) const {
    if (ErrorPending()) return &target;
    Equation::CopyInto(target);
    if (ErrorPending()) return &target;
    target.identifierText = identifierText;
    target.estimationIdentifierText = estimationIdentifierText;
    target.seriesListText = seriesListText;
    target.sampleCount = sampleCount;
    target.balanced = balanced;
    target.weightingType = weightingType;
    target.effectsCase = effectsCase;
    target.effectsCrossSections = effectsCrossSections;
    target.effectsPeriods = effectsPeriods;
    for (int i = 0; i < 3; ++i) target.randomComponents[i] = randomComponents[i];
    // Copies the pointer only; the weights are shared, which works because they are const.
    target.keptWeights = keptWeights;
    target.legacyMethod = legacyMethod;
    target.legacySpecification = legacySpecification;
    target.legacyWeightingFlags = legacyWeightingFlags;
    target.legacyEffectsCode = legacyEffectsCode;
    for (int i = 0; i < kLegacyOptionCount; ++i) target.legacyOptions[i] = legacyOptions[i];
    // Groups that the target held before are lost too.
    target.groups.clear();
    return &target;
}

Pool* Pool::DuplicatePool(Pool* target) {
    // A pool created here belongs to the caller. Unlike CopyInto, this leaves the target's groups
    // and legacy fields as they are.
    Pool* result = target ? target : new Pool;
    Equation::Duplicate(result);
    result->identifierText = identifierText;
    result->estimationIdentifierText = estimationIdentifierText;
    result->seriesListText = seriesListText;
    result->sampleCount = sampleCount;
    result->balanced = balanced;
    result->weightingType = weightingType;
    result->effectsCase = effectsCase;
    result->effectsCrossSections = effectsCrossSections;
    result->effectsPeriods = effectsPeriods;
    for (int i = 0; i < 3; ++i) result->randomComponents[i] = randomComponents[i];
    result->keptWeights = keptWeights;
    return result;
}

nobject* Pool::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    // The constructor upper-cases the identifiers, but CopyInto then overwrites them with the text
    // exactly as this pool holds it. Until release the unique_ptr frees the copy on every early
    // return.
    auto copy = std::make_unique<Pool>(identifierText);
    CopyInto(*copy);
    if (ErrorPending()) return nullptr;
    // Without a name the copy is not stored and goes to the caller unnamed.
    if (nameCommand.IsEmpty()) return copy.release();
    vstring name(nameCommand);
    name.MakeUpperAll();
    copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    if (ErrorPending()) return nullptr;
    return copy.release();
}

void Pool::ConvertLegacy() {
    if (ErrorPending()) return;
    std::string spec = specification;
    std::string iterationLimit, convergence;
    bool backcast = false, heteroskedastic = false;
    // M= and C= options are kept whole, so that "M=100" can be written back unchanged; B and H
    // count only as bare words.
    for (const std::string& option : options.items) {
        const size_t equals = option.find('=');
        if (equals != std::string::npos) {
            const std::string key = TrimmedBlanks(option.substr(0, equals), kWhiteSpace);
            if (key == "M") iterationLimit = option;
            else if (key == "C") convergence = option;
        } else if (option == "B") {
            backcast = true;
        } else if (option == "H") {
            heteroskedastic = true;
        }
    }
    const int storedWeighting = weightingType;
    const int storedEffects = effectsCase;
    // The stored weighting is a set of bits, and bit 1 wins over bit 2. A stored 18 (16 + 2) gives
    // weighting 2 with simultaneous iteration; 19 gives 1 with it.
    const int newWeighting = (storedWeighting & 1) ? 1 : (storedWeighting & 2) ? 2 : 0;
    const bool simultaneous = (storedWeighting & 16) != 0;
    // The blank belongs to the match, so a word such as "@CXREG" does not split the specification.
    const size_t at = spec.find("@ ");
    const std::string crossSectionPart = at == std::string::npos ? std::string() : TrimmedBlanks(spec.substr(at + 2), kWhiteSpace);
    int newEffects = storedEffects;
    if (storedEffects >= 1 && storedEffects <= 3) {
        // Codes 1, 2 and 3 become 0, 1 and 2; any other code keeps its value and leaves the
        // specification alone.
        newEffects = storedEffects - 1;
        // The old form kept the constant implicit: C becomes the second
        // word, after the dependent variable.
        std::vector<std::string> words = PoolWords(at == std::string::npos ? spec : spec.substr(0, at));
        std::vector<std::string> rebuilt;
        // A C further along is dropped so that the constant appears once: with "Y X C @ Z" the
        // words become Y C X and the specification "Y C X @ Z".
        for (size_t i = 0; i < words.size(); ++i) {
            if (i > 0 && words[i] == "C") continue;
            rebuilt.push_back(words[i]);
            if (i == 0) rebuilt.push_back("C");
        }
        if (rebuilt.empty()) rebuilt.push_back("C");
        spec = JoinWords(rebuilt);
        if (!crossSectionPart.empty()) spec += " @ " + crossSectionPart;
    }
    // Options M=100 and H with stored weighting 18 and effects 2 give ITER=SIM, M=100,
    // COV=STACKEDWHITE and CX=F, in that order.
    std::vector<std::string> written;
    if (simultaneous) written.push_back("ITER=SIM");
    if (!iterationLimit.empty()) written.push_back(iterationLimit);
    if (!convergence.empty()) written.push_back(convergence);
    if (backcast) written.push_back("B");
    if (heteroskedastic) written.push_back("COV=STACKEDWHITE");
    if (newEffects == 1) written.push_back("CX=F");
    else if (newEffects == 2) written.push_back("CX=R");
    for (size_t i = 0; i < written.size() && i < static_cast<size_t>(kEquationOptionCount); ++i)
        options.items[i] = written[i];
    // The method and specification must be kept here, before the assignments below replace them.
    legacyMethod = coarseMethod;
    legacySpecification = specification;
    legacyEffectsCode = storedEffects;
    legacyWeightingFlags = storedWeighting;
    for (int i = 0; i < kLegacyOptionCount; ++i) legacyOptions[i] = options.items[i];
    specification = spec;
    effectsCase = newEffects;
    weightingType = newWeighting;
    coarseMethod = kMethodLS;
}

int Pool::CanMakeModel() const {
    if (estimated) return 1;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "Pool equation", "");
    return 0;
}

// The heading must stay a single line, because CommitDefinitionScreen drops exactly one. The blank
// line before each group is only for the eye and vanishes when the text is split into words.
std::string Pool::DefinitionScreenText() const {
    std::string text = "Cross Section Identifiers:  (Enter identifiers below this line)\n";
    for (const std::string& identifier : IdentifierList()) text += identifier + "\n";
    for (const PoolGroupDef& group : groups) {
        text += "\n@GROUP " + group.name + "\n";
        for (const std::string& member : PoolWords(group.members)) text += member + "\n";
    }
    return text;
}

void Pool::CommitDefinitionScreen(const std::string& text) {
    if (ErrorPending()) return;
    // The first line is the screen's heading.
    const size_t firstEnd = text.find('\n');
    // Text without a line break is all heading, so the body is empty and committing it clears both
    // identifiers and groups.
    const std::string body = UpperAscii(firstEnd == std::string::npos ? std::string() : text.substr(firstEnd + 1));
    const std::vector<std::string> words = PoolWords(body);
    size_t i = 0;
    std::vector<std::string> identifiers;
    for (; i < words.size() && words[i] != "@GROUP"; ++i) identifiers.push_back(words[i]);
    // Assigned directly, since SetIdentifiers would let go of the very screen whose text is being
    // committed.
    identifierText = JoinWords(identifiers);
    // The screen text is the full definition: a group no longer listed in it, or listed without
    // members, is gone afterwards.
    groups.clear();
    while (i < words.size()) {
        ++i;
        if (i >= words.size()) break;
        const std::string name = words[i++];
        std::vector<std::string> members;
        for (; i < words.size() && words[i] != "@GROUP"; ++i) members.push_back(words[i]);
        if (!members.empty()) SetGroup(name, JoinWords(members));
    }
    MarkModified();
}
