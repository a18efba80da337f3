// dependencySpec, the record with which a named object that is computed from
// other objects names its sources and knows its dependents. The object base
// owns it through the header and asks it whether the object must be
// recomputed.
#pragma once

class dependencySpec {
public:
    virtual ~dependencySpec() = default;
    // Nonzero when the owner had to be brought up to date.
    virtual int NeedsRecalc() { return 0; }
};
