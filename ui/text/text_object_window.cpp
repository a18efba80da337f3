// The text object's window.
#include "ui/text/text_object_window.h"

#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "ui/text/text_pane.h"

TTextObjectWindow::TTextObjectWindow(nobject* text, workbook* book) : TNOBWindow(text, book, 0) {}

TSubWindow* TTextObjectWindow::MakeViewPane(viewObject* view) {
    if (auto* text = dynamic_cast<TextObject*>(view); text && static_cast<nobject*>(text) == GetObject())
        return new TTextSubWindow(this, text, false, false);
    return TNOBWindow::MakeViewPane(view);
}

namespace {

TNOBWindow* MakeTextObjectWindow(nobject* text, workbook* book) { return new TTextObjectWindow(text, book); }

}  // namespace

void RegisterTextObjectWindowMaker() { RegisterObjectWindowMaker(kTypeText, MakeTextObjectWindow); }
