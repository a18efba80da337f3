// TTextSubWindow, the pane that shows a text object in an edit client: it
// shows the object's text when it is made, copies edited text back with its
// line breaks normalised, prints the object, and shows a fixed placeholder
// in place of a program stored encrypted.
#pragma once

#include <memory>
#include <string>

#include "ui/kit/sub_window.h"
#include "ui/text/edit_client.h"

class TextObject;

// What an encrypted program's pane shows.
constexpr const char kEncryptedPlaceholder[] = "Encrypted program\r\n";

class TTextSubWindow : public TSubWindow, public EditClientOwner {
public:
    // The text object (may be null) is the owner window's; the client is the
    // pane's. The pane records itself as the object's open pane.
    TTextSubWindow(TBaseWindow* owner, TextObject* text, bool commandLineMode, bool colouring,
                   const DeviceMetrics& metrics = ScreenMetrics());
    ~TTextSubWindow() override;

    // Shows the object's text (the placeholder for an encrypted program, a
    // fixed-pitch font when the object asks for one); a text of one
    // character or none leaves the client empty. The modified mark is
    // cleared.
    int OnCreated() override;
    void ShowText();
    void SetPaneText(const std::string& text);
    // Without a pending error, the object's text replaces the selection.
    void InsertText(const TextObject& text);
    // Appends a line at the end, after a line break when the text does not
    // already end in one.
    void AppendLine(const std::string& text);
    // Copies the client's text into the object: lone CRs become CR LF,
    // trailing blanks and control characters go, and exactly two line
    // breaks end it. Nothing when not modified (unless forced), without an
    // object, or in encrypted mode (which shows the placeholder again).
    void CommitEdits(bool force);
    // The height the client asks for to show its whole text, plus the
    // pane's 2-pixel margin (spools size text members by it).
    int RequestContentHeight();
    int RequestedHeight() const { return requestedHeight_; }
    // Switches to encrypted mode for good (pending edits are committed first).
    void MarkEncrypted();
    bool IsEncrypted() const { return encrypted_; }
    // Commits and prints the object, or a temporary copy of the client's text.
    void Print() override;
    void OnDestroying() override;

    TEditClient& Client() { return *client_; }
    TextObject* GetTextObject() const { return text_; }
    void SetTextObject(TextObject* text) { text_ = text; }
    // Whether the window deletes the object with the pane.
    void SetOwnsText(bool owns) { ownsText_ = owns; }
    // Enabled panes edit; a disabled one is read-only.
    void Enable(bool enabled) { client_->SetReadOnly(!enabled); }

    // --- pane operations ------------------------------------------------------------------
    int GetContentKind() override { return kPaneText; }
    bool IsTextPane() override { return true; }
    void Cut() override { client_->Cut(); }
    void Copy() override { client_->Copy(); }
    void Paste() override { client_->Paste(); }
    void ApplyDisplaySettings() override { client_->ApplyFont(1.0); }
    // Refused (0) below 0.1; otherwise the font takes the zoom.
    int SetZoom(double factor) override;
    void MoveTo(int x, int y, int width, int height) override;

    // --- what the client tells the pane ---------------------------------------------------------
    void RunCommandLine(TEditClient& client, const std::string& line) override;
    void TextTyped(TEditClient& client) override;
    void ClientFocused(TEditClient& client) override;

private:
    TextObject* text_;
    std::unique_ptr<TEditClient> client_;
    bool encrypted_ = false;
    bool ownsText_ = false;
    int requestedHeight_ = 0;
};
