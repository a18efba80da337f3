// Object type codes, their type names and short names, and the keyword table
// of the type words of typed subroutine parameters.
#pragma once

class vstring;
struct KeywordEntry;

// The codes are the rows of type_codes.def.
enum ObjectTypeCode : int {
#define OBJECT_TYPE(code, name, typeName, shortName) name = code,
#include "core/objects/type_codes.def"
};

// The type name of a code ("OBJECT" ... "UNDEFINED"); empty for the codes
// without a row and for 25, 29 and 199 and above. A temporary.
vstring& TypeNameOfCode(int code);
// The short name written in list texts ("SMPL", "EQN", "VEC" ...); for the
// model codes 200 to 213 their names ("ENDOG", "LINK", "FRML" ...); empty for
// 199 and every other code. A temporary.
vstring& ShortTypeName(int code);

// The declaration codes are the rows of declaration_codes.def.
enum DeclarationCode : int {
#define DECLARATION_CODE(code, name) name = code,
#include "core/objects/declaration_codes.def"
};

// The type words of typed subroutine parameters with their declaration
// codes as parser tokens (sub-code = token); "STRING" asks for a
// string-name check.
extern const KeywordEntry kTypeKeywordTable[];
constexpr int kStringParameterToken = kDeclarationString;
