// The descriptors of every kind of object (button bar, file filter and
// extension of single-object files) and the standard button bars that
// views name instead of their kind's bar. The application makes them all
// once at start-up and releases them at exit; windows borrow them.
#pragma once

#include "core/objects/class_info.h"

class ButtonBar;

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

// Makes the descriptors in kind order and then the standard bars; a second
// call while they exist does nothing.
void MakeClassDescriptors();
// Deletes the standard bars, then the descriptors with their bars.
void ReleaseClassDescriptors();
bool ClassDescriptorsMade();

// The descriptor of a kind; null before start-up made them. Its
// resourceNumber is the string entry of the kind's file filter.
const ObjectClassInfo* ClassDescriptor(ClassDescriptorKind kind);
// The standard bar of a caption entry (863, 862, 857, 870, 869, 867, 864,
// 852, 877); null for another entry or before start-up.
ButtonBar* StandardButtonBar(int captionEntry);
