// The class descriptor of text objects and their printing.
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/text_object.h"
#include "core/objects/view_services.h"

namespace {

// Describes the text class for its class info and passes printing to a registered service, falling
// back to the base class's status message.
constexpr KeywordEntry kTextViewWords[] = {{"TEXT", 0}, kEndOfKeywords};

}  // namespace

const ObjectClassInfo* TextObject::GetClassInfo() const { return KindClassInfo(kClassText, kTextViewWords, ".txt"); }

void TextObject::Print(const char* printerText, int flags) {
    const ViewServicesAccess& services = GetViewServicesAccess();
    // The pointer stays null until a printing layer registers it, so it is tested before the call.
    if (!services.PrintText) {
        viewObject::Print(printerText, flags);
        return;
    }
    services.PrintText(this, printerText, flags);
}
