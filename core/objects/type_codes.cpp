// The constant tables of type names, short names and type words.
#include "core/objects/type_codes.h"

#include "core/objects/keyword_table.h"
#include "core/text/temp_strings.h"

namespace {

constexpr int kTypeTableSize = 48;

// Indexed by code; codes 19 to 31 and 47 have no name.
constexpr const char* kTypeNames[kTypeTableSize] = {
    "OBJECT", "SAMPLE", "FORMULA", "EQUATION", "GRAPH", "TABLE", "TEXT", "PROGRAM",
    "MODEL", "SYSTEM", "VAR", "STRING", "POOL", "SSPACE", "LOGL", "ALPHA",
    "VALMAP", "FACTOR", "SPOOL", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
    "DATABASE", "WORKFILE", "STRINGARRAY", "SCALAR", "MATRIX", "COEFLIST", "GROUP", "MATVECLIST",
    "SYM", "MATRIX", "VECTOR", "COEF", "SERIES", "LINK", "UNDEFINED", "",
};

constexpr const char* kShortTypeNames[kTypeTableSize] = {
    "OBJECT", "SMPL", "FRML", "EQN", "GRAPH", "TABLE", "TEXT", "PROG",
    "MODEL", "SYS", "VAR", "STRING", "POOL", "SS", "LOGL", "ALPHA",
    "VALMAP", "FACTOR", "SPOOL", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
    "DATABASE", "WORKFILE", "STRINGARRAY", "SCLR", "MATRIX", "COEFLIST", "GROUP", "MATVECLIST",
    "SYM", "MATRIX", "VEC", "COEF", "SERIES", "LINK", "UNDEFINED", "",
};

// Codes 200 to 213.
constexpr const char* kModelVariableNames[kTypeModelLast - kTypeModelEndogenous + 1] = {
    "ENDOG", "EXOG", "ADD", "INNOV", "", "ERROR", "", "LINK", "LINK", "FRML", "FRML", "SERIES", "ALPHA", "",
};

vstring& TemporaryFrom(const char* chars) {
    vstring& result = NextTempString();
    result.AssignFromChars(chars);
    return result;
}

}  // namespace

vstring& TypeNameOfCode(int code) {
    return TemporaryFrom(code >= 0 && code < kTypeTableSize ? kTypeNames[code] : "");
}

vstring& ShortTypeName(int code) {
    if (code >= 0 && code < kTypeTableSize) return TemporaryFrom(kShortTypeNames[code]);
    if (code >= kTypeModelEndogenous && code <= kTypeModelLast)
        return TemporaryFrom(kModelVariableNames[code - kTypeModelEndogenous]);
    return TemporaryFrom("");
}

// In this order, ended by the empty row.
extern const KeywordEntry kTypeKeywordTable[] = {
    {"COEF", 1401},     {"COEFFICIENT", 1401},     {"EQUATION", 1403}, {"GRAPH", 1404},
    {"GROUP", 1405},    {"MATRIX", 1406},          {"MODEL", 1407},    {"POOL", 1410},
    {"ROWVECTOR", 1413}, {"SAMPLE", 1416},         {"SCALAR", 1414},   {"SERIES", 1415},
    {"STRING", 1417},   {"SYM", 1418},             {"SYMMETRICMATRIX", 1418}, {"SYSTEM", 1419},
    {"TABLE", 1420},    {"TEXT", 1421},            {"VAR", 1422},      {"VECTOR", 1402},
    {"ALPHA", 1423},    {"LOGL", 1424},            {"SSPACE", 1425},   {"SPOOL", 1426},
    {"FACTOR", 1427},   kEndOfKeywords,
};
