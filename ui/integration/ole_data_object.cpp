// The data of drops and of the clipboard by format name.
#include "ui/integration/ole_data_object.h"

#include <strings.h>

#include "platform/clipboard.h"

OleDataObject::OleDataObject(const std::vector<std::string>& droppedFiles)
    : source_(droppedFiles.empty() ? kNone : kDrop), files_(droppedFiles) {}

OleDataObject::OleDataObject(const char* name)
    : source_(name && strcasecmp(name, "<clipboard>") == 0 ? kClipboard : kNone) {}

int OleDataObject::HasNamedFormat(const std::string& name) const {
    if (source_ == kDrop) return strcasecmp(name.c_str(), "FileName") == 0;
    if (source_ != kClipboard) return 0;
    if (strcasecmp(name.c_str(), "Text") == 0) return platform::ClipboardHasFormat(platform::ClipboardFormat::kText);
    return platform::ClipboardHasNamedFormat(name.c_str());
}

int OleDataObject::GetNamedData(const std::string& name, std::string* data, double* changeTime) const {
    if (changeTime) *changeTime = -1;
    if (!HasNamedFormat(name)) return 0;
    if (source_ == kDrop) {
        data->clear();
        for (const std::string& file : files_) *data += file + "\n";
        return 1;
    }
    *data = strcasecmp(name.c_str(), "Text") == 0 ? platform::GetClipboardText()
                                                   : platform::GetClipboardNamedFormat(name.c_str());
    return 1;
}
