// The pool's keyword tables and the procedures over its series that the
// command dispatch runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Pool;
class series;
class series_list;
class workfile;
class viewObject;
struct KeywordEntry;
struct ObjectClassInfo;
struct OptionList;

// The view and procedure words of pool_words.def, ended by the end row.
const KeywordEntry* PoolCommandKeywords();
const ObjectClassInfo& PoolClassInfo();

// GENR: the assignment computed once per cross-section, "?" and @INGRP
// substituted. Arithmetic errors (60 to 70) of one cross-section do not
// stop the others; the first is pending at the end. Nothing without
// identifiers. Without a text the GENR dialog asks for the equation and
// its sample, again after an error that stopped it (error 80 where no
// dialog can be shown).
void PoolGenr(Pool& pool, const std::string& text);
// DELETE: every expanded pool series (names checked first, ExpandPoolSeriesNames).
void PoolDeleteSeries(Pool& pool, const std::string& text);

// STORE and FETCH of pool series: the series list (the remembered one, or
// the prompt, when the text is empty; remembered), written out with its
// names checked (ExpandPoolSeriesNames), runs as the command STORE or
// FETCH with the non-empty options, each followed by ",", in parentheses.
// An option holding a parenthesis is error 1401.
void PoolStoreOrFetch(Pool& pool, bool fetch, const std::string& text, const OptionList& options);

// UROOT of a pool series (its members by identifier) and COINT of pool
// series, through the panel tests (pool_panel_tests.cpp).
viewObject* PoolUnitRootView(Pool& pool, const std::string& text, const OptionList& options);
viewObject* PoolCointegrationView(Pool& pool, const std::string& text, const OptionList& options);

// MAKESTATS: "series ... @ statistics ...", options B (balanced sample), I
// (individual) or the common sample, O (overwrite existing series).
// Without the series or a statistic word the dialog asks (error 80 in a
// program); interactively the series made open in an untitled group.
void PoolMakeStatistics(Pool& pool, const std::string& text, const OptionList& options);

// The remembered series list, made from the specification when empty: the
// dependent variable and the regressors lower-cased, without instruments,
// @-words, lags, AR terms and the constant.
std::string PoolDefaultSeriesList(Pool& pool);
// The series a procedure works on: the text, or without one (starting
// from the default list when remembering) the "Series List" prompt where
// a dialog may be shown (Cancel: empty). Remembered and expanded when
// asked.
std::string PoolSeriesListText(Pool& pool, const std::string& text, bool remember, bool expand);
// The spreadsheet of a group of unnamed series (the residuals, statistics
// by period), which it owns; null with the error pending.
viewObject* MakeOwnedGroupSheet(std::unique_ptr<series_list> group);
// GROUP and MAKEGROUP: the expanded series list as a group stored under
// the name (untitled, in its window, without one).
void PoolMakeGroup(Pool& pool, const std::string& text, const std::string& name);

// The statistics in their order: observations, mean, median, variance,
// standard deviation, skewness, kurtosis, Jarque-Bera, minimum, maximum.
constexpr int kPoolStatisticCount = 10;
constexpr int kPoolSampleIndividual = 0, kPoolSampleCommon = 1, kPoolSampleBalanced = 2;
// One series per item and selected statistic, named by the item with "?"
// replaced by the statistic's word (X? gives XMEAN, X gives X_MEAN); at
// each observation of the current sample the statistic of the item's
// values across the cross-sections (missing values left out; the common
// sample leaves out the cross-sections missing any item there, the
// balanced sample the observations where any is missing). The series
// made, in order; empty with the error pending.
std::vector<series*> PoolMakeStatSeries(Pool& pool, const bool (&selection)[kPoolStatisticCount], const std::string& text,
                                        int sampleMode, bool overwrite);

// The series of every item (a pool series word) for every cross-section,
// columns[item][cross-section], on the current page, which is returned;
// null with the error pending (446 without identifiers, an item's series
// not found).
workfile* PoolItemSeries(const Pool& pool, const std::vector<std::string>& items,
                         std::vector<std::vector<series*>>& columns);

// The first of base, base01 ... base09, base10 ... base1000 (upper case)
// that names no object when any identifier is appended; error 500 when
// none is free.
std::string PoolFindFreeBaseName(const Pool& pool, const std::string& base);
