// Program variables: scopes, kinds of names, arguments and substitution.
#include "command/program/program_variables.h"

#include <string>
#include <cstring>

#include "command/parser/scanner.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_length.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// One switch for all ProgramVariables objects. When it is on, double quotes no longer shield marks
// and braces, the percent pass inserts string values without quotes and drops leftover % names,
// brace groups are resolved in repeated rounds, and the memos are bypassed.
bool compatibility = false;

// The marks % and ! end a name too, so %A%B is read as two names.
bool IsNameDelimiter(char c) { return c == 0 || std::strchr(" \t\n!%()*+,-/:<=>^", c) != nullptr; }

// Substitution builds its result in a growing buffer and hands it to the
// text once, so that a line of any length costs time in proportion to it;
// a result past the length limit leaves the text as it was (error set).
bool StoreSubstituted(vstring& text, const std::string& out) {
    if (!CheckTextLength(out.size())) return false;
    text.AssignFromBytes(out.data(), static_cast<int>(out.size()));
    return true;
}

void AppendText(std::string& out, const vstring& value) { out.append(value.c_str(), static_cast<size_t>(value.Length())); }

}  // namespace

vstring ControlValueText(double x) {
    // The missing value has to be caught before formatting, so that it reads as NA in the program
    // text.
    if (IsMissing(x)) return vstring("NA");
    vstring text(FormatValue(x, "g.15"));
    text.Trim();
    return text;
}

void SetSubstitutionCompatibility(bool on) { compatibility = on; }
bool SubstitutionCompatibility() { return compatibility; }

// The limit of 24 characters includes the mark. With kind 0 only the length is checked; otherwise
// the first character must be that mark and the rest must pass as an object name. Unless quiet is
// set, a failure also sets the error.
bool IsValidVariableName(const char* name, char kind, bool quiet) {
    bool valid = std::strlen(name) <= 24;
    if (valid && kind != 0) {
        valid = name[0] == kind;
        if (valid) {
            // The X stands in for the mark, which an object name check would not expect. %0 is
            // checked as X0, so the digit after the mark is not the first character that
            // CheckObjectName sees.
            vstring probe("X");
            probe.AppendChars(name + 1);
            probe.MakeUpperAll();
            valid = CheckObjectName(probe.c_str(), false) == 0;
        }
    }
    if (!valid && !quiet) {
        vstring subject(name);
        subject.Trim();
        SetErrorWithChars(kErrorIllegalName, subject.IsEmpty() ? "An empty string" : subject.c_str(), "");
    }
    return valid;
}

int ObjectTypeToDeclaredType(const object* target) {
    if (!target) return kDeclarationNone;
    switch (const_cast<object*>(target)->GetTypeCode()) {
        case kTypeSample: return kDeclarationSample;
        case kTypeEquation: return kDeclarationEquation;
        case kTypeGraph: return kDeclarationGraph;
        case kTypeTable: return kDeclarationTable;
        case kTypeText: return kDeclarationText;
        case kTypeProgram: return kDeclarationProgram;
        case kTypeModel: return kDeclarationModel;
        case kTypeSystem: return kDeclarationSystem;
        case kTypeVar: return kDeclarationVar;
        case kTypeString: return kDeclarationString;
        case kTypePool: return kDeclarationPool;
        case kTypeSspace: return kDeclarationSspace;
        case kTypeLogl: return kDeclarationLogl;
        case kTypeAlpha: return kDeclarationAlpha;
        case kTypeFactor: return kDeclarationFactor;
        case kTypeSpool: return kDeclarationSpool;
        case kTypeScalar: return kDeclarationScalar;
        case kTypeGroup: return kDeclarationGroup;
        case kTypeSym: return kDeclarationSym;
        case kTypeMatrix: return kDeclarationMatrix;
        case kTypeVector: {
            auto* vector = dynamic_cast<const Vector*>(target);
            // Only a vector known to be a row is declared as one; if the cast fails, the plain
            // vector type is returned.
            return vector && !vector->IsColumnVector() ? kDeclarationRowVector : kDeclarationVector;
        }
        case kTypeCoef: return kDeclarationCoef;
        case kTypeSeries: return kDeclarationSeries;
        // A link is declared as a series, so callers cannot tell the two apart by this result.
        case kTypeLink: return kDeclarationSeries;
        default: return kDeclarationNone;
    }
}

ProgramVariables::ProgramVariables(int slots) : table_(slots) {}

// The frame keeps the pointers as given, so both tables must stay alive until PopFrame. Either may
// be null: without a routine table, lookup and creation fall back to the program's own table.
void ProgramVariables::PushFrame(ProgramVariableTable* parameters, ProgramVariableTable* routine) {
    frames_.push_back(Frame{parameters, routine});
}

void ProgramVariables::PopFrame() {
    if (!frames_.empty()) frames_.pop_back();
}

// Looks in the parameters of the top frame, then in its routine table. When there is a routine
// table the search ends there, which hides the program's own variables from the routine. Frames
// below the top are not searched.
ProgramVariable* ProgramVariables::FindVariable(const char* name) const {
    vstring key(NormaliseVariableName(name));
    if (!frames_.empty()) {
        const Frame& top = frames_.back();
        if (top.parameters)
            if (ProgramVariable* found = top.parameters->Find(key.c_str())) return found;
        if (top.routine) return top.routine->Find(key.c_str());
    }
    return table_.Find(key.c_str());
}

// New records go to the routine table or the program's own table, never to the parameters table,
// even though lookup tries the parameters first.
ProgramVariableTable* ProgramVariables::PlacementTable() {
    if (!frames_.empty() && frames_.back().routine) return frames_.back().routine;
    return &table_;
}

// Lists the tables in the order FindVariable searches them, one or two of them, so that
// substitution and lookup agree on which variable a name means. The caller's array must have room
// for two.
int ProgramVariables::TablesInOrder(ProgramVariableTable* tables[2]) const {
    int count = 0;
    if (!frames_.empty() && frames_.back().parameters) tables[count++] = frames_.back().parameters;
    if (!frames_.empty() && frames_.back().routine) tables[count++] = frames_.back().routine;
    else tables[count++] = const_cast<ProgramVariableTable*>(&table_);
    return count;
}

// A name that is already visible keeps its record, and its kind changes only if it was undecided
// and a kind is given. A new name with kind 0 is classified by its spelling. The result is null
// when an error is pending on entry or classification raises one.
ProgramVariable* ProgramVariables::DeclareVariable(const char* name, int kind) {
    if (ErrorPending()) return nullptr;
    ProgramVariable* record = FindVariable(name);
    if (record) {
        if (record->kind == kKindUndecidedName && kind != 0) record->kind = kind;
        return record;
    }
    if (kind == 0) {
        // The name is classified on a temporary record, so a name that raises an error leaves
        // nothing behind in the table. The declared type found on the way is copied over
        // afterwards, because Create is given only the kind.
        ProgramVariable probe;
        probe.name.Assign(NormaliseVariableName(name));
        kind = ClassifyVariableName(probe);
        if (ErrorPending()) return nullptr;
        record = PlacementTable()->Create(name, kind);
        if (record) record->declaredType = probe.declaredType;
        return record;
    }
    return PlacementTable()->Create(name, kind);
}

ProgramVariable* ProgramVariables::SetStringVariable(const char* name, const vstring& value) {
    ProgramVariable* record = FindVariable(name);
    if (!record) record = PlacementTable()->Create(name, kKindStringVariable);
    // A record that has no text value is returned unassigned, so a non-null result does not prove
    // that the value was stored.
    if (!record || !record->TextValue()) return record;
    record->TextValue()->Assign(value);
    return record;
}

ProgramVariable* ProgramVariables::SetControlVariable(const char* name, double value) {
    ProgramVariable* record = FindVariable(name);
    if (!record) record = PlacementTable()->Create(name, kKindControlVariable);
    if (!record || !record->ScalarValue()) return record;
    record->ScalarValue()->SetValue(value);
    // Substitution reads the number only when this flag is set; without it the variable would
    // count as unresolved although it has a scalar.
    record->flags |= ProgramVariable::kHoldsNumber;
    return record;
}

// The place of the marks decides. A single leading mark makes a control or string variable, a
// later mark, as in X%1 or %A%B, makes a replacement name, and a name without marks is typed by
// DeclaredTypeOfName. The returned kind is the fresh result, even when the record keeps its old
// one.
int ProgramVariables::ClassifyVariableName(ProgramVariable& record) {
    const char* name = record.name.c_str();
    // The test of the first character keeps the search from starting past the terminator of an
    // empty name.
    bool laterMark = name[0] && (std::strpbrk(name + 1, "!%") != nullptr);
    int kind = 0;
    if ((name[0] == '!' || name[0] == '%') && !laterMark) {
        kind = IsValidVariableName(name, name[0], true) ? (name[0] == '!' ? kKindControlVariable : kKindStringVariable)
                                                       : 0;
    } else if (laterMark) {
        kind = kKindReplacementName;
        // A type already decided is kept. An undecided one is tried again, since the variables in
        // the name may have values by now.
        if (record.declaredType == 0 || record.declaredType == kKindUndecidedName) {
            vstring text(record.name);
            bool substituted;
            {
                substituted = SubstituteName(text);
            }
            if (!substituted || ErrorPending()) {
                // A replacement name that cannot be resolved yet is no error at this point: the
                // error is cleared and the type stays undecided, so that a later call can settle
                // it.
                ClearError();
                record.declaredType = kKindUndecidedName;
            } else {
                text.MakeUpperAll();
                record.declaredType = DeclaredTypeOfName(text.c_str());
                if (ErrorPending()) {
                    ClearError();
                    record.declaredType = kKindUndecidedName;
                }
            }
        }
    } else {
        kind = DeclaredTypeOfName(name);
    }
    // Kinds below kKindControlVariable that are neither zero nor undecided are left alone, so a
    // type that was settled earlier survives a new classification.
    if (record.kind == 0 || record.kind == kKindUndecidedName || record.kind >= kKindControlVariable) record.kind = kind;
    return kind;
}

// An object on the current page decides first, then numeric text. Anything else of up to 24
// characters stays undecided, because the object may be created later. A longer name sets an error
// and gives 0.
int ProgramVariables::DeclaredTypeOfName(const char* name) const {
    if (GetCurrentPage()) {
        if (nobject* found = FindPageObject(name, 0)) return ObjectTypeToDeclaredType(found);
    }
    if (IsNumericText(name)) return kKindNumericText;
    if (std::strlen(name) <= 24) return kKindUndecidedName;
    vstring subject(name);
    SetErrorWithText(TheScannerState().leftSide ? kErrorIllegalName : kErrorUnrecognizedName,
                     subject.IsEmpty() ? vstring("An empty string") : subject, EmptyVString());
    return 0;
}

namespace {

// One pass over the brace groups of a text outside double quotes. With a
// table, a group whose variable holds a value there becomes that value (a
// number as ControlValueText writes it), passed through `quote` when given;
// any other group is written back upper-cased in braces and marks the text
// unresolved. Without a table (the last pass) a "%" group is removed, so
// an unset string variable becomes empty text, and a "!" group is error 6.
// A group naming no variable is error 166, a "{" without "}" error 103;
// false with the error set.
// The name between a pair of braces, trimmed and upper-cased as a vstring
// would do it: held in place when it is short and holds no NUL (every
// variable's name), in a vstring otherwise.
class GroupName {
public:
    GroupName(const char* bytes, int length) {
        // The comparison is unsigned so that bytes above 127 are not taken for blanks where char
        // is signed.
        auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
        int start = 0;
        while (start < length && trimmed(bytes[start])) ++start;
        int end = length;
        while (end > start && trimmed(bytes[end - 1])) --end;
        length_ = end - start;
        // The strict comparison leaves room for the terminator, so up to 63 bytes fit in place. A
        // name holding a NUL goes to the vstring, since the short form is read as terminated text.
        if (length_ < static_cast<int>(sizeof short_) && !std::memchr(bytes + start, '\0', static_cast<size_t>(length_))) {
            std::memcpy(short_, bytes + start, static_cast<size_t>(length_));
            short_[length_] = '\0';
            MakeUpperInPlace(short_);
            return;
        }
        long_.AssignFromBytes(bytes, length);
        long_.Trim();
        long_.MakeUpperAll();
        isLong_ = true;
        length_ = long_.Length();
    }
    bool IsEmpty() const { return length_ == 0; }
    char operator[](int k) const { return c_str()[k]; }
    const char* c_str() const { return isLong_ ? long_.c_str() : short_; }
    // The name as the variable tables compare it. A short name of
    // printable ASCII bytes is already in that form: trimmed, with no
    // leading byte to drop, upper case, and no string literal (a "%" or
    // "!" name).
    const char* Normalised() const {
        if (!isLong_) {
            bool plain = true;
            for (int k = 0; plain && k < length_; ++k) {
                const auto c = static_cast<unsigned char>(short_[k]);
                plain = c > 32 && c < 128 && !(c >= 'a' && c <= 'z');
            }
            if (plain && (length_ == 0 || (short_[0] == '%' || short_[0] == '!'))) return short_;
        }
        return NormaliseVariableName(c_str()).c_str();
    }
    operator vstring() const { return isLong_ ? long_ : vstring(short_); }

private:
    char short_[64];
    vstring long_;
    bool isLong_ = false;
    int length_ = 0;
};

// The text is read in place while the result grows in a separate buffer, and is replaced only at
// the end. This keeps the byte pointer valid through the loop and leaves the text unchanged when a
// group is in error.
bool ReplaceBraceGroups(vstring& text, ProgramVariableTable* table, ProgramVariables::ValueQuote quote,
                        bool* unresolved) {
    *unresolved = false;
    std::string out;
    out.reserve(static_cast<size_t>(text.Length()));
    bool quoted = false;
    const int length = text.Length();
    const char* bytes = text.c_str();
    for (int i = 0; i < length; ++i) {
        // The bytes up to the next quote or brace go over as they are.
        int plain = i;
        while (plain < length && bytes[plain] != '"' && bytes[plain] != '{') ++plain;
        if (plain > i) {
            out.append(bytes + i, static_cast<size_t>(plain - i));
            i = plain;
            if (i == length) break;
        }
        char c = bytes[i];
        if (c == '"' && !compatibility) quoted = !quoted;
        if (c != '{' || quoted) {
            out += c;
            continue;
        }
        // A lookup pass resolves the innermost group first; the last pass
        // takes everything up to the first "}" as the name.
        int close = -1;
        int open = i;
        for (int j = i + 1; j < length; ++j) {
            // Each further opening brace moves the start, which finds the innermost group. With %B
            // holding 1, {%A{%B}} has its first three characters copied, then the value, and the
            // last brace follows as plain text: {%A1}.
            if (table && text[j] == '{') open = j;
            if (text[j] == '}') {
                close = j;
                break;
            }
        }
        if (close < 0) {
            SetErrorWithText(kErrorUnmatchedBraces, EmptyVString(), text);
            return false;
        }
        // The text before an inner brace stays as it is.
        out.append(text.c_str() + i, static_cast<size_t>(open - i));
        GroupName inner(text.c_str() + open + 1, close - open - 1);
        if (inner.IsEmpty() || (inner[0] != '%' && inner[0] != '!')) {
            SetErrorWithText(kErrorNotStringOrScalarName, inner, EmptyVString());
            return false;
        }
        // The loop's own increment then steps past the closing brace, so an inserted value is not
        // scanned again within this pass.
        i = close;
        if (!table) {
            if (inner[0] == '!') {
                SetErrorWithText(kErrorNotDefined, inner, EmptyVString());
                return false;
            }
            continue;
        }
        ProgramVariable* record = table->Find(inner.Normalised());
        if (record && record->TextValue() && !quote) {
            AppendText(out, *record->TextValue());
        } else if (record && (record->TextValue() || (record->ScalarValue() && record->HoldsNumber()))) {
            // The callback gets a copy, so whatever it does to the value does not reach the
            // variable itself.
            vstring value(record->TextValue() ? *record->TextValue()
                                              : ControlValueText(record->ScalarValue()->GetValue()));
            if (quote) quote(value);
            AppendText(out, value);
        } else {
            // Keeping the braces lets the pass over the next table find the group again.
            out += '{';
            AppendText(out, inner);
            out += '}';
            *unresolved = true;
        }
        // Long values stop the result as soon as it is past the limit.
        if (out.size() > TextLengthLimit()) return StoreSubstituted(text, out);
    }
    return StoreSubstituted(text, out);
}

}  // namespace

// FindChar counts from 1 here, so 0 means there is no brace and nothing to do. Each table gets a
// pass over what the one before left, in lookup order, and the pass without a table runs only when
// the last of them still left a group unresolved.
bool ProgramVariables::SubstituteBraces(vstring& text, int depth, ValueQuote quote) {
    if (text.FindChar('{') == 0) return true;
    ProgramVariableTable* tables[2];
    int tableCount = TablesInOrder(tables);
    bool unresolved = false;
    for (int t = 0; t < tableCount; ++t) {
        if (!ReplaceBraceGroups(text, tables[t], quote, &unresolved)) return false;
        if (!unresolved) break;
    }
    if (unresolved && !ReplaceBraceGroups(text, nullptr, quote, &unresolved)) return false;
    // Values may bring brace groups of their own, which compatibility mode resolves by starting
    // over. The depth limit ends this for a value that contains its own name: a start at depth 0
    // gives at most five rounds.
    if (compatibility && depth < 4 && !ErrorPending() && text.FindChar('{') > 0)
        return SubstituteBraces(text, depth + 1, quote);
    return !ErrorPending();
}

bool ProgramVariables::SubstitutePercent(vstring& text, ValueQuote quote) {
    // A text without a mark is its own substitution (a name that braces
    // gave, mostly); only its length is checked, as storing it would.
    if (!std::memchr(text.c_str(), '%', static_cast<size_t>(text.Length())) &&
        !std::memchr(text.c_str(), '!', static_cast<size_t>(text.Length())))
        return CheckTextLength(static_cast<size_t>(text.Length()));
    ProgramVariableTable* tables[2];
    int tableCount = TablesInOrder(tables);
    bool unresolved = false;
    for (int t = 0; t < tableCount; ++t) {
        // Only the last table's pass may decide that something is unresolved, so the flag starts
        // afresh for each one.
        unresolved = false;
        std::string out;
        out.reserve(static_cast<size_t>(text.Length()));
        bool quoted = false;
        const int length = text.Length();
        for (int i = 0; i < length;) {
            char c = text[i];
            if (c == '"' && !compatibility) quoted = !quoted;
            if ((c != '%' && c != '!') || quoted) {
                out += c;
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < length && !IsNameDelimiter(text[end])) ++end;
            vstring name;
            name.AssignFromBytes(text.c_str() + i, end - i);
            name.MakeUpperAll();
            ProgramVariable* record = tables[t]->Find(name.c_str());
            int used = end - i;
            // When the whole name is unknown, its mark and first character are tried alone. With
            // %1 set to a and no %1BC, %1bc becomes the value of %1 followed by bc: used is 2 of 4
            // characters, and the other two are copied below as typed.
            if (!record && name.Length() > 2) {
                vstring head;
                head.AssignFromBytes(name.c_str(), 2);
                record = tables[t]->Find(head.c_str());
                if (record) used = 2;
            }
            // With a callback the value goes in as the callback leaves it; the surrounding quotes
            // of the next branch are not added.
            if (record && quote && (record->TextValue() || (record->ScalarValue() && record->HoldsNumber()))) {
                vstring value(record->TextValue() ? *record->TextValue()
                                                  : ControlValueText(record->ScalarValue()->GetValue()));
                quote(value);
                AppendText(out, value);
            } else if (record && record->TextValue()) {
                const vstring& value = *record->TextValue();
                // Outside compatibility mode the value becomes a string literal, so a"b goes in as
                // "a""b". The quotes also keep a pass over the second table from reading marks
                // inside the value.
                if (compatibility) {
                    AppendText(out, value);
                } else {
                    // Inner quotes are doubled as they are copied.
                    out += '"';
                    for (int k = 0, n = value.Length(); k < n; ++k) {
                        if (value[k] == '"') out += '"';
                        out += value[k];
                    }
                    out += '"';
                }
            } else if (record && record->ScalarValue() && record->HoldsNumber()) {
                AppendText(out, ControlValueText(record->ScalarValue()->GetValue()));
            } else {
                // A mark that names no variable is plain text (a "%20" in a
                // URL, a "%" in a file name) and keeps its letters as typed;
                // compatibility mode drops it below, by its upper-case form.
                vstring typed;
                typed.AssignFromBytes(text.c_str() + i, end - i);
                AppendText(out, compatibility ? name : typed);
                unresolved = true;
                used = end - i;
            }
            if (used < end - i) out.append(text.c_str() + i + used, static_cast<size_t>(end - i - used));
            // Scanning goes on after the whole name, so marks inside an inserted value are not
            // read in this pass.
            i = end;
            if (out.size() > TextLengthLimit()) return StoreSubstituted(text, out);
        }
        if (!StoreSubstituted(text, out)) return false;
        if (!unresolved) break;
    }
    // Drops each % that is followed by an upper-case letter or digit, together with the run of
    // such characters: A%B1-C becomes A-C. Testing upper case is enough for the names left above,
    // which were written back in that form. A ! and a % at the end of the text stay.
    if (unresolved && compatibility) {
        std::string out;
        out.reserve(static_cast<size_t>(text.Length()));
        for (int i = 0; i < text.Length(); ++i) {
            char c = text[i];
            char n = i + 1 < text.Length() ? text[i + 1] : 0;
            if (c == '%' && ((n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9'))) {
                ++i;
                while (i + 1 < text.Length() && ((text[i + 1] >= 'A' && text[i + 1] <= 'Z') ||
                                                 (text[i + 1] >= '0' && text[i + 1] <= '9')))
                    ++i;
                continue;
            }
            out += c;
        }
        if (!StoreSubstituted(text, out)) return false;
    }
    return !ErrorPending();
}

// Braces go first because they can complete a name that the percent pass then reads. If they fail,
// the percent pass is skipped.
bool ProgramVariables::SubstituteName(vstring& text) { return SubstituteBraces(text) && SubstitutePercent(text); }

namespace {

// Marks that make a text's substitution read more than its brace groups:
// quotes (groups inside them stay), and unless bracesOnly, the percent
// pass's marks and braces.
bool HoldsMark(const char* bytes, int length, bool bracesOnly) {
    for (int k = 0; k < length; ++k) {
        const char c = bytes[k];
        // The scan goes by length, so a NUL inside the text is seen, and it keeps such a text out
        // of the memos.
        if (c == '"' || c == '\0') return true;
        if (!bracesOnly && (c == '%' || c == '!' || c == '{' || c == '}')) return true;
    }
    return false;
}

}  // namespace

// Collects the records and values that the result depends on. A name without groups gives true and
// an empty list. After false the list may be partly filled and must not be used.
bool ProgramVariables::ReadSources(const vstring& name, bool bracesOnly, std::vector<NameSource>* sources) const {
    // Only a name whose groups are all resolved by the program's own table
    // in one pass, and whose text and values bring no further marks (so
    // the percent pass leaves the result alone), is kept.
    if (compatibility || !frames_.empty()) return false;
    const char* bytes = name.c_str();
    const int length = name.Length();
    int from = 0;
    while (from < length) {
        int open = from;
        while (open < length && bytes[open] != '{') ++open;
        if (HoldsMark(bytes + from, open - from, bracesOnly)) return false;
        if (open == length) break;
        int close = open + 1;
        while (close < length && bytes[close] != '}' && bytes[close] != '{') ++close;
        if (close == length || bytes[close] != '}') return false;
        vstring inner;
        inner.AssignFromBytes(bytes + open + 1, close - open - 1);
        inner.Trim();
        inner.MakeUpperAll();
        const ProgramVariable* record = table_.FindName(inner.c_str());
        if (!record) return false;
        NameSource source;
        source.record = record;
        if (const vstring* text = record->TextValue()) {
            // A line's values may hold marks, since only the brace pass runs on it and does not
            // read them again. A name's values must not, because the percent pass follows.
            if (!bracesOnly && HoldsMark(text->c_str(), text->Length(), false)) return false;
            source.isString = true;
            source.text.Assign(*text);
        } else if (record->ScalarValue() && record->HoldsNumber()) {
            source.number = record->ScalarValue()->GetValue();
        } else {
            return false;
        }
        sources->push_back(std::move(source));
        from = close + 1;
    }
    return true;
}

// Follows the stored record pointers, so the callers compare the change count first; once it has
// moved, a record may be gone.
bool ProgramVariables::SourcesHold(const NameMemo& memo) {
    for (const NameSource& source : memo.sources) {
        const ProgramVariable& record = *source.record;
        if (source.isString) {
            const vstring* text = record.TextValue();
            if (!text || text->Differs(source.text)) return false;
        } else {
            const Scalar* value = record.ScalarValue();
            if (!value || !record.HoldsNumber()) return false;
            // The same bits give the same text (NA included).
            const double number = value->GetValue();
            // Zero and minus zero differ here although they are equal as numbers; that only costs
            // another substitution.
            if (std::memcmp(&number, &source.number, sizeof number) != 0) return false;
        }
    }
    return true;
}

// Null means that substitution failed and numeric was not set. Otherwise the pointer leads into a
// memo or the shared unkept name, and a later call may overwrite it, so the caller should use it
// at once. For a name that is not kept, legal stays false even if the name would pass, so false
// means unproven.
const vstring* ProgramVariables::SubstitutedLookupName(const ProgramVariable& symbol, bool* numeric, bool* legal) {
    *legal = false;
    const unsigned long long changes = ProgramVariableTable::Changes();
    if (!compatibility && frames_.empty()) {
        auto found = nameMemos_.find(&symbol);
        // The records a memo names live while the count stays the same.
        if (found != nameMemos_.end() && found->second.changes == changes && !found->second.source.Differs(symbol.name) &&
            SourcesHold(found->second)) {
            *numeric = found->second.numeric;
            *legal = found->second.legal;
            return &found->second.name;
        }
    }
    std::vector<NameSource> sources;
    const bool keep = ReadSources(symbol.name, false, &sources);
    vstring& name = keep ? nameMemos_[&symbol].name : unkeptName_;
    name.Assign(symbol.name);
    if (!SubstituteName(name)) {
        // The lookup above has already made an entry for this symbol; left there, it would hold a
        // name without valid sources.
        if (keep) nameMemos_.erase(&symbol);
        return nullptr;
    }
    name.MakeUpperAll();
    *numeric = IsNumericText(name.c_str());
    if (keep) {
        NameMemo& memo = nameMemos_[&symbol];
        // Substitution makes no record; the count is read again anyway.
        memo.changes = ProgramVariableTable::Changes();
        memo.source.Assign(symbol.name);
        memo.sources = std::move(sources);
        memo.numeric = *numeric;
        // Checked quietly here; the caller reports a name that fails.
        memo.legal = !*numeric && CheckObjectName(name.c_str(), false) == 0;
    }
    return &name;
}

// Returns either the stored result or the caller's scratch, so the reference is good only while
// both stay untouched. The key is used as an address and never followed. On failure scratch comes
// back with the error set, and the caller has to test for that.
const vstring& ProgramVariables::SubstituteLineBraces(const void* key, const vstring& text, vstring& scratch) {
    if (!compatibility && frames_.empty()) {
        auto found = lineMemos_.find(key);
        if (found != lineMemos_.end() && found->second.changes == ProgramVariableTable::Changes() &&
            !found->second.source.Differs(text) && SourcesHold(found->second))
            return found->second.name;
    }
    std::vector<NameSource> sources;
    const bool keep = ReadSources(text, true, &sources);
    scratch.Assign(text);
    if (!SubstituteBraces(scratch, 0, nullptr)) {
        // A result stored earlier under this key no longer fits, so it goes.
        if (keep) lineMemos_.erase(key);
        return scratch;
    }
    if (keep) {
        NameMemo& memo = lineMemos_[key];
        memo.changes = ProgramVariableTable::Changes();
        memo.source.Assign(text);
        memo.sources = std::move(sources);
        memo.name.Assign(scratch);
    }
    return scratch;
}

// A cheap test made before substituting. A brace counts anywhere, even in quotes, where
// substitution may then change nothing. A mark counts only after the first character of a word, so
// %A = 1 gives false while X%1 gives true.
bool ProgramVariables::NeedsSubstitution(const char* text, bool withMarks) {
    bool wordStart = true;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t') {
            wordStart = true;
            continue;
        }
        if (c == '{') return true;
        if (withMarks && !wordStart && (c == '!' || c == '%')) return true;
        wordStart = false;
    }
    return false;
}

// Fills %0, %1 and so on in the program's own table, whatever frame is active. For abc "d e" it
// sets %0 to abc and %1 to "d e", with the quotes kept as part of the value. Null counts as no
// arguments.
void ProgramVariables::SetArguments(const char* argumentText) {
    int index = 0;
    const char* p = argumentText ? argumentText : "";
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        const char* start = p;
        bool quoted = false;
        // A blank ends the word only outside quotes, and an open quote takes everything up to the
        // end of the text.
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"') quoted = !quoted;
            ++p;
        }
        vstring word;
        word.AssignFromBytes(start, static_cast<int>(p - start));
        vstring name("%");
        name.AppendChars(std::to_string(index++).c_str());
        table_.Create(name.c_str(), kKindStringVariable);
        if (ProgramVariable* record = table_.FindName(name.c_str())) record->TextValue()->Assign(word);
    }
}
