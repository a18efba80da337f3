// What the tests of the graph procedures share: line graphs over a quarterly range, multiple graphs and a runner of procedure commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "graph/graph.h"

// Runs `graph.word(options) arguments` as the object command would.
inline viewObject* RunGraphProc(Graph& graph, const char* word, const std::vector<const char*>& options,
                                const std::string& arguments) {
    OptionList list;
    for (const char* option : options) list.Add(option);
    int code = graph.ViewCodeFromWord(word);
    return graph.RunProc(&code, list, vstring(arguments.c_str()));
}

// A line layer of `columns` over a quarterly range from 1990Q1 (or an
// undated one), the series named S1, S2, ...
inline GraphLayer* AddLines(Graph& graph, const std::vector<std::vector<double>>& columns, bool quarterly = true) {
    std::vector<const double*> pointers;
    for (const auto& column : columns) pointers.push_back(column.data());
    const int32_t n = columns.empty() ? 0 : static_cast<int32_t>(columns.front().size());
    GraphLayer* layer = graph.AddDataLayers(0x10, 0, pointers, n, nullptr);
    if (quarterly) {
        auto range = std::make_shared<vsample>();
        range->InitCalendar(1, "1990Q1", 0);
        range->SetObsCount(n);
        layer->dateRange = range;
        layer->frequency = 1;
    }
    graph.PrepareLayers();
    for (size_t k = 0; k < columns.size(); ++k) graph.SetElementName(static_cast<int>(k), ("S" + std::to_string(k + 1)).c_str());
    return layer;
}

// A member graph appended to a multiple graph, with one line of n observations.
inline Graph* AddLineMember(Graph* root, int n) {
    auto* member = new Graph(root);
    root->AddChild(member);
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = i % 5;
    AddLines(*member, {values});
    return member;
}
