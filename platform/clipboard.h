// The clipboard of the headless build: an in-process store of plain text and of pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The formats the store keeps besides text: an enhanced metafile (its file
// bytes) and a Windows metafile picture (the mapping mode, the extents in
// hundredths of a millimetre and the metafile's bytes).
enum class ClipboardFormat { kText, kEnhancedMetafile, kMetafilePicture };

struct MetafilePicture {
    int mappingMode = 0;
    int32_t extentX = 0;
    int32_t extentY = 0;
    std::vector<uint8_t> bytes;
};

// Empties the clipboard and puts the text on it; false when it cannot be
// opened.
bool SetClipboardText(const char* text);
// The plain text on the clipboard ("" when it holds none).
std::string GetClipboardText();

// Empties the clipboard and puts the picture on it; false (nothing changed)
// while another owner holds the clipboard open.
bool SetClipboardEnhancedMetafile(const std::vector<uint8_t>& bytes);
bool SetClipboardMetafilePicture(const MetafilePicture& picture);
// What the clipboard holds of the format (empty when it holds none).
std::vector<uint8_t> GetClipboardEnhancedMetafile();
MetafilePicture GetClipboardMetafilePicture();
bool ClipboardHasFormat(ClipboardFormat format);

// Empties the clipboard of every format; false while another owner holds
// it open.
bool EmptyClipboard();
// Registered formats, known by name ("OXHolder", "CSV", "Rich Text Format",
// "HTML Format"), without regard to case: one is added to
// what the clipboard holds now (a Set of another format, or EmptyClipboard,
// drops them all); the data may be empty, as for a marker offered without
// data. false while another owner holds the clipboard open.
bool AddClipboardNamedFormat(const char* name, const std::string& data);
bool ClipboardHasNamedFormat(const char* name);
// The data of the named format ("" when absent).
std::string GetClipboardNamedFormat(const char* name);

// The locale item that goes with text (the 32-bit language identifier, 2048
// for the user's default): added to what the clipboard holds now, as the
// named formats are; false while another owner holds it open.
bool AddClipboardLocale(uint32_t locale);
// The locale item, 0 when the clipboard holds none.
uint32_t GetClipboardLocale();
// Whether the clipboard holds plain text (an empty text counts).
bool ClipboardHasText();

// Another program holding the clipboard open: while held, every Set fails.
// The holder's name is kept for messages; an empty name releases it.
void HoldClipboardOpen(const std::string& owner);

}  // namespace platform
