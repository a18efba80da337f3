// libFuzzer target of the statistical layer records (86 to 99): the input
// is cut into a layer list of option records (their fields, legend labels
// and sub-record) and read field by field. Reading must end with a list or
// an error, never read outside a record's bytes; a list that reads must
// write and read back equal.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/text/current_error.h"
#include "fuzz/fuzz_startup.h"
#include "graph/stat_layer_records.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_records.h"

namespace {

const int kListTypes[] = {86, 92, 97};
const int kOptionTypes[] = {87, 88, 89, 90, 91, 93, 94, 95, 96, 98, 99, 92};

// The next n bytes of the input (fewer at its end).
std::vector<unsigned char> Take(const uint8_t*& data, size_t& size, size_t n) {
    if (n > size) n = size;
    std::vector<unsigned char> out(data, data + n);
    data += n;
    size -= n;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        SilenceErrorDisplay();
        return true;
    }();
    (void)started;
    ClearError();
    if (size < 1) return 0;
    StatLayerList stored;
    stored.recordType = kListTypes[data[0] % 3];
    ++data;
    --size;
    // Each option: its type, the length of its fields, the fields, the
    // legend labels, then a sub-record kind (0 none, odd a vector, even a
    // distribution record) with its length and bytes.
    while (size >= 2 && stored.options.size() < 64) {
        auto option = std::make_unique<StatLayerOption>();
        option->recordType = kOptionTypes[data[0] % 12];
        const size_t length = data[1] % 64;
        data += 2;
        size -= 2;
        option->fields = Take(data, size, length);
        if (size > 0) option->legendLabelMode = Take(data, size, 1)[0];
        if (size >= 2) {
            const int kind = data[0] % 3;
            const size_t subLength = data[1];
            data += 2;
            size -= 2;
            if (kind == 1) {
                option->vectorType = 14;
                option->vectorPrefix = Take(data, size, subLength < 22 ? subLength : 22);
                option->vectorBulk = Take(data, size, subLength);
            } else if (kind == 2) {
                option->vectorType = 93;
                option->vectorPrefix = Take(data, size, subLength);
            }
        }
        stored.options.push_back(std::move(option));
    }
    auto list = ListFromStored(stored);
    if (!list) {
        ClearError();
        return 0;
    }
    for (int i = 0; i < list->Count(); ++i) {
        (void)list->At(i)->ToOptionText();
        ClearError();
    }
    auto again = ListToStored(*list);
    auto back = again ? ListFromStored(*again) : nullptr;
    if (!back || back->Count() != list->Count()) __builtin_trap();
    for (int i = 0; i < list->Count(); ++i)
        if (!back->At(i)->Equals(*list->At(i)) || back->At(i)->legendLabels != list->At(i)->legendLabels)
            __builtin_trap();
    ClearError();
    return 0;
}
