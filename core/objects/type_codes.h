// Object type codes, their type names and short names, and the keyword table
// of the type words of typed subroutine parameters.
#pragma once

class vstring;
struct KeywordEntry;

enum ObjectTypeCode : int {
    kTypeObject = 0,
    kTypeSample = 1,
    kTypeFormula = 2,
    kTypeEquation = 3,
    kTypeGraph = 4,
    kTypeTable = 5,
    kTypeText = 6,
    kTypeProgram = 7,
    kTypeModel = 8,
    kTypeSystem = 9,
    kTypeVar = 10,
    kTypeString = 11,
    kTypePool = 12,
    kTypeSspace = 13,
    kTypeLogl = 14,
    kTypeAlpha = 15,
    kTypeValmap = 16,
    kTypeFactor = 17,
    kTypeSpool = 18,
    kTypeAlias = 25,             // stands for another object, the first word of its class data
    kTypeDependencyPlaceholder = 29,
    kTypeDatabase = 32,
    kTypeWorkfile = 33,
    kTypeStringArray = 34,
    kTypeScalar = 35,
    kTypeAnyMatrix = 36,         // "MATRIX"; a lookup for it accepts every code above it
    kTypeCoefList = 37,
    kTypeGroup = 38,
    kTypeMatVecList = 39,
    kTypeSym = 40,
    kTypeMatrix = 41,
    kTypeVector = 42,
    kTypeCoef = 43,
    kTypeSeries = 44,
    kTypeLink = 45,
    kTypeUndefined = 46,
    kTypePlainObject = 199,      // what an object that is no named object answers
    kTypeModelEndogenous = 200,  // 200 to 213: model variables and their series proxies
    kTypeUnfixedPlaceholder = 206,
    kTypeModelLast = 213,
};

// The type name of a code 0 to 46 ("OBJECT" ... "UNDEFINED"); empty for the
// unused codes and every code outside the table. A temporary.
vstring& TypeNameOfCode(int code);
// The short name written in list texts ("SMPL", "EQN", "VEC" ...); for the
// model codes 200 to 213 their names ("ENDOG", "LINK", "FRML" ...); empty for
// 199 and every other code. A temporary.
vstring& ShortTypeName(int code);

// The type words of typed subroutine parameters with their parser tokens
// (sub-code = token); token 1417 ("STRING") asks for a string-name check.
extern const KeywordEntry kTypeKeywordTable[];
constexpr int kStringParameterToken = 1417;
