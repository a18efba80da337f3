// RESAMPLE of series and groups: new series filled with observations drawn
// from the sources over an input sample, with replacement (optionally in
// blocks and by weights) or without (a permutation); the members of a group
// share the draws so that rows stay together.
#pragma once

class series;
class series_list;
class viewObject;
class vstring;
struct OptionList;

// The procedures; they show nothing (null). Errors stay pending, and then
// no output series is made or changed. With `showDialog` (the window's
// menu) the dialog's settings replace the options but the group's name;
// Cancel changes nothing and leaves no error.
viewObject* ResampleSeries(series& source, const OptionList& options, const vstring& arguments,
                           bool showDialog = false);
viewObject* ResampleGroup(series_list& group, const OptionList& options, const vstring& arguments,
                          bool showDialog = false);
