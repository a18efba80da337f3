// coef_list, the coefficient list: individual elements of coefficient
// vectors (C(1) C(2) B(4)) in the order an estimator treats them as
// parameters. Each member's shift is the element's index, so the list's
// element pointers point straight at the coefficient values: estimators read
// starting values and write estimates through them.
#pragma once

#include "core/objects/type_codes.h"
#include "data/lists/var_list.h"

class command;

class coef_list : public var_list {
public:
    explicit coef_list(int capacity);
    // The coefficient elements that the command's text names (C alone is
    // C(1)); the first error stops the reading.
    explicit coef_list(command& text);
    // The same elements from the text's words split already
    // (SplitListWords): the list is what reading the text makes, and the
    // error that stopped the reading is raised after the elements before it.
    explicit coef_list(const ListItemWords& words);
    ~coef_list() override;

    int GetTypeCode() const override { return kTypeCoefList; }
    // A column: one row per member.
    int GetCols() override { return 1; }
};
