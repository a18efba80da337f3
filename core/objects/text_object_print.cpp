// The class descriptor and the print-layout measures of text objects.
#include <cstring>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/text_object.h"
#include "core/objects/text_print_access.h"

namespace {

TextPrintAccess printing;

constexpr KeywordEntry kTextViewWords[] = {{"TEXT", 0}, kEndOfKeywords};
constexpr int kLayoutCharacters = 61;
constexpr int kLayoutLimit = 32767;

ObjectClassInfo MakeTextClassInfo() {
    ObjectClassInfo info;
    info.keywords = kTextViewWords;
    std::memcpy(info.fileExtension, ".txt", 5);
    return info;
}

}  // namespace

void RegisterTextPrintAccess(const TextPrintAccess& access) { printing = access; }
const TextPrintAccess& GetTextPrintAccess() { return printing; }

const ObjectClassInfo* TextObject::GetClassInfo() const {
    static const ObjectClassInfo info = MakeTextClassInfo();
    return &info;
}

int TextObject::GetLayoutWidth() const {
    if (!printing.TableCharWidth) return viewObject::GetPrintWidth();
    double scale = printing.PrintScale ? printing.PrintScale() : 1.0;
    double width = kLayoutCharacters * static_cast<double>(printing.TableCharWidth()) * scale;
    return width > kLayoutLimit ? kLayoutLimit : static_cast<int>(width);
}

int TextObject::MeasureInHiddenEditor(double scale) const {
    if (!printing.LayoutInHiddenEditor) return GetPrintHeight();
    return printing.LayoutInHiddenEditor(this, GetLayoutWidth(), scale);
}

int TextObject::GetPrintWidth() const {
    if (!printing.PrinterTextWidth || !printing.PrintableWidth) return viewObject::GetPrintWidth();
    const int printable = printing.PrintableWidth();
    int widest = 0;
    const char* line = Text() ? Text() : "";
    for (;;) {
        const char* end = line;
        while (*end && *end != '\r' && *end != '\n') ++end;
        int width = printing.PrinterTextWidth(line, static_cast<int>(end - line));
        if (width > widest) widest = width;
        if (widest >= printable) return printable;
        if (!*end) break;
        line = end + 1;
        if (*end == '\r' && *line == '\n') ++line;
    }
    return widest;
}

int TextObject::GetPrintHeight() const {
    if (!printing.PrinterLineHeight) return viewObject::GetPrintHeight();
    int lineFeeds = 0;
    for (const char* p = Text() ? Text() : ""; *p; ++p)
        if (*p == '\n') ++lineFeeds;
    return (lineFeeds + 1) * printing.PrinterLineHeight();
}
