// The class descriptor of text objects.
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/text_object.h"

namespace {

constexpr KeywordEntry kTextViewWords[] = {{"TEXT", 0}, kEndOfKeywords};

}  // namespace

const ObjectClassInfo* TextObject::GetClassInfo() const { return KindClassInfo(kClassText, kTextViewWords, ".txt"); }
