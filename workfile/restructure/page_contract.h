// PAGECONTRACT's engine: a page keeps only the observations of a sample,
// in place, and keeps its dates or identifiers through a restructure.
#pragma once

#include <string>

class workfile;

// The text of the question asked before dropping observations.
std::string ContractQuestion(int dropped);
// Keeps the observations of the sample text (null: the page's current
// sample) and drops the others. A sample of every observation changes
// nothing; an empty one is error 1095; a declined question (error 999)
// and sample errors leave the page as it was. The dates survive through
// the page's identifier series, a series already holding the page's dates,
// or a new OBSID series; constant identifiers drop out of the restructure.
// 1 on success (also when nothing changed); 0 with the error set.
int ContractPage(workfile* page, const std::string* sampleText);
