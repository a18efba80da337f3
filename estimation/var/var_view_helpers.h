// The small steps that the VAR's views share: option words with "=", a
// numeric option word, the check that a save name is free, storing a
// result matrix under a name, the texts of the sample header and the line
// graphs of a group of series (shared with the system).
#pragma once

#include <memory>
#include <string>
#include <vector>

class Graph;
class VAR;
class series;
class series_list;
class vstring;
class workfile;
struct OptionList;
struct VarMatrix;

// The value of "KEY=value" when KEY (upper-cased, blanks trimmed) is one of
// the two names; empty otherwise.
std::string KeyedOptionValue(const vstring& option, const char* first, const char* second);
// A word that is a whole number (strtod reads all of it) into value.
bool NumericOptionWord(const vstring& option, int* value);
// Error 8 with the name when it stands for an object of the page already.
bool NameIsFree(workfile* page, const std::string& name);
// A copy of the values as a new matrix object under the name with the
// remark; the error of the store stays pending.
void StoreVarMatrix(const VarMatrix& values, const std::string& name, const std::string& remark);
// The VAR's name in lower case (the remark of a saved result).
std::string LowerObjectName(VAR& var);
// "first last" of the included rows, as the sample header writes them.
std::string RowSpanText(workfile& page, const std::vector<int>& rows);
// The series of that name on the page, or a new stored one made under it;
// null with the error pending.
series* FindOrMakeSeries(workfile& page, const std::string& name);
// The text after "=" of the first option starting with N (upper-cased):
// the group name of a MAKERESIDS; empty when there is none.
std::string GroupNameOption(const OptionList& options);
// One line graph of each member over the current page's sample, arranged
// as a multiple graph that keeps the group and follows it: the endogenous
// graphs of the VAR and of the system. Null with the error pending (a null
// group is a failure already reported).
Graph* MakeSeriesLineGraphs(std::unique_ptr<series_list> group);
