// nobject, the named object: the base of every workfile object. Its data
// block begins with the ObjectHeader (stamps, owned links, state, flags,
// class words, name) and the class data of the concrete class follows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/objects/buffer_object.h"
#include "core/objects/object_header.h"
#include "core/objects/type_codes.h"

class GrAttributes;
class ObjectLabel;
class dependencySpec;
class objectList;
class command;
class viewObject;
class series;
class sample;
class TBaseWindow;
class ButtonBar;
struct ObjectClassInfo;
struct OptionList;
struct KeywordEntry;

// Codes of the procedures every object has and of the label view.
constexpr int kProcCopy = 281;
constexpr int kProcDisplayName = 282;
constexpr int kProcLabel = 1000;
constexpr int kViewLabel = 199;

class nobject : public bufferObject {
public:
    // Makes the block for n bytes of class data (AllocateData) and records
    // the creation time. When the allocator refuses, the object exists
    // without a block (error 4 pending): every header read then gives 0,
    // null or the empty name.
    explicit nobject(size_t classDataBytes = 0);
    // Deletes, in order, the dependency specification, the label, the
    // attribute set and the expression text; an object that still has a
    // name leaves the current page's lists. The block goes last.
    ~nobject() override;

    // --- object interface ------------------------------------------------------
    int GetTypeCode() const override { return kTypeObject; }
    // The name field ("" without a block).
    const char* GetNameChars() override;
    // The name as a temporary.
    vstring& GetNameText() override;
    int GetStateByte() const override;
    int IsNamedObject() const override { return 1; }
    // 1 unless the display flags (GetDisplayFlags) hide the object from lists.
    int IsListed() const override;
    // Forwards to the dependency specification; 0 without one.
    int BringUpToDate() override;
    // The name buffer (25 bytes at least) gets the name, the text buffer
    // (width + 1 bytes at least) the modification time and the label's
    // tagged text within the width, tabs turned into separators.
    void FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth) override;
    // "@NAME" gives the name; other members set error 105.
    vstring& EvaluateMember(const vstring& memberName) override;
    const KeywordEntry* GetMemberTable() const override;

    // --- the named-object interface, in its fixed order ----------------------------
    // Renames after the dependency checks: error 1787 when the object
    // depends on a placeholder of the name, 998 when waiting dependents
    // expect another type; then renames in the current page and hands a
    // placeholder's dependents over to this object. 1 on success.
    virtual int Rename(const char* name, int check, int state);
    virtual vstring& GetDisplayNameOrName();
    // With check, the name is cut to 24 characters and must pass
    // CheckObjectName (else error 17 and no change); then it is stamped in.
    virtual void SetName(const char* name, int check);
    virtual const ObjectClassInfo* GetClassInfo() const;
    virtual TBaseWindow* GetWindow() const;
    virtual int GetCurrentViewCode() const;
    // 135 or 131 for the page's special objects, else the display flag byte.
    virtual int GetDisplayFlags() const;
    // The positions of the class's View and Proc submenus in the shared menu
    // resource (0: the object has none).
    virtual int GetViewMenuIndex() const { return 0; }
    virtual int GetProcMenuIndex() const { return 0; }
    virtual int IsDatabaseSeries() const { return 0; }
    virtual int IsFormulaSeries() const { return 0; }
    virtual int IsUnnamedDerivedSeries() const { return 0; }
    virtual int IsDatabaseLinked() const { return 0; }
    // One of the designated objects of an open page: cannot be renamed or
    // deleted.
    virtual int IsProtected() const;
    virtual int IsViewObject() const { return 0; }
    // The base cannot copy: a status message and null.
    virtual nobject* Copy(const vstring& nameCommand);
    virtual void RecordDefinition() {}
    // The specification as text (owned by the caller), null when none.
    virtual vstring* GetSpecificationText() { return nullptr; }
    // The view of the code, null when the class has none.
    virtual viewObject* MakeView(int viewCode, int flag);
    virtual viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments);
    virtual int HasPageObservations() const { return 0; }
    // Follows a change of the page's range: oldRange maps each observation
    // of the old range to the new one and scratch is a page-length series
    // the object may use. Objects without observations keep their data
    // (1); 0 with the error set on failure.
    virtual int ResizeToRange(series* scratch, const sample& oldRange) {
        (void)scratch;
        (void)oldRange;
        return 1;
    }
    // The code of a view or procedure word: the class's keyword table, then
    // COPY 281, LABEL 1000, LAST (the view shown last), DEFAULT 0, DNAME and
    // DISPLAYNAME 282; an empty word is DEFAULT. Others: error 187, -1.
    virtual int ViewCodeFromWord(const char* word);
    // Whether an object command of this view code carries arguments that
    // the procedure operation takes (a view that makes objects, such as an
    // alpha series' MAKEMAP): the command then runs RunProc with them.
    virtual int ViewTakesArguments(int viewCode) const {
        (void)viewCode;
        return 0;
    }
    // Whether a view of this code reads the options of its command (a
    // correlogram's lag count): the command then runs RunProc with them,
    // which stores them with the object and makes no view, and shows the
    // view of the code RunProc leaves as any other view.
    virtual int ViewReadsOptions(int viewCode) const {
        (void)viewCode;
        return 0;
    }
    // Adds what the object stands for to the list (the base: itself).
    virtual int ListReferencedObjects(objectList& list, object* target, int flag);
    virtual void MakeDependencySpec(const char* text, int kind, viewObject* page);
    virtual void ResetDependency();
    // 1 when the object is this one or one of this object's sources depends
    // on it.
    virtual int DependsOn(object* other);
    // Tells every dependent that this object is gone.
    virtual void InvalidateDependents();
    // Estimation results: objects that are not estimated set error 500.
    virtual int GetEstimationMethod();
    virtual void SaveCoefficients();
    virtual void RestoreCoefficients();
    virtual void GetSpecification(command& specification);
    virtual int GetObservationCount();
    virtual int GetParameterCount();
    virtual int IsLikelihoodBased();
    virtual int GetDegreesOfFreedom();
    virtual void* GetResultsRecord();
    // The graph of an estimated object's results; null while there are no
    // graphs.
    virtual nobject* MakeGraph(int kind, const vstring& arguments);
    virtual void ReapplyDefinition() {}
    virtual void CopyLabelFrom(nobject* other, int flag);
    virtual int CanMakeModel() const { return 0; }
    // The arguments of a SORT word of a spreadsheet view (at most three; a
    // leading "-" on an argument marks a descending key); series and groups
    // take them as their sort setting, other objects ignore them.
    virtual void SetSortKeys(const vstring*, int) {}

    // --- the data block ----------------------------------------------------------
    // The header, null without a block.
    ObjectHeader* Header() const { return static_cast<ObjectHeader*>(DataBlock()); }
    // A new block for the header plus n bytes; the old block's contents are
    // not kept (what its header owned is deleted). The new header is zero
    // with state byte 1, stamped as MarkModified does. The block, or null
    // with error 4.
    void* AllocateData(size_t classDataBytes);
    // Resizes the block to the header plus n bytes keeping the contents. An
    // object without a block gets a fresh header as AllocateData gives one.
    // The block, or null with error 4 (the object then keeps its old block).
    void* ResizeData(size_t classDataBytes);
    // Exchanges the headers of the two blocks (nothing when either has none).
    // Objects that rebuild their data in a scratch object swap the blocks
    // with SwapData and then the headers back, so each keeps its own name,
    // stamps, label and links.
    void SwapHeaders(nobject& other);

    // Flag bytes 0 to 4 (0 without a block). Changing one sets the current
    // page's modified flag.
    int GetFlagByte(int position) const;
    void SetFlagByte(int position, int value);

    // The attribute set, null when there is none. Until a graph layer exists
    // none is made from the program's defaults, whatever create says.
    GrAttributes* GetAttributes(int create);
    // Takes ownership of the set with the function that destroys it,
    // destroying a different previous one; null clears. A set without its
    // destroy function is not taken (error 500, the caller keeps it).
    void SetAttributes(GrAttributes* attributes, void (*destroy)(GrAttributes*) = nullptr);

    // --- stamps --------------------------------------------------------------------
    // Stamps the header; when the object is named, or is the current page,
    // the page gets the same stamp and its modified flag. Unnamed objects
    // never mark a page.
    void MarkModified();
    // For objects read back from a file: a nonzero time not later than now
    // becomes the stamp (time, 0), passed on to the page as MarkModified
    // does; any other time stamps the object as MarkModified does.
    void SetModificationTime(uint32_t time);
    ModificationStamp GetModificationStamp() const;
    uint32_t GetCreationTime() const;
    // "Last updated: %m/%d/%y - %H:%M" of the stamp in local time, or
    // "Last updated: unknown"; a temporary.
    vstring& FormatLastUpdated() const;

    // --- names, renaming and storing (nobject_naming.cpp) ---------------------------
    // Names or renames the object in the current page; restores the old name
    // and list entry on failure. 1 on success.
    int RenameInWorkfile(const char* name, int check, int state);
    // Puts a new object into the page under the name, replacing a clashing
    // object when allowed (errors 8, 72, 11; 999 when the user declines).
    nobject* StoreUnderName(const char* name, bool programRunning, bool ask, nobject* replacementTarget);
    // The last step of a Copy: a new copy is stored under the upper-cased
    // name of the command (kept unnamed when the text is empty). Takes the
    // copy; gives it back, or deletes it and gives null when an error is
    // pending.
    static nobject* StoreCopyUnderName(nobject* copy, const vstring& nameCommand);
    // Stamps the object, then copies at most 24 characters and the NUL into
    // the name field.
    void SetNameText(const char* chars);
    void ClearName();
    bool HasName() const;
    // With a current page and a name: takes the object out of the page's
    // lists and clears the name; 1 when it was in a list.
    int RemoveFromWorkfile();

    // --- labels (nobject_label.cpp) ---------------------------------------------------
    ObjectLabel* GetLabel(int create);
    // Replaces the label by a copy of the given one (none for null).
    void SetLabel(const ObjectLabel* label);
    // Fields 0 description, 1 display name, 2 source, 3 units; 50 the
    // "Last updated: " line (read only). Setting does nothing with an error
    // pending, and an empty text does not make a missing label.
    vstring& GetLabelField(int field);
    void SetLabelField(int field, const char* text);
    vstring& GetDescriptionText() { return GetLabelField(0); }
    void SetDescription(const char* text) { SetLabelField(0, text); }
    vstring& GetDisplayNameField() { return GetLabelField(1); }
    void SetDisplayName(const char* text) { SetLabelField(1, text); }
    vstring& GetSource() { return GetLabelField(2); }
    void SetSource(const char* text) { SetLabelField(2, text); }
    vstring& GetUnits() { return GetLabelField(3); }
    void SetUnits(const char* text) { SetLabelField(3, text); }
    // The display name when set, else the name.
    vstring& GetDisplayName();
    // The label as tagged text, empty without a label.
    vstring& GetDescription();
    // The description when the label has none, else a remark.
    void AddComment(const char* text);
    void AddRemark(const char* text);
    void AddHistoryLine(const char* text);
    vstring& LastHistoryLine();
    void ClearHistory();
    void ClearRemarks();
    // Line 0 "Last updated: ", line 1 the description when there is one,
    // then the remarks, then the history lines.
    vstring& GetLabelLine(int line);
    void SetLabelLine(int line, const char* text);
    // Positions 0 to r-1 the remarks, r a separator, r+1 on the history.
    vstring& GetRemarkOrHistory(int position);
    void SetRemarkOrHistory(int position, const char* text);
    // Replaces the label from its text form; SetLabelFromText also stamps.
    void ParseLabelText(const char* text);
    void SetLabelFromText(const char* text);
    // The label from the text a stored object's entry keeps: the tagged
    // text form (GetDescription) rebuilds every field and both lists; an
    // untagged text, as files of earlier builds hold, is the description
    // alone. An empty text changes nothing.
    void SetLabelFromStoredText(const char* text);
    // The automatic history line of a data-changing procedure (under the
    // "Auto Label" setting), then a stamp. A null sample text takes the
    // page's current sample.
    void RecordModification(const char* commandText, const char* sampleText);
    // One attribute as text for object lists (name, type, description ...).
    vstring& GetInfoText(int code);

    // --- dependencies (nobject_dependency.cpp) -------------------------------------------
    dependencySpec* GetDependency() const;
    // Takes ownership of the specification (deleting a different previous one).
    void SetDependency(dependencySpec* spec);
    // Deletes the specification and clears the header field.
    void DeleteDependencySpec();
    int SourceCount() const;
    int DependentCount() const;
    bool DependsOnOthers() const { return SourceCount() > 0; }
    void RefreshDependency();
    // Detaches from sources, leaves the page's lists, tells the dependents
    // and clears the name; destructors of derived objects call it.
    void DropDependencies();
    // Recomputes every dependent with this object's stamp (stamping it
    // first when asked); each dependent's error is cleared and the error
    // pending before is restored.
    void RecalculateDependents(int observationCode, bool stamp);
    void UpdateDependents(int observation, int notify);
    vstring& GetExpressionText() const;
    void SetExpressionText(const char* text);

    // --- views and procedures (nobject_views.cpp) ---------------------------------------
    // MakeView inside a reference (the object is brought up to date first).
    viewObject* OpenView(int viewCode, int flag);
    viewObject* RunProcWithReference(int* code, const OptionList& options, const vstring& arguments);
    // Completes what MakeView built: a missing view of code 199 becomes the
    // label view; an error deletes the view, is shown or cleared, and the
    // class's default view is made instead (none for code 0).
    viewObject* FinishView(int viewCode, viewObject* view, ButtonBar* buttonBar, bool showError);
    // COPY, DNAME/DISPLAYNAME and LABEL.
    viewObject* RunCommonProc(int* code, const OptionList& options, const vstring& arguments);
    // The LABEL procedure; a label view when one is to be shown.
    viewObject* ApplyLabelProc(const vstring& text, const OptionList& options);
    // The one command operation of every object: the word after the dot of
    // an object command is mapped to its code (ViewCodeFromWord); codes
    // below 200 open that view, the others run as procedures (the class's,
    // then COPY, DNAME and LABEL). The view to show, or null; error 187 for
    // an unknown word.
    viewObject* RunCommand(const char* word, const OptionList& options, const vstring& arguments);
    // The SORT words of a spreadsheet view's arguments: each word loses a
    // leading "+" or "-", is split into its name and at most three
    // arguments (error 216 for a fourth, which ends the loop), and a word
    // named SORT passes its arguments to SetSortKeys. The object is stamped.
    void ApplySortArgument(const vstring& arguments);
    // The token of a member word (1401 when found nowhere).
    int MemberToken(const char* word);
    // Closes every window that holds this object, asking nothing, before the
    // object goes: the one road by which a deletion reaches the windows. 1
    // when the object recorded a window.
    int CloseWindow();
    void ShowWindow(TBaseWindow* window, int flag);
    // Makes a model from an estimated object and stores it under the name;
    // models are not available yet (error 9800). Objects that cannot make
    // one give null without an error.
    nobject* MakeModel(const char* modelName);

    // --- type texts (temporaries) --------------------------------------------------
    vstring& GetTypeName() const;
    // The type name of the value type; a value type above 45 reads "UNDEF"
    // and always carries the link mark; a link (code 45) with the mark gets
    // " LINK" appended.
    vstring& GetValueTypeText(int withLink) const;

private:
    // Deletes what the header owns, in the order of destruction.
    void ReleaseHeaderParts();
    void InitialiseHeader();
    void PassStampToPage(const ModificationStamp& stamp);
};

// What a window does with the object it shows when it closes or shows
// another: a named object is released, an unnamed one disposed of; nothing
// for null.
void ReleaseShownObject(nobject* shown);

// Completes a newly made object: adds the remark, stores it under the name
// (asking before a replacement), deletes it on an error (showing the error
// when asked), drops it while a program runs when it stayed unnamed and
// dropUnnamed is set, and opens its window when asked: an untitled object
// lives in that window, and one that no window took is deleted. The object,
// or null.
nobject* FinishNewObject(nobject* object, const char* name, bool showErrors, bool dropUnnamed, const char* remark,
                         nobject* replacementTarget, bool openWindow);
