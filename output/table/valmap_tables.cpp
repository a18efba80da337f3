// The table views of value maps.
#include "output/table/valmap_tables.h"

#include <ctime>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/object_list.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"

namespace {

// Column widths, in tenths of a character as every table keeps them, as the
// map's window lays them out.
constexpr int kValueColumnWidth = 140;
constexpr int kLabelColumnWidth = 440;
constexpr int kUsageColumnWidth = 400;

}  // namespace

DenseTable* MakeValMapEditingTable(ValMap& map) {
    if (ErrorPending()) return nullptr;
    const int rows = map.Count() + 2;
    auto* table = new DenseTable(2, rows, kLabelColumnWidth, 0);
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    table->SetColumnWidth(0, kValueColumnWidth);
    table->SetTextCharsAndFlags(0, 0, "Value", kCellFixed);
    table->SetTextCharsAndFlags(1, 0, "Label", kCellFixed);
    const vstring& blankLabel = map.Entry(0).label;
    table->SetTextCharsAndFlags(0, 1, "<blank>", kCellFixed);
    table->SetTextCharsAndFlags(1, 1, blankLabel.IsEmpty() ? "<blank>" : blankLabel.c_str(), kCellFixed);
    table->SetTextCharsAndFlags(0, 2, "<  NA  >", kCellFixed);
    table->SetTextCharsAndFlags(1, 2, map.Entry(1).label.c_str(), kCellFixed);
    for (int entry = 2; entry < map.Count(); ++entry) {
        const ValLabel& e = map.Entry(entry);
        std::string value = e.valueText.c_str();
        // An overlapping numeric entry is shown quoted: it is used as a text.
        if ((e.kind & kValText) && e.kind != kValText) value = "\"" + value + "\"";
        table->SetTextChars(0, entry + 2, value.c_str());
        table->SetTextChars(1, entry + 2, e.label.c_str());
    }
    table->SetTitle(map.GetNameText());
    return table;
}

DenseTable* MakeValMapUsageTable(ValMap& map) {
    if (ErrorPending()) return nullptr;
    std::vector<series*> numeric, alpha;
    map.ListUsingSeries(numeric, alpha);
    if (ErrorPending()) return nullptr;  // the user broke off
    int total = 0;
    if (objectList* objects = CurrentObjectList())
        for (int i = 0; i < objects->Count(); ++i)
            if (object* member = objects->At(i); member && member->IsSeries() && member->IsListed()) ++total;
    std::vector<std::string> lines;
    std::vector<bool> rules;
    auto line = [&](const std::string& text) {
        lines.push_back(text);
        rules.push_back(false);
    };
    auto rule = [&] {
        lines.push_back("");
        rules.push_back(true);
    };
    line(std::string("Series using valmap ") + map.GetNameChars());
    line(FormatDateTimeHeader(std::time(nullptr)).c_str());
    line("Total number of series: " + std::to_string(total));
    rule();
    auto group = [&](const char* title, const std::vector<series*>& members) {
        if (members.empty()) return;
        line(std::string(title) + " (" + std::to_string(members.size()) + ")");
        rule();
        for (series* member : members) line(LowerAscii(member->GetNameChars()));
        rule();
    };
    group("Numeric series", numeric);
    group("Alpha series", alpha);
    auto* table = new DenseTable(1, static_cast<int>(lines.size()), kUsageColumnWidth, 0);
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    for (size_t row = 0; row < lines.size(); ++row) {
        if (rules[row]) table->SetRowLine(static_cast<int>(row), 0, 0);
        else table->SetTextCharsAndFlags(0, static_cast<int>(row), lines[row].c_str(), kCellFixed);
    }
    return table;
}

void RegisterValMapTables() {
    ValMapViewAccess access;
    access.MakeEditingTable = [](ValMap* map) -> viewObject* { return map ? MakeValMapEditingTable(*map) : nullptr; };
    access.MakeUsageTable = [](ValMap* map) -> viewObject* { return map ? MakeValMapUsageTable(*map) : nullptr; };
    RegisterValMapViewAccess(access);
}
