// HPF, the Hodrick-Prescott filter procedure of a series: the smoothing
// parameter from the options or the frequency rule, the trend and cycle
// series over the last run of the sample, the graph and the stored outputs.
#pragma once

#include "core/text/vstring.h"

class series;
class viewObject;
struct OptionList;

// The procedure. The first word of the arguments names the trend (the
// first free HPTREND01, HPTREND02 ... when none), a second word the cycle;
// the options are a number (lambda), LAMBDA=x or POWER=p. The graph to
// show, or null with an error pending; nothing is stored on an error.
viewObject* HodrickPrescottFilter(series& source, const OptionList& options, const vstring& arguments);
