// The records of the general commands' dialogs and property sheets, which
// the commands run through the dialog host. Without the window kit (and
// while a program runs) no dialog is shown and a command that lacks its
// arguments fails with error 80.
//
// Each record's dialog writes it back on OK and leaves it on Cancel.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"
#include "core/text/vstring.h"

struct AppendSpec;
struct CopySpec;
struct IdPageSpec;
struct StackSpec;
struct UnstackSpec;

// A one-line input ("SeriesList", "Series", "WF_Contract") prefilled with
// the text, at most limit characters; OK writes the entry, upper case
// outside double quotes. An empty entry answers Cancel. With no text and
// offerSelected above 0 the entry starts with the names of up to that many
// numeric series and groups selected in the current workfile's window.
struct ArgumentsRecord : DialogRecord {
    int limit = 0;
    vstring text;
    int offerSelected = 0;
};

// The folder browser of CD without a folder ("DIR_CHOOSE", "Choose a
// directory"): the folder it starts at; OK writes the folder chosen, as
// typed (relative to the working directory unless it starts with "/").
struct DirectoryChoiceRecord : DialogRecord {
    std::string directory;
};

// The sort dialog ("WF_Sort"): the keys and the order.
struct SortKeysRecord : DialogRecord {
    vstring keys;
    bool descending = false;
};

// The copy dialog ("OBJ_COPY"): source and destination.
struct CopyNamesRecord : DialogRecord {
    vstring source;
    vstring destination;
};

// The sample dialog ("Sample" for the page's sample, "SampleOb" for a
// sample object, whose check box setPage says whether the page takes the
// same sample, and whose caption names the object): the range pairs and
// the IF condition.
struct SampleRecord : DialogRecord {
    std::string caption;
    vstring range;
    vstring condition;
    int setPage = 0;
};

// The generate dialog ("Genr"): the equation and the sample text.
struct GenrRecord : DialogRecord {
    vstring equation;
    vstring sampleText;
};

// The new-object dialog ("OBJ_NEW"): the type (an index into the list of
// display names) and the name, which starts as "Untitled".
struct NewObjectRecord : DialogRecord {
    std::vector<std::string> typeNames;
    int type = 0;
    vstring name;
};

// The matrix dialog ("OBJ_NEWMATRIX"): the kind (0 matrix, 1 symmetric
// matrix, 2 vector, 3 coefficient vector) and the sizes.
struct MatrixSizeRecord : DialogRecord {
    int kind = 0;
    int rows = 1;
    int columns = 1;
};

// The break-links dialog of UNLINK ("WF_UNLINK"): listed 0 for all links,
// 1 for the links the list names (names and patterns, at most 65,533
// characters).
struct UnlinkRecord : DialogRecord {
    int listed = 0;
    vstring list;
};

// The dialog of a page made from identifier series ("WF_INDEX_CREATE")
// over the request, which OK fills.
struct IdPageRecord : DialogRecord {
    IdPageSpec* spec = nullptr;
};

// PAGECOPY's property sheet ("Workfile Copy By Link" or "Workfile Copy By
// Value" as the settings copy) over its settings, for a page of that many
// observations, the current sample including included of them.
struct PageCopySheetRecord : DialogRecord {
    CopySpec* spec = nullptr;
    long long observations = 0;
    long long included = 0;
};

// PAGEAPPEND's property sheet ("Workfile Append") over its settings; OK
// leaves the source chosen.
struct PageAppendSheetRecord : DialogRecord {
    AppendSpec* spec = nullptr;
};

// The property sheets of PAGESTACK ("Workfile Stack") and PAGEUNSTACK
// ("Workfile Unstack") over their settings.
struct PageStackSheetRecord : DialogRecord {
    StackSpec* spec = nullptr;
};
struct PageUnstackSheetRecord : DialogRecord {
    UnstackSpec* spec = nullptr;
};
