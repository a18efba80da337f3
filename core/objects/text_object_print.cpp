// The class descriptor of text objects.
#include <cstring>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/text_object.h"

namespace {

constexpr KeywordEntry kTextViewWords[] = {{"TEXT", 0}, kEndOfKeywords};

ObjectClassInfo MakeTextClassInfo() {
    ObjectClassInfo info;
    info.keywords = kTextViewWords;
    std::memcpy(info.fileExtension, ".txt", 5);
    return info;
}

}  // namespace

const ObjectClassInfo* TextObject::GetClassInfo() const {
    static const ObjectClassInfo info = MakeTextClassInfo();
    return &info;
}
