// The graph views that series, groups and matrices make from a command (a view code from 70 to 89 with its options and argument words); the statistical graph layers provide them at start-up.
#pragma once

class nobject;
class viewObject;
class vstring;
struct OptionList;

struct GraphCommandViewAccess {
    // A new view graph of the object, owned by the caller, with *viewCode
    // set to 52 (the graph view); null with *viewCode 0 when none is made
    // (with the error pending, or without one when there is nothing to show).
    viewObject* (*CreateGraphView)(nobject* object, int* viewCode, const OptionList& options,
                                   const vstring& arguments) = nullptr;
};
void RegisterGraphCommandViewAccess(const GraphCommandViewAccess& access);
const GraphCommandViewAccess& GetGraphCommandViewAccess();
