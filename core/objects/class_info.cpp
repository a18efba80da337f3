// The process-wide class descriptors of plain objects and option lists.
#include "core/objects/class_info.h"

#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/objects/view_services.h"

namespace {

constexpr KeywordEntry kSetOnlyKeywords[] = {{"SET", 220}, kEndOfKeywords};

ViewServicesAccess viewServicesAccess;

}  // namespace

const ObjectClassInfo& BaseClassInfo() {
    static const ObjectClassInfo info;
    return info;
}

const ObjectClassInfo& SetOnlyClassInfo() {
    static const ObjectClassInfo info = [] {
        ObjectClassInfo made;
        made.keywords = kSetOnlyKeywords;
        return made;
    }();
    return info;
}

void RegisterViewServicesAccess(const ViewServicesAccess& access) { viewServicesAccess = access; }
const ViewServicesAccess& GetViewServicesAccess() { return viewServicesAccess; }

bool OptionList::Has(const char* name) const {
    vstring wanted(name);
    wanted.MakeUpperAll();
    for (int index = 0; index < count; ++index) {
        vstring key(items[index].FindChar('=') ? items[index].LeftOfEquals() : items[index]);
        key.MakeUpperAll();
        if (key.Equals(wanted)) return true;
    }
    return false;
}
