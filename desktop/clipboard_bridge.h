// The platform's clipboard store bridged to QClipboard: what the program put
// on its store goes to the desktop's clipboard (text as plain text, the
// private object transfer "OXHolder" and "CSV" as MIME types of their own),
// and what another program copied is taken into the store before a paste.
#pragma once

// The private MIME type of the program's object transfers.
inline constexpr const char* kOXHolderMimeType = "application/x-ostrel-oxholder";
inline constexpr const char* kCsvMimeType = "text/csv";

// The MIME type of an enhanced metafile on the desktop's clipboard.
inline constexpr const char* kEmfMimeType = "image/emf";

class QImage;

// Puts the store's text and named formats on QClipboard when they changed
// since the last push.
void PushClipboardToQt();
// Takes QClipboard's text and named formats into the store when another
// program put them there.
void PullClipboardFromQt();
// A graph copied: its picture goes on QClipboard as an image (what other
// programs paste), with the store's metafile beside it when it has one.
void PushGraphPictureToQt(const QImage& picture);
