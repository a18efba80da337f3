// The clipboard bridge between the platform store and QClipboard.
#include "desktop/clipboard_bridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <string>

#include "platform/clipboard.h"
#include "platform/text_encoding.h"

namespace {

// What was last exchanged, so that a push does not repeat itself and a
// pull does not take back what the program put there.
struct Exchanged {
    std::string text;
    std::string holder;
    std::string csv;
    // Tells "nothing exchanged yet" from an exchange whose text was empty. Without it a first
    // exchange of empty strings would look like a repeat.
    bool any = false;
};
// Shared by both directions: what a pull records also holds back the next push, and the other way
// round.
Exchanged last;

}  // namespace

void PushClipboardToQt() {
    if (!QGuiApplication::instance()) return;
    Exchanged now;
    now.text = platform::GetClipboardText();
    now.holder = platform::ClipboardHasNamedFormat("OXHolder") ? platform::GetClipboardNamedFormat("OXHolder") : "";
    now.csv = platform::ClipboardHasNamedFormat("CSV") ? platform::GetClipboardNamedFormat("CSV") : "";
    // An object transfer counts even without text, but CSV alone does not. With neither, the
    // desktop's clipboard is left as it is.
    now.any = !now.text.empty() || platform::ClipboardHasNamedFormat("OXHolder");
    if (!now.any) return;
    // Without this test, a repeated push of old content would replace what another program has
    // copied since.
    if (last.any && now.text == last.text && now.holder == last.holder && now.csv == last.csv) return;
    auto* data = new QMimeData;
    // The store keeps the program's encoding; other programs read UTF-8.
    data->setText(QString::fromStdString(platform::Windows1252ToUtf8(now.text)));
    if (platform::ClipboardHasNamedFormat("OXHolder"))
        data->setData(kOXHolderMimeType, QByteArray::fromStdString(now.holder));
    if (!now.csv.empty()) data->setData(kCsvMimeType, QByteArray::fromStdString(now.csv));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    last = now;
}

void PullClipboardFromQt() {
    if (!QGuiApplication::instance()) return;
    // This object belongs to the clipboard and must not be deleted or kept.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return;
    Exchanged now;
    // Converted before the comparison, because last holds text in the store's encoding.
    now.text = platform::Utf8ToWindows1252IfValid(data->text().toStdString());
    now.holder = data->data(kOXHolderMimeType).toStdString();
    now.csv = data->data(kCsvMimeType).toStdString();
    now.any = true;
    if (last.any && now.text == last.text && now.holder == last.holder && now.csv == last.csv) return;
    platform::SetClipboardText(now.text.c_str());
    if (data->hasFormat(kOXHolderMimeType)) platform::AddClipboardNamedFormat("OXHolder", now.holder);
    if (data->hasFormat(kCsvMimeType)) platform::AddClipboardNamedFormat("CSV", now.csv);
    last = now;
}

void PushGraphPictureToQt(const QImage& picture) {
    // A null picture returns before the clipboard is touched, so its content survives.
    if (!QGuiApplication::instance() || picture.isNull()) return;
    auto* data = new QMimeData;
    data->setImageData(picture);
    if (platform::ClipboardHasFormat(platform::ClipboardFormat::kEnhancedMetafile)) {
        const std::vector<uint8_t> bytes = platform::GetClipboardEnhancedMetafile();
        // QByteArray copies the bytes, so the vector may go at the end of the block.
        data->setData(kEmfMimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    QGuiApplication::clipboard()->setMimeData(data);
    // The next text the program copies goes across again.
    last = Exchanged{};
}
