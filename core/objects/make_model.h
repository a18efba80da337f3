// MAKEMODEL as the procedures of estimated objects run it.
#pragma once

class nobject;
struct OptionList;

// The model takes the name of the first option ("MAKEMODEL(name)"); the
// argument text is not read. The model or null, as nobject::MakeModel
// gives them (error 9800, not available yet, without the model layer).
nobject* RunMakeModelProc(nobject& object, const OptionList& options);
