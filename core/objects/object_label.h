// ObjectLabel, the description of a named object, owned by its header and
// made when first needed; here its text fields.
#pragma once

#include "core/text/vstring.h"

class ObjectLabel {
public:
    vstring description;  // field 0
    vstring displayName;  // field 1, shown in place of the name
    vstring source;       // field 2
    vstring units;        // field 3
};
