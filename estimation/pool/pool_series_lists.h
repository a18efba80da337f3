// Pool series: a word holding "?" stands for one series per cross-section,
// and @INGRP(name) for whether a cross-section belongs to a group. These
// write such texts out for one cross-section or for all of them.
#pragma once

#include <string>
#include <vector>

class Pool;

// Rewrites text for one cross-section: with groups, every @INGRP(name)
// call becomes "1" when the identifier is a member of the named group and
// "0" otherwise (error 1057 "in @INGRP(name)" for a name that is no group:
// the text is left partly substituted); with the placeholder, every "?"
// becomes the identifier.
void SubstituteCrossSection(const Pool& pool, std::string& text, const std::string& identifier,
                            bool replacePlaceholder, bool substituteGroups);

// Every word of the text written out: a word with "?" once per
// identifier, an @INGRP word without "?" dropped, any other word kept;
// each followed by a blank. Empty when the pool has no identifiers.
std::string ExpandPoolSeriesList(const Pool& pool, const std::string& text);

// The expansion as object names for a command to work on: every word must
// be a valid object name (error 17 naming it otherwise, and an empty
// list), so that no identifier can put command text into the command
// built from the names. Error 446 without identifiers.
std::vector<std::string> ExpandPoolSeriesNames(const Pool& pool, const std::string& text);
