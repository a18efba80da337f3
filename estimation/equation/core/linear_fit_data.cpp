// The column views of a linear estimation's data.
#include "estimation/equation/core/linear_fit_data.h"

DesignColumns DesignColumns::Of(const RealMatrix& m) {
    DesignColumns view;
    view.rows = m.rows;
    for (int j = 0; j < m.columns; ++j) view.columns.push_back(&m(0, j));
    return view;
}

DesignColumns LinearFitData::Design() const { return columns.Count() > 0 ? columns : DesignColumns::Of(design); }
