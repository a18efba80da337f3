// Defaults of the writeObject and object interfaces.
#include "core/objects/object.h"

#include "core/objects/keyword_table.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

// Supplies the fallback behaviour for classes that override little: writing and member evaluation
// set an error, while the name, the attributes and the member table come out empty. WriteAs drops
// its form argument and goes through the virtual Write, so a class that overrides Write alone
// answers both calls.
int writeObject::Write(diskBuffer*, void*) {
    SetError(kErrorNoRecordHook);
    return 0;
}

int writeObject::WriteAs(diskBuffer* stream, void* context, int) { return Write(stream, context); }

int writeObject::WriteAttributes(diskBuffer*) { return 0; }

// The pointer leads into the string GetNameText returns, so it is good only as long as that string
// keeps its contents.
const char* object::GetNameChars() { return GetNameText().c_str(); }

vstring& object::GetNameText() {
    vstring& name = NextTempString();
    name.Clear();
    return name;
}

void object::FormatListEntry(char*, int*, char*, int) {}

// The system window-text colour (black).
uint32_t object::GetListColour() const { return 0x000000; }

vstring& object::EvaluateMember(const vstring&) {
    SetError(kErrorNoMethods);
    vstring& result = NextTempString();
    result.Clear();
    return result;
}

const KeywordEntry* object::GetMemberTable() const { return EmptyKeywordTable(); }
