// @CONVERT of the series and groups: their values over a sample as a new
// column vector or matrix.
#pragma once

class nobject;
class nvMatrix;

// A series gives a new column vector of its values at the included
// observations (read from observation t + offset for each t), a group a
// new matrix with one column per member over the same observations; the
// sample is the sample object given, or the page's current sample when
// null. Any other kind: error 163 with the type's name, and null. Missing
// values stay in place.
nvMatrix* ConvertSeriesOrGroup(nobject* source, int offset, nobject* over);
