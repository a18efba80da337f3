// The shell's numbered string entries.
#include "ui/kit/shell_strings.h"

#include <map>

namespace {

// Answers numbered string lookups from two places: a fixed table built at compile time and a map
// filled while the program runs. ShellStringEntry asks the map first and the table second, so
// SetShellStringEntry can replace a fixed text or add a new number without touching the table. The
// map lives for the whole process and has no removal, so a number once set keeps its run-time text
// until it is set again. Callers get their own copy of the text.
struct StringEntry {
    int id;
    const char* text;
};

// The picture formats of graph files; each graph list starts with the type
// the graph is saved as.
#define kWmf "Metafile - Win 3.1 (*.wmf)|*.wmf|"
// These are macros because adjacent string literals join at compile time, which lets each list in
// the constexpr table put the same pieces in its own order. Each piece carries a label, a bar, a
// pattern and a closing bar; without that last bar a pattern would run into the next label. Entry
// 833, for instance, begins with kGif and then names the other six.
#define kEmf "Enhanced Metafile (*.emf)|*.emf|"
#define kEps "Encapsulated PostScript (*.eps)|*.eps|"
#define kBmp "Bitmap (*.bmp)|*.bmp|"
#define kGif "Graphics Interchange Format (*.gif)|*.gif|"
#define kJpg "Joint Photographic Experts Group (*.jpg)|*.jpg|"
#define kPng "Portable Network Graphics (*.png)|*.png|"

// The filters keep their texts as users have always seen them, odd
// punctuation included; each pair ends with the separator "|".
constexpr StringEntry kEntries[] = {
    {802, "Data Bank (*,db)|*.db|"},
    {803, "Data Bank (*dbm) |*.dbm|"},
    {804, "Data Bank (*.dbg)|*.dbg|"},
    {805, "Data Bank (*.dbe)|*.dbe|"},
    {806, "Data Bank (*.dbs)|*.dbs|"},
    {807, "Data Bank (*.dbl)|*.dbl|"},
    {809, "Text-ASCII (*.*)|*.*|"},
    {811, "Data Bank (*.dbt)|*.dbt|"},
    {812, "Data Bank (*.dbr)|*.dbr|"},
    {813, "Data Bank (*.dbv)|*.dbv|"},
    {814, kWmf kEmf kEps kBmp kGif kJpg kPng},
    {819, "Data Bank (*.dbp)|*.dbp|"},
    {826, kEmf kWmf kEps kBmp kGif kJpg kPng},
    {830, ""},
    {831, ""},
    {832, kBmp kWmf kEmf kEps kGif kJpg kPng},
    {833, kGif kWmf kEmf kEps kBmp kJpg kPng},
    {834, kJpg kWmf kEmf kEps kBmp kGif kPng},
    {835, kPng kWmf kEmf kEps kBmp kGif kJpg},
    {836, kEps kWmf kEmf kBmp kGif kJpg kPng},
    {839, "Comma Separated Value (*.csv)|*.csv|Tab Delimited Text-ASCII (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|"
          "Web page (*.htm)|*.htm|"},
    {850, "View Proc Object Print Save Details+/- Show  Fetch Store Delete Genr Sample"},
    {851, "View Proc Object Properties Print Name Freeze Sample Genr Sheet Graph Stats Ident"},
    {852, "View Proc Object Properties Print Name Freeze TransformXXXx Sort Edit+/- Smpl+/- Label+/- Wide+/- Title "
          "Sample Genr"},
    {853, "View Proc Object Print Name Freeze Edit+/- Label+/- Sheet Stats Graph"},
    {854, "View Proc Object Print Name Freeze Sample Sheet Stats Spec"},
    {855, "View  Proc Object Print Name AddText Line/Shade Remove Template Options Zoom"},
    {856, "View Proc Object Print Name Edit+/- CellFmt Grid+/- Title  Comments+/-"},
    {857, "View Proc Object Print Name Freeze TransformXXXx Sort Transpose Edit+/-  Smpl+/-  Title Sample"},
    {858, "View Proc Object Print Name Freeze Estimate Forecast Stats Resids"},
    {859, "View Proc Object Print Name Freeze Estimate Stats Impulse Resids"},
    {860, "View Proc Object Print Name Freeze Solve Scenarios Equations Variables Text"},
    {861, "View Proc Object Print Name Freeze MergeText Estimate Spec Stats Resids"},
    {862, "Run Print Save  SaveAs Cut Copy Paste MergeText Find Replace Encrypt"},
    {863, "Print Save SaveAs Cut Copy Paste Find Replace"},
    {864, "View Proc Object Print Freeze"},
    {865, "View Object Print Name Cut Copy Paste Find Replace"},
    {866, "View Proc Object Print Name Freeze Estimate Define PoolGenr Sheet"},
    {867, "View Proc Object Print Name Freeze Edit+/- Order+/- Smpl+/- Format Title Estimate Define PoolGenr Sample"},
    {869, "View Proc Object Print Name Freeze Edit+/- Font TabOptions RowOptions Title Sample"},
    {870, "View Proc Object UpdateGroup Print Name Freeze Cut Copy Paste Find Replace"},
    {871, "View Proc Object All EasyQuery Query Rename Delete Export"},
    {872, "View Proc Object Print Name Freeze Spec Estimate Stats Forecast"},
    {873, "View Proc Object Cache EasyQuery Query Export"},
    {874, "View Proc Object Print Name Freeze MergeText Estimate Stats Spec"},
    {875, "View Proc Object Print Name Freeze Edit+/- Update Sort Ins Del"},
    {876, "View Proc Object Query-Select Query-AppendSelect Export"},
    {877, "View Proc Object Properties Print Name Freeze TransformXXXx Tree+/- Borders+/- Names+/- Comments+/- "
          "DisplayName+/-"},
    {878, "View Proc Object Print Name Freeze Estimate Rotate Score Stats"},
};

#undef kWmf
#undef kEmf
#undef kEps
#undef kBmp
#undef kGif
#undef kJpg
#undef kPng

std::map<int, std::string>& MadeEntries() {
    // Built on first use, so a call made during another file's static initialisation still finds a
    // working map.
    static std::map<int, std::string> entries;
    return entries;
}

}  // namespace

std::string ShellStringEntry(int id) {
    // Uses find, not the index operator, which would insert an empty text for an unknown number
    // and so hide the fixed entry on the next lookup.
    if (const auto made = MadeEntries().find(id); made != MadeEntries().end()) return made->second;
    // A plain scan, so the table need not stay sorted; if a number stood there twice, the first
    // would win.
    for (const StringEntry& entry : kEntries)
        if (entry.id == id) return entry.text;
    // Reached for numbers in neither place, such as 868, unless one was set at run time.
    return std::string();
}

// Replaces any earlier run-time text for the number; strings already handed out are copies and
// keep the old one.
void SetShellStringEntry(int id, const std::string& text) { MadeEntries()[id] = text; }
