// OleDataObject, the data that a drop or the clipboard offers, asked for by
// format name: the clipboard's store of named items ("<clipboard>"), or
// the file names of a drop from the desktop front end ("FileName").
#pragma once

#include <string>
#include <vector>

class OleDataObject {
public:
    // The data of a drop: the paths the desktop front end hands over.
    explicit OleDataObject(const std::vector<std::string>& droppedFiles);
    // "<clipboard>" (without regard to case) is the clipboard's data; the
    // desktop has no other named sources of data, so any other name holds
    // none.
    explicit OleDataObject(const char* name);

    bool HasData() const { return source_ != kNone; }
    // "Text" (without regard to case) is the plain text; "FileName" the
    // dropped files; any other name a registered format of the clipboard.
    int HasNamedFormat(const std::string& name) const;
    // The data of the format: the text, the dropped paths one a line, or
    // the named format's bytes. 1 when delivered. The change time, when
    // asked for, is -1: no source of this desktop keeps one.
    int GetNamedData(const std::string& name, std::string* data, double* changeTime) const;

private:
    enum Source { kNone, kClipboard, kDrop } source_ = kNone;
    std::vector<std::string> files_;
};
