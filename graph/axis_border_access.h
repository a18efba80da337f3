// What an axis border shows of one column, and the hook through which the
// statistical layers build the border graphs of distribution kinds. Kept
// apart from graph.h so that the hook's header stays light.
#pragma once

#include <cstdint>
#include <string>

class Graph;
class nobject;

// One series or matrix column that an axis border shows: its values over
// the owner's observations (those the mask leaves out are not counted), its
// name, and for a link series drawn without a lag the link itself, whose
// source page may give the values instead.
struct AxisBorderColumn {
    const double* values = nullptr;
    int count = 0;
    const unsigned char* included = nullptr;  // null: every observation
    std::string name;
    nobject* link = nullptr;
};

// Builds the border graph of a distribution kind (0x200000 histogram,
// 0x300000 kernel density) under `owner`; registered by the statistical
// layers, without which those kinds give no border.
struct AxisBorderAccess {
    Graph* (*MakeDistributionBorder)(uint32_t kind, const AxisBorderColumn& column, Graph* owner) = nullptr;
};
void RegisterAxisBorderAccess(const AxisBorderAccess& access);
const AxisBorderAccess& GetAxisBorderAccess();
