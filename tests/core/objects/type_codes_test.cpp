// Type names, short names and value type texts of object type codes.
#include "core/objects/type_codes.h"

#include <gtest/gtest.h>

#include "core/objects/nobject.h"
#include "core/text/vstring.h"

namespace {

// The lookup goes by the exact code. 207 and 208 share one short name, while neighbouring codes
// such as 208 and 209 differ, so the table can't be replaced by range checks. Codes outside the
// known set, among them -1 and 1000, must be answered too.
TEST(TypeCodesTest, ShortTypeNames) {
    struct Case {
        int code;
        const char* shortName;
    };
    const Case cases[] = {
        {207, "LINK"}, {208, "LINK"}, {209, "FRML"}, {204, ""}, {199, ""}, {200, "ENDOG"}, {205, "ERROR"},
        {206, ""}, {212, "ALPHA"}, {213, ""}, {214, ""}, {1000, ""}, {-1, ""}, {1, "SMPL"}, {13, "SS"},
        {35, "SCLR"}, {41, "MATRIX"}, {42, "VEC"}, {46, "UNDEFINED"}, {25, ""}, {29, ""}, {47, ""}, {48, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(ShortTypeName(c.code).c_str(), c.shortName) << c.code;
}

// These names are not longer forms of the short ones under the same numbers: MATRIX belongs to
// code 36 here but to 41 in the short names. Code 13 reads SSPACE here and SS there.
TEST(TypeCodesTest, TypeNames) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {0, "OBJECT"}, {2, "FORMULA"}, {13, "SSPACE"}, {18, "SPOOL"}, {19, ""}, {31, ""}, {32, "DATABASE"},
        {36, "MATRIX"}, {40, "SYM"}, {44, "SERIES"}, {46, "UNDEFINED"}, {47, ""}, {199, ""}, {207, ""}, {-5, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(TypeNameOfCode(c.code).c_str(), c.name) << c.code;
}

// An object that answers a chosen type code and value type code.
class TypedObject : public nobject {
public:
    // Both codes come from the caller, so the base class text methods can be driven with pairs of
    // codes through the two overrides.
    TypedObject(int typeCode, int valueTypeCode) : typeCode_(typeCode), valueTypeCode_(valueTypeCode) {}
    int GetTypeCode() const override { return typeCode_; }
    int GetValueTypeCode() const override { return valueTypeCode_; }

private:
    int typeCode_;
    int valueTypeCode_;
};

TEST(TypeCodesTest, ValueTypeTexts) {
    struct Case {
        int typeCode;
        int valueTypeCode;
        int withLink;
        const char* text;
    };
    const Case cases[] = {
        {44, 44, 1, "SERIES"},
        {45, 44, 1, "SERIES LINK"},
        {45, 15, 0, "ALPHA"},
        {38, 199, 0, "UNDEF"},
        {45, 199, 0, "UNDEF LINK"},  // an undefined value type always carries the link mark
        {45, 46, 1, "UNDEF LINK"},
        {42, 42, 1, "VECTOR"},
    };
    for (const Case& c : cases) {
        TypedObject object(c.typeCode, c.valueTypeCode);
        // The link mark hangs on the type code as well as on withLink: 44 with withLink 1 stays
        // SERIES, while 45 with the same value type gives SERIES LINK.
        EXPECT_STREQ(object.GetValueTypeText(c.withLink).c_str(), c.text)
            << c.typeCode << " " << c.valueTypeCode << " " << c.withLink;
    }
    // The type name follows the type code alone, so 38 gives GROUP although the value type 199 is
    // undefined.
    EXPECT_STREQ(TypedObject(38, 199).GetTypeName().c_str(), "GROUP");
}

}  // namespace
