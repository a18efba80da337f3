// Pasting series from one workfile page into another: each series is asked
// about in the link and paste dialog (unless "OK to All" answered for the
// rest) and arrives with its values copied or as a link, under the name the
// dialog expands.
#pragma once

#include <string>
#include <vector>

class workfile;
struct LinkSpecRecord;

// The record the paste fills for a series of source pasted into page: the
// source's names, the pattern "*", the pages' frequencies (frequency
// conversion, raw copy between undated pages, conversion from low to high
// available), whether a link can be made (both pages of one workfile) and
// whether the source holds texts. By date unless the pages are undated.
void FillPasteRecord(LinkSpecRecord& record, workfile* page, workfile* source, const char* sourceName);
// The template the paste shows for the record: "LINK_PASTEALPHA" for texts,
// "LINK_PASTE" where a link can be made, "LINK_PASTEFC" where only the
// conversion between frequencies is asked, else "LINK_PASTE_NAME".
const char* PasteTemplateFor(const LinkSpecRecord& record);
// The COPY options and identifier words that give the record's choices to a
// copy by value ("C=S", "C=MEAN SMPL=..." and "@SRC ... @DEST ...").
std::string PasteCopyOptions(const LinkSpecRecord& record);
std::string PasteCopyIdentifiers(const LinkSpecRecord& record);

// A page as COPY names it: the workfile, a backslash, the page and a
// backslash (the page alone and a backslash outside a workfile).
std::string PageCopySpecification(workfile* page);

// Pastes the named series of source into page, asking for each; false when
// "Cancel All" stopped the paste (the series before it stay pasted).
// Errors of one series are left pending and end the paste. A copy by value
// replaces an object of its name, or with askOnClash lets COPY ask.
bool PasteSeriesBetweenPages(workfile* page, workfile* source, const std::vector<std::string>& names,
                             bool askOnClash);
