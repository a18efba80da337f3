// The process-wide class descriptors of plain objects and option lists.
#include "core/objects/class_info.h"

#include <cstring>
#include <mutex>

#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/objects/view_services.h"

namespace {

// Keeps one descriptor for each kind of object in a table built on first use, plus two shared
// descriptors for objects without a kind of their own. KindClassInfo reads the same entries that
// MutableKindClassInfo hands out for filling in. The registered view-service hooks are also stored
// here, and option lists are searched by name.
constexpr KeywordEntry kSetOnlyKeywords[] = {{"SET", 220}, kEndOfKeywords};

ViewServicesAccess viewServicesAccess;

struct KindDescriptors {
    ObjectClassInfo infos[kClassDescriptorCount];
    std::mutex guard;
};

KindDescriptors& Kinds() {
    static KindDescriptors kinds;
    return kinds;
}

}  // namespace

const ObjectClassInfo& BaseClassInfo() {
    static const ObjectClassInfo info;
    return info;
}

const ObjectClassInfo* KindClassInfo(ClassDescriptorKind kind, const KeywordEntry* keywords, const char* extension) {
    ObjectClassInfo* info = MutableKindClassInfo(kind);
    // A kind out of range still gets a usable descriptor, the shared base one, which is never
    // filled in here.
    if (!info) return &BaseClassInfo();
    if (keywords || extension) {
        // Objects of one kind may ask from several threads; what they give
        // is set once and never changes after.
        std::lock_guard<std::mutex> lock(Kinds().guard);
        if (keywords && !info->keywords) info->keywords = keywords;
        // At most 4 characters are copied into the zeroed array of 5, so the last byte stays the
        // terminating NUL: ".abcde" is kept as ".abc".
        if (extension && !info->fileExtension[0])
            std::strncpy(info->fileExtension, extension, sizeof info->fileExtension - 1);
    }
    return info;
}

ObjectClassInfo* MutableKindClassInfo(ClassDescriptorKind kind) {
    if (kind < 0 || kind >= kClassDescriptorCount) return nullptr;
    return &Kinds().infos[kind];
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
    // Both sides are put in upper case, so the option item "a=5" is found by "a" and by "A".
    vstring wanted(name);
    wanted.MakeUpperAll();
    for (int index = 0; index < count; ++index) {
        vstring key(items[index].FindChar('=') ? items[index].LeftOfEquals() : items[index]);
        key.MakeUpperAll();
        if (key.Equals(wanted)) return true;
    }
    return false;
}
