// SpoolViewObject, the spool: an ordered document of tables, graphs, text
// objects and nested spools, with one WinInfo display record per member,
// its geometry (width modes, scales, layout and zoom), its procedures, its
// text and RTF output, printing and its stored record (type 107).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/objects/class_info.h"
#include "core/objects/type_codes.h"
#include "output/table/table_entries.h"
#include "workfile/pages/workfile.h"

class OutputFilter;
class Spool;
class SpoolViewObject;
class workIOFile;
struct RecordHeader;

// What the spool asks of the pane that shows it (the spool window fills
// it); a spool without a pane only keeps its geometry.
class SpoolPane {
public:
    virtual ~SpoolPane() = default;
    // Repaints what changed (sizes, labels, the tree).
    virtual void Refresh() = 0;
    // Makes the pane again at the scroll position, as a mode change needs.
    virtual void Rebuild(int scrollX, int scrollY) = 0;
    // Makes the pane again where it is scrolled to (a removal keeps the
    // reader's place).
    virtual void RebuildInPlace() { Rebuild(0, 0); }
    // Selects the member in the tree (-1 for none).
    virtual void SelectInTree(int index) = 0;
    // The member is about to leave its spool (deleted or moved): whatever
    // shows it goes while it still exists.
    virtual void ForgetMember(viewObject* member) { (void)member; }
};

// Flag bits of a spool's display word.
enum SpoolFlagCode : unsigned {
    kSpoolTree = 0x2,
    kSpoolBorders = 0x4,
    kSpoolTableTitles = 0x10,
    kSpoolNames = 0x20,
    kSpoolMargins = 0x100,
    kSpoolDisplayNames = 0x200,
    kSpoolFixed = 0x400,
    kSpoolComments = 0x800,
};
constexpr unsigned kSpoolDefaultFlags = 0x116;

// Width modes, one for graphs and one for tables and texts.
enum SpoolWidthModeCode { kWidthVariableLimit = 1, kWidthVariable = 2, kWidthFixed = 3 };

// The most members one spool holds, nested spools' members counted.
constexpr int kSpoolMemberLimit = 65000;

// Limits, fixed widths, margins, indents and spacing are tenths of an inch.
// A width limit or fixed width is accepted when 5 <= w <= 200 (0.5 to 20
// inches, both ends included), by the procedures and the dialogs alike.
constexpr double kLeastWidthLimit = 5;
constexpr double kGreatestWidthLimit = 200;
bool IsWidthLimitInRange(double tenths);

// The display record a spool keeps for each member. Sizes are pixels.
struct WinInfo {
    int laidOut = 0;
    int shown = 1;
    int expanded = 1;
    void* pane = nullptr;  // the member's pane inside the spool pane; never copied
    double x = -1, y = -1;
    double limitScale = 1;
    double variableScale = 1;
    double fixedScale = 1;
    int current = 0;
    double shownHeight = 0, shownWidth = 0;    // at the effective scale; 0 = stale
    double nativeHeight = -1, nativeWidth = -1;  // at scale 1; -1 = unknown
    int horizontalIndent = 0, verticalIndent = 0;
    int labelHeight = -1;
    SpoolViewObject* owner = nullptr;

    // Mode 1 the smaller of limit and variable scale, 2 variable, 3 fixed,
    // any other -1.
    double GetScale(int mode) const;
    // Refuses x <= 0; modes 1 and 2 store the variable scale, 3 the fixed.
    void SetScale(double x, int mode);
    void SetLimitScale(double x) { limitScale = x; }
    double GetEffectiveScale(int mode) const;
    double GetCachedHeight() const { return shown ? shownHeight : 0; }
    // Widths are kept inside the range of a 32-bit pixel count.
    void SetCachedWidth(double width);
    // Stores the indent and moves x by the change in pixels.
    void SetHorizontalIndent(int tenths);
    // A copy made for a new member: laid out, without pane or cached sizes.
    WinInfo CopyForNewMember() const;
};

// The print options the spool reads when it prints or writes itself as text.
struct SpoolPrintOptions {
    int printMode = 0;  // 0 continuous, 1 print to fit, 2 individual
    int applyToChildren = 0;
    int printTitles = 0;
    int printComments = 0;
    int childSize = 0;  // 0 native, 1 screen proportional
    int customSize = 0;
    double percent = 100;
};
SpoolPrintOptions& TheSpoolPrintOptions();

class SpoolViewObject : public obHolder {
public:
    // An empty untitled spool with the defaults and a record of its own.
    SpoolViewObject();
    // Deletes the members last first, every record, and its own record when
    // it is the root of its tree.
    ~SpoolViewObject() override;

    static SpoolViewObject* Construct() { return new SpoolViewObject(); }
    // Named after the text; with store, also renamed into the current page.
    static SpoolViewObject* ConstructFromObject(const char* name, bool store);
    // A deep copy: settings, own record and every member.
    static SpoolViewObject* ConstructCopy(const SpoolViewObject& source);
    // The reader of record 107; null with the error set.
    static SpoolViewObject* ConstructFromRecord(workIOFile* file, const RecordHeader& header);

    // --- object interface ----------------------------------------------------------
    int GetTypeCode() const override { return kTypeSpool; }
    int Write(diskBuffer* stream, void* context) override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    const KeywordEntry* GetMemberTable() const override;
    // While a member is open for editing, the descriptor is the spool's
    // own copy with the edited member's button bar, and the view and
    // procedure menus are the member's; otherwise the spool's (110, 112).
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override;
    int GetProcMenuIndex() const override;
    int ViewCodeFromWord(const char* word) override;
    // While a member is open for editing, the member builds the view (with
    // the spool's window as its window) and it becomes the substitute view;
    // otherwise the spool is its own view.
    viewObject* MakeView(int viewCode, int flag) override;
    // The view shown in place of the member being edited, null when none.
    viewObject* GetSubstituteView() const { return substituteView_; }
    // The member (of a spool on the edit chain) open for editing, when it
    // is not itself a spool; null when none.
    viewObject* GetEditedMember() const;
    // What a store to a database takes from this spool's window: the
    // member open for editing, else the spool.
    nobject* GetStoredObject();
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    viewObject* MakeFrozenCopy() override { return ConstructCopy(*this); }
    // Prints to a PDF file (the printer text names it) through the print
    // manager; an empty spool starts no job.
    void Print(const char* printerText, int flags) override;
    int GetPrintWidth() const override;
    int GetPrintHeight() const override;
    void ResetSelection() override;

    // --- members ---------------------------------------------------------------------
    int GetMemberCount() const { return static_cast<int>(members_.size()); }
    viewObject* GetMember(int index) const;
    WinInfo* GetRecord(int index) const;
    WinInfo* GetOwnRecord() const { return ownRecord_; }
    SpoolViewObject* GetParent() const { return parent_; }
    SpoolViewObject* GetRootSpool();
    bool IsAncestorOf(const SpoolViewObject* other) const;
    // "GRAPH", "TABLE", "TEXT" or "SPOOL"; "" for other types.
    static const char* GetMemberTypeName(int typeCode);
    int CountLeafMembers() const;
    // A member reference: a 1-based position or a path of names separated by
    // "/". The holding spool and the index, or false.
    bool FindMember(const vstring& reference, SpoolViewObject** holder, int* index);
    // Error 1548 for the reference ("Object #" and the number, or "The
    // object " and the quoted name).
    static void SetMemberNotFound(const vstring& reference);
    // Takes the object (deleting it when refused). Position -1 appends; scale
    // -1 means 1. 1 on success, 0 when refused.
    int InsertMember(viewObject* member, int position, double scale, bool refresh, bool autoName,
                     const WinInfo* model);
    // Removes the member, deleting it when asked, otherwise detaching it. 1
    // when removed, 0 when declined or not found.
    int RemoveMember(int index, bool deleteMember, bool refresh, bool confirm);
    // Moves a member of the source spool to the position of this spool.
    // Errors 1573 (fixed spools) and 1575 (a spool into itself).
    int MoveMember(int index, SpoolViewObject* source, int position);
    // Moves the members of the nested spool at the index (every nested
    // spool for -1) into this spool in its place, recursively.
    int Flatten(int index);
    void FlattenInto(int index);
    viewObject* CopyMember(int index);
    // The base upper-cased (empty: "VAR") with one more than the larger of
    // the counter and the highest number that follows the base in a member
    // name; unchanged when nothing begins with it and counter is -1.
    std::string MakeUniqueMemberName(const std::string& base, int counter) const;
    bool IsMemberNameFree(const std::string& name, int skipIndex) const;
    // Renames the member and keeps the name index.
    void SetMemberName(int index, const char* name);
    vstring GetMemberTitle(int index);
    int GetUntitledCounter() const { return untitledCounter_; }

    // --- settings and geometry (spool_layout.cpp) ------------------------------------
    unsigned GetFlags() const { return flags_; }
    void SetFlags(unsigned flags) { flags_ = flags; }
    bool IsFixed() const;
    bool LabelsOn() const { return (flags_ & (kSpoolNames | kSpoolComments)) != 0; }
    int GetTopMargin() const { return topMargin_; }
    int GetLeftMargin() const { return leftMargin_; }
    int GetVerticalSpacing() const { return verticalSpacing_; }
    int GetTreeWidth() const { return treeWidth_; }
    void SetTreeWidth(int pixels) { treeWidth_ = pixels < 10 ? 10 : pixels; }
    int GetGraphMode() const { return graphMode_; }
    int GetTableMode() const { return tableMode_; }
    double GetGraphWidthLimit() const { return graphWidthLimit_; }
    double GetTableWidthLimit() const { return tableWidthLimit_; }
    double GetFixedGraphWidth() const { return fixedGraphWidth_; }
    const LogFont& GetLabelFont() const { return labelFont_; }
    void SetFont(const LogFont& font);
    int GetLineHeight() const { return lineHeight_; }

    // The mode of the member's type: graph mode, table mode for tables and
    // texts, 2 for nested spools, 0 for others.
    int GetWidthMode(int index) const;
    double GetZoom() const;
    double GetEffectiveZoom() const;
    // Also measures the display ratios: the spool's size at the zoom over
    // its size at 1 (1 for an empty spool).
    void SetZoom(double x);
    double GetWidthRatio() const { return widthRatio_; }
    double GetHeightRatio() const { return heightRatio_; }
    void SetWidthLimit(int type, double tenths, bool recurse);
    void SetFixedGraphWidth(double tenths);
    int SetVerticalSpacing(int tenths);
    int SetMargins(int left, int top);
    int SetMemberHorizIndent(int index, int tenths);
    int SetMemberVertIndent(int index, int tenths);
    void SetDisplayMode(int type, int mode);
    bool CanSetWidth(int type) const;
    int SetWidthAll(int type, double inches, bool check);
    int SetMemberWidth(int index, int type, double inches, bool check);
    void SetMemberScale(int index, double scale, int mode);
    void ResetVariableScales(int type);
    double GetMemberScale(int index, int mode);
    double GetMemberRawScale(int index) const;
    double GetNaturalHeight(int index);
    double GetNaturalWidth(int index);
    double GetMemberHeight(int index, double scale);
    double GetMemberWidth(int index, double scale);
    int GetTitleHeight(const WinInfo* record) const;
    int GetCommentHeight(int index);
    int GetSpacingPixels() const;
    double GetHalfSpacing(int index, bool first);
    int GetMemberVertIndentPixels(int index) const;
    int GetShownVertIndentPixels(int index);
    int GetMemberIndentX(int index, bool withoutMargin) const;
    int GetMemberIndentPixels(int index) const;
    bool MarginsApply() const;
    int GetLeftMarginPixels() const;
    int GetTopMarginPixels() const;
    int GetSelectionFrameWidth() const;
    bool IsMemberShown(const WinInfo* record, int index) const;
    int CountShownMembers() const;
    void ShowMembers(bool shown, int type);
    void ShowMember(int index, bool shown);
    void SelectMember(int index, bool adjust, bool redraw);
    void ShiftMembers(int from, double dx, double dy);
    void InvalidateSizes();
    void ResetLayout();
    void SetDisplayNamesFlag(bool on);
    // The layout pass: positions in the records, the total height; the x of
    // the last member laid out in *lastX when given.
    int LayOut(int* lastX = nullptr);
    int MeasureHeight(int flags, double scale);
    int MeasureWidth(int flags, double scale);
    int GetEditMode() const { return editMode_; }
    int GetCurrentMember() const { return currentMember_; }
    // The pane that shows the spool (not owned), null when none.
    SpoolPane* GetSpoolPane() const { return pane_; }
    void SetSpoolPane(SpoolPane* pane) { pane_ = pane; }
    // Rebuilds the root spool's pane, when it has one.
    void RebuildWindow();
    void RefreshPane();

    // --- edit mode (spool_edit.cpp) ---------------------------------------------------
    // A member opened inside the spool's window. The spool editing a member
    // is in edit mode; a nested spool so opened is its edited child, whose
    // own members the user then works on.
    SpoolViewObject* GetEditedChild() const { return editedChild_; }
    // The innermost spool in edit mode on the chain from the root down.
    SpoolViewObject* GetEditSpool();
    // The spool whose members the window's commands act on: the edit
    // spool's edited child, else the edit spool.
    SpoolViewObject* GetActiveSpool();
    // Opens the member: error 1552 for a hidden member (0). Another member
    // the spool is editing is left first; every ancestor records the path.
    int EditMember(int index);
    // On opens the current member; off leaves this spool's edit (one level:
    // the spools above keep theirs).
    void SetEditMode(bool on);
    // Where the member's own drawing starts: its y below the label band.
    double GetMemberTop(int index);
    // The y of the member of spool (this spool or one below it) in this
    // spool's pane; 0 when spool lies above this one; -1 when it lies
    // elsewhere, is editing, or the member is not shown in the pane.
    int GetMemberPanePosition(int index, SpoolViewObject* spool);
    // The window's scroll origin and tree position kept over an edit.
    int GetSavedScrollX() const { return savedScrollX_; }
    int GetSavedScrollY() const { return savedScrollY_; }
    void SetSavedScroll(int x, int y) {
        savedScrollX_ = x;
        savedScrollY_ = y;
    }
    int GetSavedTreePosition() const { return savedTreePosition_; }
    void SetSavedTreePosition(int position) { savedTreePosition_ = position; }
    // The untitled counter, lowered when the member it last numbered is
    // renamed.
    void SetUntitledCounter(int counter) { untitledCounter_ = counter; }

    // --- output (spool_output.cpp) -----------------------------------------------------
    // Plain text: titles and comments when the print options ask, tables as
    // their text, texts as they are, nested spools recursively, graphs
    // nothing; CR LF line ends.
    void WriteAsText(Spool& sink);
    void WriteAsRtf(Spool& sink, OutputFilter& filter);

    // --- procedures (spool_procedures.cpp) ---------------------------------------------
    int ProcInsert(const OptionList& options, const vstring& arguments, bool append);
    int ProcRemove(const vstring& arguments);
    int ProcMove(const OptionList& options, const vstring& arguments);
    int ProcExtract(const OptionList& options, const vstring& arguments);
    int ProcPrint(const vstring& arguments);
    int ProcName(const vstring& arguments);
    int ProcDisplayName(const vstring& arguments);
    int ProcComment(const vstring& arguments);
    int ProcIndent(const vstring& arguments, bool vertical);
    int ProcSpacingOrMargin(const OptionList& options, const vstring& arguments, int which);
    int ProcOptions(const vstring& arguments);
    int ProcWidth(const OptionList& options, const vstring& arguments);
    int ProcTableMode(const OptionList& options, const vstring& arguments);
    int ProcGraphMode(const OptionList& options, const vstring& arguments);
    int ProcFlatten(const vstring& arguments);
    // LOC and OFFSET: the destination spool and position, false with error
    // 1548 or 1577.
    bool ResolvePosition(const OptionList& options, SpoolViewObject** destination, int* position);

    // Pixels per tenth of an inch of the screen, recomputed when a spool is
    // made or read.
    static double HorizontalFactor();
    static double VerticalFactor();

private:
    friend struct SpoolRecordCodec;
    void InitDefaults();
    void MeasureLabelFont();
    void MeasureNative(int index, double* width, double* height);
    double ScaleForMode(int index, int mode) const;
    void IndexName(const std::string& name);
    void UnindexName(const std::string& name);
    int HighestNumberAfter(const std::string& base) const;
    int CommentLineCount(int index) const;
    void CopyMembersFrom(const SpoolViewObject& source);

    std::vector<viewObject*> members_;  // owned
    std::vector<WinInfo*> records_;     // owned, one per member
    unsigned flags_ = kSpoolDefaultFlags;
    int editMode_ = 0;
    int topMargin_ = 2, leftMargin_ = 2, verticalSpacing_ = 2;
    int currentMember_ = -1;
    int treeWidth_ = 120;
    int moveGuard_ = 0;
    int lineHeight_ = 0, characterWidth_ = 0, baseLineHeight_ = 0;
    double cachedWidth_ = 0, cachedHeight_ = 0;
    LogFont labelFont_;
    double graphWidthLimit_ = 80;
    double fixedGraphWidth_ = 80;
    double tableWidthLimit_ = 80;
    int graphMode_ = kWidthFixed;
    int tableMode_ = kWidthVariable;
    SpoolViewObject* parent_ = nullptr;
    WinInfo* ownRecord_ = nullptr;  // owned while this spool is the root
    int untitledCounter_ = 0;
    int printFlag_ = 0;
    SpoolPane* pane_ = nullptr;
    SpoolViewObject* editedChild_ = nullptr;  // a member of this spool, not owned
    viewObject* substituteView_ = nullptr;    // a member's view, not owned
    // The descriptor with the edited member's bar (the bar is the member
    // class's, not owned), made on first use.
    mutable std::unique_ptr<ObjectClassInfo> classInfoCopy_;
    int savedScrollX_ = 0, savedScrollY_ = 0, savedTreePosition_ = 0;
    double widthRatio_ = 1, heightRatio_ = 1;
    // Member names (upper case) for the free-name test, and for each stem
    // (a name without its trailing digits) the numbers that follow it, so
    // that automatic names cost a lookup instead of a scan of the members.
    std::set<std::string> names_;
    std::map<std::string, std::multiset<long long>> numbered_;
};

// Registers the spool's declaration, its record reader and its class.
void RegisterSpoolObjects();
