// ObjectClassInfo, the descriptor of an object class: its view and
// procedure words, button bar, menu resource, settings references and
// single-object file extension. Descriptors live from start-up to exit.
#pragma once

struct KeywordEntry;
class ButtonBar;

struct ObjectClassInfo {
    // The view and procedure words with their codes; null for none.
    const KeywordEntry* keywords = nullptr;
    // Shown in the class's windows; the descriptor owns it.
    ButtonBar* buttonBar = nullptr;
    int resourceNumber = 810;
    // The kind's untitled-window settings, kept in the settings object:
    // ask before deleting an untitled object and keep only one untitled
    // window (null: both taken as 1), and the slot of the kind's current
    // untitled window (an opaque window pointer; null: none is kept).
    int* askBeforeDeletingUntitled = nullptr;
    int* keepOneUntitledWindow = nullptr;
    void** untitledWindowSlot = nullptr;
    // The single-object file extension with its dot, at most 4 characters.
    char fileExtension[5] = {};
};

// The kinds of objects that have a descriptor of their own, in the order
// the application makes their bars at start-up.
enum ClassDescriptorKind {
    kClassSeries,
    kClassAlphaSeries,
    kClassLinkSeries,
    kClassMatrix,
    kClassGroup,
    kClassValMap,
    kClassGraph,
    kClassTable,
    kClassText,
    kClassEquation,
    kClassVar,
    kClassModel,
    kClassSystem,
    kClassPool,
    kClassStateSpace,
    kClassLogl,
    kClassSpool,
    kClassFactor,
    kClassWorkfile,
    kClassDatabaseFirst,
    kClassDatabaseSecond,
    kClassDatabaseThird,
    kClassDescriptorCount,
};

// The one descriptor of a kind, kept for the run: the kind's objects return
// it and the application shell fills in its button bar, file filter and
// extension at start-up (and takes the bar back at exit), so windows of
// objects show the kind's bar. `keywords` (and `extension`, the
// single-object file extension with its dot) fill in the descriptor on the
// first call that gives them; later calls leave them.
const ObjectClassInfo* KindClassInfo(ClassDescriptorKind kind, const KeywordEntry* keywords = nullptr,
                                     const char* extension = nullptr);
// The same descriptor for the shell to fill in; null for a kind out of range.
ObjectClassInfo* MutableKindClassInfo(ClassDescriptorKind kind);

// The descriptor of plain named objects: no words, no button bar, resource
// 810, no extension.
const ObjectClassInfo& BaseClassInfo();
// The descriptor of classes whose only procedure is SET (code 220).
const ObjectClassInfo& SetOnlyClassInfo();
