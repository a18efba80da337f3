// Writing the current page to a foreign dataset: series chosen by the
// pattern lists, the value maps that go with them as map tables, the
// observations of the write sample, and a failed write that leaves the
// dataset on disk as it was.
#pragma once

class vstring;

// Writes series and value maps of the current page into the dataset that
// text names: the path, table words and @-clauses; options the command's
// kMaxOptions option texts (null: none). Failure is the pending error.
void WriteWorkfileToDataset(const char* text, const vstring* options);
