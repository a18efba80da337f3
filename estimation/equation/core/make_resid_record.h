// The record of MAKERESIDS' dialog ("EQ_MakeResid"), run through the dialog
// host: the kind of residuals and the name of the series. Without the
// window kit (and in a program) the typed kind and the free name hold.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct MakeResidRecord : DialogRecord {
    // 0 ordinary, 1 standardized, 2 generalized.
    int kind = 0;
    // The kinds the equation has not: 1 ordinary, 2 standardized, 4
    // generalized.
    int disabled = 0;
    std::string name;  // 24 characters at most
};
