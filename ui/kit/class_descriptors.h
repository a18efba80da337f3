// The descriptors of every kind of object (button bar, file filter and
// extension of single-object files) and the standard button bars that
// views name instead of their kind's bar. The application makes them all
// once at start-up and releases them at exit; windows borrow them.
#pragma once

#include "core/objects/class_info.h"

class ButtonBar;


// Fills in the kinds' descriptors (the ones their objects return, see
// class_info.h) in kind order and then makes the standard bars; a second
// call while they exist does nothing.
void MakeClassDescriptors();
// Deletes the standard bars, then the descriptors' bars; the descriptors
// stay, their objects keep returning them.
void ReleaseClassDescriptors();
bool ClassDescriptorsMade();

// The descriptor of a kind; null before start-up made them. Its
// resourceNumber is the string entry of the kind's file filter.
const ObjectClassInfo* ClassDescriptor(ClassDescriptorKind kind);
// The standard bar of a caption entry (863, 862, 857, 870, 869, 867, 864,
// 852, 877); null for another entry or before start-up.
ButtonBar* StandardButtonBar(int captionEntry);
