// How the general commands reach their dialogs, which live in the window
// kit above this layer. Without a registration (and while a program runs)
// no dialog is shown and a command that lacks its arguments fails with
// error 80.
#pragma once

class vstring;
class workbook;
struct AppendSpec;
struct CopySpec;
struct IdPageSpec;
struct StackSpec;
struct UnstackSpec;

struct CommandDialogAccess {
    // A one-line input of the template ("SeriesList", "Series") prefilled
    // with the text, at most limit characters: 1 on OK with the entry in
    // text, upper case outside double quotes; 0 on Cancel or an empty
    // entry.
    int (*AskArguments)(const char* templateName, int limit, vstring& text) = nullptr;
    // The sort dialog ("WF_Sort"): the keys and the order; 1 on OK.
    int (*RunSortDialog)(vstring& keys, bool* descending) = nullptr;
    // The copy dialog ("OBJ_COPY"): source and destination; 1 on OK.
    int (*RunCopyDialog)(vstring& source, vstring& destination) = nullptr;
    // The sample dialog ("Sample" for the page's sample, "SampleOb" for a
    // sample object, whose check box *setPage says whether the page takes
    // the same sample): the range pairs and the IF condition; 1 on OK.
    int (*RunSampleDialog)(const char* templateName, const char* caption, vstring& range, vstring& condition,
                           int* setPage) = nullptr;
    // The generate dialog ("Genr"): the equation and the sample text; 1 on
    // OK.
    int (*RunGenrDialog)(vstring& equation, vstring& sampleText) = nullptr;
    // The new-object dialog ("OBJ_NEW"): the type (an index into the list
    // of display names) and the name, which starts as "Untitled"; 1 on OK.
    int (*RunNewObjectDialog)(const char* const* typeNames, int typeCount, int* type, vstring& name) = nullptr;
    // The matrix dialog ("OBJ_NEWMATRIX"): the kind (0 matrix, 1 symmetric
    // matrix, 2 vector, 3 coefficient vector) and the sizes; 1 on OK.
    int (*RunMatrixDialog)(int* kind, int* rows, int* columns) = nullptr;
    // The break-links dialog of UNLINK ("WF_UNLINK"): *listed 0 for all
    // links, 1 for the links the list names (names and patterns, at most
    // 65,533 characters); 1 on OK.
    int (*RunUnlinkDialog)(int* listed, vstring& list) = nullptr;
    // Closes every object window of a workfile that is about to go, untitled
    // ones too: what they show refers to the workfile's objects.
    void (*CloseWorkbookWindows)(workbook* book) = nullptr;
    // The link manager ("LINK_MANAGE"), run to its end; its code.
    int (*RunLinkManageDialog)() = nullptr;
    // The dialog of a page made from identifier series
    // ("WF_INDEX_CREATE") over the request; 1 on OK with it filled.
    int (*RunIdPageDialog)(IdPageSpec& spec) = nullptr;
    // PAGECOPY's property sheet over its settings, for a page of that many
    // observations, the current sample including included of them; 1 on
    // OK with the settings filled.
    int (*RunPageCopySheet)(CopySpec& spec, long long observations, long long included) = nullptr;
    // PAGEAPPEND's property sheet over its settings; 1 on OK with the
    // source chosen.
    int (*RunPageAppendSheet)(AppendSpec& spec) = nullptr;
    // The property sheets of PAGESTACK and PAGEUNSTACK; 1 on OK with the
    // settings filled.
    int (*RunPageStackSheet)(StackSpec& spec) = nullptr;
    int (*RunPageUnstackSheet)(UnstackSpec& spec) = nullptr;
};
void RegisterCommandDialogAccess(const CommandDialogAccess& access);
const CommandDialogAccess& GetCommandDialogAccess();
