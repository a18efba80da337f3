// The class descriptors and standard button bars of the application.
#include "ui/kit/class_descriptors.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/settings/program_settings.h"
#include "ui/kit/button_bar.h"

namespace {

// Turns two constant tables into the live class descriptors and button bars. MakeClassDescriptors
// walks DescriptorRows, writes each row into the ObjectClassInfo that MutableKindClassInfo returns
// for its kind, then builds the standard bars from StandardBarRows. The made flag and the standard
// bars live in the single object behind Made, while the kinds' own bars hang as raw pointers on
// their descriptors. ReleaseClassDescriptors undoes this, after which MakeClassDescriptors can run
// again. Outside the span between the two, ClassDescriptor and StandardButtonBar answer null.
struct DescriptorRow {
    ClassDescriptorKind kind;
    int filterEntry;
    const char* extension;
    int captionEntry;
    // Command ids ended by 0; 3999 marks a gap.
    std::vector<int> items;
    // The window kind of the settings' Warn and OneUn options (0 workfile,
    // 1 series and matrices, 2 groups, 3 tables and graphs, 4 equations, 5
    // programs and texts); -1 for kinds without them.
    int confirmKind;
};

// Shared by the three series kinds. The closing 0 has to stay, because ButtonBar gets a bare
// pointer and no length.
const std::vector<int> kSeriesItems = {471, 1236, 274, 1017, 3999, 229, 472, 418, 3999, 202, 218, 1000, 1053, 1003, 1004, 0};
// Used by the kClassSpool descriptor and by standard bar 877, which still get a ButtonBar object
// each.
const std::vector<int> kSpoolItems = {471, 1236, 274, 486, 3999, 229, 472, 418, 3999, 9001, 3999, 301, 298, 299, 300, 6659, 0};

const std::vector<DescriptorRow>& DescriptorRows() {
    // Built on the first call and kept until the program exits, so the data() pointers handed to
    // ButtonBar stay valid.
    static const std::vector<DescriptorRow> rows = {
        {kClassSeries, 802, ".db", 851, kSeriesItems, 1},
        {kClassAlphaSeries, 802, ".dba", 851, kSeriesItems, 1},
        {kClassLinkSeries, 802, ".db", 851, kSeriesItems, 1},
        {kClassMatrix, 803, ".dbm", 853, {471, 1236, 274, 3999, 229, 472, 418, 3999, 481, 231, 3999, 1000, 1004, 1053, 0}, 1},
        {kClassGroup, 812, ".dbr", 854, {471, 1236, 274, 3999, 229, 472, 418, 3999, 202, 1000, 1009, 1002, 0}, 2},
        {kClassValMap, 812, ".dvm", 875, {471, 1236, 274, 3999, 229, 472, 418, 3999, 481, 1219, 1002, 1217, 1218, 0}, -1},
        {kClassGraph, 804, ".dbg", 855, {471, 1236, 274, 3999, 229, 472, 3999, 1215, 1216, 475, 3999, 1214, 1217, 474, 0}, 3},
        {kClassTable, 811, ".dbt", 856, {471, 1236, 274, 3999, 229, 472, 3999, 481, 1012, 1009, 482, 1013, 0}, 3},
        {kClassText, 809, ".txt", 865, {471, 274, 3999, 229, 472, 3999, 24322, 24323, 24324, 24351, 24352, 0}, 5},
        {kClassEquation, 805, ".dbe", 858, {471, 1236, 274, 3999, 229, 472, 418, 3999, 204, 212, 1001, 1003, 0}, 4},
        {kClassVar, 813, ".dbv", 859, {471, 1236, 274, 3999, 229, 472, 418, 3999, 204, 1001, 1004, 1003, 0}, 4},
        {kClassModel, 807, ".dbl", 860, {471, 1236, 274, 3999, 229, 472, 418, 3999, 212, 1031, 3999, 1000, 1001, 1002, 0}, 4},
        {kClassSystem, 806, ".dbs", 861, {471, 1236, 274, 3999, 229, 472, 418, 3999, 225, 204, 1000, 1001, 1003, 0}, 4},
        {kClassPool, 805, ".dbe", 866, {471, 1236, 274, 3999, 229, 472, 418, 3999, 204, 1000, 1018, 1020, 0}, 4},
        {kClassStateSpace, 819, ".dbp", 872, {471, 1236, 274, 3999, 229, 472, 418, 3999, 1000, 204, 1001, 1035, 0}, 4},
        {kClassLogl, 805, ".dbe", 874, {471, 1236, 274, 3999, 229, 472, 418, 3999, 225, 204, 1001, 1000, 0}, 4},
        {kClassSpool, 830, ".spl", 877, kSpoolItems, 3},
        {kClassFactor, 831, ".dbf", 878, {471, 1236, 274, 3999, 229, 472, 418, 3999, 204, 1031, 1019, 3999, 1001, 0}, 4},
        {kClassWorkfile, 811, "", 850, {471, 1236, 274, 3999, 229, 24333, 231, 3999, 272, 226, 227, 1237, 242, 202, 0}, 0},
        {kClassDatabaseFirst, 811, "", 871, {471, 1236, 274, 3999, 1010, 1011, 1012, 3999, 472, 1237, 1020, 0}, -1},
        {kClassDatabaseSecond, 811, "", 876, {471, 1236, 274, 3999, 1011, 1012, 3999, 1020, 0}, -1},
        {kClassDatabaseThird, 811, "", 873, {471, 1236, 274, 3999, 1010, 1011, 1012, 3999, 1020, 0}, -1},
    };
    return rows;
}

struct StandardBarRow {
    int captionEntry;
    std::vector<int> items;
};

const std::vector<StandardBarRow>& StandardBarRows() {
    static const std::vector<StandardBarRow> rows = {
        {863, {229, 24333, 24334, 24322, 24323, 24324, 24351, 24352, 0}},
        {862, {228, 3999, 229, 24333, 24334, 3999, 24322, 24323, 24324, 225, 24351, 24352, 3999, 250, 0}},
        {857, {471, 1236, 274, 3999, 229, 472, 418, 3999, 9000, 483, 284, 3999, 481, 230, 482, 202, 0}},
        {870, {471, 1236, 274, 3999, 284, 3999, 229, 472, 418, 3999, 24322, 24323, 24324, 24351, 24352, 0}},
        {869, {471, 1236, 274, 3999, 229, 472, 418, 3999, 481, 232, 2900, 2910, 482, 202, 0}},
        {867, {471, 1236, 274, 3999, 229, 472, 418, 3999, 481, 284, 230, 1214, 482, 3999, 204, 1000, 1018, 202, 0}},
        {864, {471, 1236, 274, 3999, 229, 418, 0}},
        {852, {471, 1236, 274, 1017, 3999, 229, 472, 418, 3999, 9000, 3999, 483, 481, 230, 231, 284, 482, 202, 218, 0}},
        {877, kSpoolItems},
    };
    return rows;
}

struct Descriptors {
    // Stops a second run, which would overwrite the raw buttonBar pointers and leak the bars of
    // the first.
    bool made = false;
    std::vector<std::pair<int, std::unique_ptr<ButtonBar>>> standardBars;
};

Descriptors& Made() {
    static Descriptors made;
    return made;
}

}  // namespace

void MakeClassDescriptors() {
    Descriptors& made = Made();
    if (made.made) return;
    for (const DescriptorRow& row : DescriptorRows()) {
        ObjectClassInfo* info = MutableKindClassInfo(row.kind);
        // Owned by the descriptor through a raw pointer until ReleaseClassDescriptors deletes it.
        info->buttonBar = new ButtonBar(row.items.data(), row.captionEntry);
        info->resourceNumber = row.filterEntry;
        // Clearing the field and then copying at most one byte less than its size keeps the
        // extension terminated, even if a longer one has to be cut.
        std::memset(info->fileExtension, 0, sizeof info->fileExtension);
        std::strncpy(info->fileExtension, row.extension, sizeof info->fileExtension - 1);
        ProgramSettings& settings = GetProgramSettings();
        // The test is >= 0 because 0 is a real option index, used by kClassWorkfile. A row with
        // -1, such as kClassValMap, gets null for both options, so readers of these pointers must
        // expect null.
        info->askBeforeDeletingUntitled = row.confirmKind >= 0 ? settings.WarnOption(row.confirmKind) : nullptr;
        info->keepOneUntitledWindow = row.confirmKind >= 0 ? settings.OneUnOption(row.confirmKind) : nullptr;
        // Looked up by the class kind and not by confirmKind, so rows with -1 ask for a slot too.
        info->untitledWindowSlot = settings.UntitledWindowSlot(row.kind);
    }
    // Set before the standard bars are built, so ClassDescriptor already answers while their
    // constructors run.
    made.made = true;
    for (const StandardBarRow& row : StandardBarRows())
        made.standardBars.emplace_back(row.captionEntry, std::make_unique<ButtonBar>(row.items.data(), row.captionEntry));
}

void ReleaseClassDescriptors() {
    Descriptors& made = Made();
    made.standardBars.clear();
    if (!made.made) return;
    for (const DescriptorRow& row : DescriptorRows()) {
        ObjectClassInfo* info = MutableKindClassInfo(row.kind);
        delete info->buttonBar;
        info->buttonBar = nullptr;
        // Just the bar was allocated here; the option and slot pointers came from the settings, so
        // they are reset and not deleted.
        info->askBeforeDeletingUntitled = info->keepOneUntitledWindow = nullptr;
        info->untitledWindowSlot = nullptr;
    }
    made.made = false;
}

bool ClassDescriptorsMade() { return Made().made; }

const ObjectClassInfo* ClassDescriptor(ClassDescriptorKind kind) {
    if (!Made().made) return nullptr;
    return MutableKindClassInfo(kind);
}

// The pointer is borrowed and ends with ReleaseClassDescriptors. Entry 877 finds the standard bar,
// not the one on the kClassSpool descriptor.
ButtonBar* StandardButtonBar(int captionEntry) {
    for (auto& [entry, bar] : Made().standardBars)
        if (entry == captionEntry) return bar.get();
    return nullptr;
}
