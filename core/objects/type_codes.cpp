// The type names and short names of the type codes, from the rows of
// type_codes.def, and the keyword table of the type words.
#include "core/objects/type_codes.h"

#include <cstddef>
#include <iterator>

#include "core/objects/keyword_table.h"
#include "core/text/temp_strings.h"

namespace {

// Turns the rows of type_codes.def into a table indexed directly by type code, built entirely at
// compile time. Both public name functions take the same path: TextsOf checks the range and picks
// the entry, then TemporaryFrom copies its characters into a temporary string. The static
// assertions stop the build when either .def file has rows out of order or a code twice.
struct TypeTexts {
    const char* typeName = "";
    const char* shortName = "";
};

// The codes of the rows in their order; the last is the largest.
constexpr int kRowCodes[] = {
#define OBJECT_TYPE(code, name, typeName, shortName) code,
#define OBJECT_TYPE_UNNAMED(code, typeName, shortName) code,
#include "core/objects/type_codes.def"
};
// Holds only while the rows are sorted: with a smaller code in the last row, the table below would
// have no slot for the larger ones.
constexpr int kLargestTypeCode = kRowCodes[std::size(kRowCodes) - 1];

constexpr bool RowsAreSortedAndUnique() {
    // Starts at 1 because each code is compared with its predecessor; codes 3, 5, 5 fail at i = 2,
    // since equal counts as unsorted.
    for (size_t i = 1; i < std::size(kRowCodes); ++i)
        if (kRowCodes[i - 1] >= kRowCodes[i]) return false;
    return true;
}
static_assert(RowsAreSortedAndUnique(), "type_codes.def: rows must be sorted by code, each code once");

// The codes of the rows in their order.
constexpr int kDeclarationCodes[] = {
#define DECLARATION_CODE(code, name) code,
#include "core/objects/declaration_codes.def"
};
constexpr bool DeclarationRowsAreSortedAndUnique() {
    for (size_t i = 1; i < sizeof kDeclarationCodes / sizeof kDeclarationCodes[0]; ++i)
        if (kDeclarationCodes[i - 1] >= kDeclarationCodes[i]) return false;
    return true;
}
static_assert(DeclarationRowsAreSortedAndUnique(), "declaration_codes.def: rows must be sorted by code, each code once");

// The texts indexed by code.
struct TypeTextTable {
    // One more than the largest code, because codes are used as indices from 0: a largest code of
    // 213 needs 214 entries.
    TypeTexts texts[kLargestTypeCode + 1];
};

constexpr TypeTextTable MakeTypeTextTable() {
    // Every slot starts with two empty strings, so a code without a row yields empty text and not
    // a null pointer.
    TypeTextTable table{};
#define OBJECT_TYPE(code, name, typeName, shortName) table.texts[code] = {typeName, shortName};
#define OBJECT_TYPE_UNNAMED(code, typeName, shortName) table.texts[code] = {typeName, shortName};
#include "core/objects/type_codes.def"
    return table;
}
constexpr TypeTextTable kTypeTexts = MakeTypeTextTable();

const TypeTexts& TextsOf(int code) {
    // Static, so the reference returned for a negative or too large code stays valid after the
    // call.
    static constexpr TypeTexts kNone;
    return code >= 0 && code <= kLargestTypeCode ? kTypeTexts.texts[code] : kNone;
}

vstring& TemporaryFrom(const char* chars) {
    // The caller gets a reference to a shared temporary, so a name that must last has to be
    // copied.
    vstring& result = NextTempString();
    result.AssignFromChars(chars);
    return result;
}

}  // namespace

vstring& TypeNameOfCode(int code) { return TemporaryFrom(TextsOf(code).typeName); }

vstring& ShortTypeName(int code) { return TemporaryFrom(TextsOf(code).shortName); }

// In this order, ended by the empty row.
extern const KeywordEntry kTypeKeywordTable[] = {
    {"COEF", kDeclarationCoef}, {"COEFFICIENT", kDeclarationCoef}, {"EQUATION", kDeclarationEquation},
    {"GRAPH", kDeclarationGraph}, {"GROUP", kDeclarationGroup}, {"MATRIX", kDeclarationMatrix},
    {"MODEL", kDeclarationModel}, {"POOL", kDeclarationPool}, {"ROWVECTOR", kDeclarationRowVector},
    {"SAMPLE", kDeclarationSample}, {"SCALAR", kDeclarationScalar}, {"SERIES", kDeclarationSeries},
    {"STRING", kStringParameterToken}, {"SYM", kDeclarationSym}, {"SYMMETRICMATRIX", kDeclarationSym},
    {"SYSTEM", kDeclarationSystem}, {"TABLE", kDeclarationTable}, {"TEXT", kDeclarationText},
    {"VAR", kDeclarationVar}, {"VECTOR", kDeclarationVector}, {"ALPHA", kDeclarationAlpha},
    {"LOGL", kDeclarationLogl}, {"SSPACE", kDeclarationSspace}, {"SPOOL", kDeclarationSpool},
    {"FACTOR", kDeclarationFactor}, kEndOfKeywords,
};
