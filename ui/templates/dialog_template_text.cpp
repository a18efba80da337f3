// The writer and reader of dialog template files.
#include "ui/templates/dialog_template_text.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Turns dialog templates into a line-based text format and back, and registers the templates
// embedded in the program. The writer emits one "dialog" to "end" block per template; the reader
// cuts the text into lines, SplitWords cuts a line into words, and the line's first word decides
// what is filled in. Writer and reader share the kind names, the escapes and the order of the font
// fields, so a change to one side needs the same change on the other. Faults travel up as text and
// gain their line number in ReadDialogTemplateText.
struct KindName {
    ControlKind kind;
    const char* name;
};

// Serves both directions, so a kind is written and read under the same name. A new ControlKind
// needs an entry here, or KindNameOf asserts on it.
constexpr KindName kKindNames[] = {
    {ControlKind::kStatic, "static"},       {ControlKind::kEdit, "edit"},         {ControlKind::kButton, "button"},
    {ControlKind::kDefaultButton, "defbutton"}, {ControlKind::kCheckBox, "checkbox"}, {ControlKind::kRadioButton, "radio"},
    {ControlKind::kComboBox, "combo"},      {ControlKind::kListBox, "list"},      {ControlKind::kGroupBox, "groupbox"},
    {ControlKind::kIcon, "icon"},
};

const char* KindNameOf(ControlKind kind) {
    for (const KindName& entry : kKindNames)
        if (entry.kind == kind) return entry.name;
    assert(false && "a control kind without a name in the template format");
    // Reached where asserts are compiled out: the control is then written as a static one.
    return "static";
}

std::optional<ControlKind> KindOfName(std::string_view name) {
    for (const KindName& entry : kKindNames)
        if (name == entry.name) return entry.kind;
    return std::nullopt;
}

// A quoted string, with quotes, backslashes and bars escaped (a bar
// separates list items) and line breaks as \n.
std::string Quoted(std::string_view text) {
    // The result includes the outer quotes; the item a|b becomes "a\|b".
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\' || c == '|') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A font as "Face,height,..." up to its last field that differs from the
// default description.
std::string FontText(const FontDescription& font) {
    const FontDescription none;
    // The order is part of the format: ReadFont assigns its numbers to the same thirteen fields by
    // position.
    const int fields[] = {font.height,     font.width,         font.escapement,    font.orientation, font.weight,
                          font.italic,     font.underline,     font.strikeOut,     font.charSet,     font.outPrecision,
                          font.clipPrecision, font.quality,    font.pitchAndFamily};
    const int defaults[] = {none.height,     none.width,         none.escapement,    none.orientation, none.weight,
                            none.italic,     none.underline,     none.strikeOut,     none.charSet,     none.outPrecision,
                            none.clipPrecision, none.quality,    none.pitchAndFamily};
    // If weight, at index 4, is the last field that differs, five numbers are written, height to
    // weight, with the fields between them included even at their defaults.
    int last = 0;  // always the height
    for (int i = 1; i < 13; ++i)
        if (fields[i] != defaults[i]) last = i;
    // ReadFont splits at commas, so a comma in the face name would shift the fields after it.
    assert(font.faceName.find(',') == std::string::npos && "a font face with a comma");
    std::string out = font.faceName;
    for (int i = 0; i <= last; ++i) out += "," + std::to_string(fields[i]);
    return out;
}

bool SameFont(const FontDescription& a, const FontDescription& b) { return FontText(a) == FontText(b); }

// 4095 is written as 4095, 4096 as 0x1000 and -1 as 0xFFFFFFFF; ReadInt accepts both notations.
std::string IdText(int id) {
    if (id >= 0x1000 || id < 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(id));
        return buffer;
    }
    return std::to_string(id);
}

// The words of one line: bare words, quoted strings (unescaped) and
// key=value or key="quoted" pairs kept as "key=" + value.
struct Word {
    std::string text;
    // Set for key="value" words too: items="a|b" is kept as the text items=a|b with quoted true.
    // Readers use it to tell the bare word disabled from the same word in quotes.
    bool quoted = false;
};

// A blank line succeeds with no words, and an empty pair of quotes still yields a word, with empty
// text. On a fault, the words found before it stay in the vector.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& fault) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        Word word;
        // A bare prefix (a key) may run into a quoted value: limit=5,
        // items="a|b".
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"') word.text += line[i++];
        if (i < line.size() && line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash that ends the line has nothing to escape and is kept; the quote is
                // then still open, so the line fails below.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    // A character without a meaning of its own after the backslash stands for
                    // itself, which is how escaped quotes and backslashes come back.
                    if (e == 'n') word.text += '\n';
                    else if (e == 'r') word.text += '\r';
                    else if (e == 't') word.text += '\t';
                    else if (e == '|') word.text += '\x01';  // a bar inside an item, not a separator
                    else word.text += e;
                    continue;
                }
                word.text += c;
            }
            if (!closed) {
                fault = "unclosed quote";
                return false;
            }
            // Refuses "a"b, which would otherwise read as two words with no space between them.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                fault = "text after a closing quote";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool ReadInt(const std::string& text, int& value) {
    // Needed because strtol stops at once on an empty string, and the end check below would then
    // pass.
    if (text.empty()) return false;
    char* end = nullptr;
    // Base 0 takes decimal, 0x hexadecimal and octal with a leading zero, so 010 reads as 8.
    // Trailing characters, as in 12px, fail the next check and leave value unchanged.
    const long parsed = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

// Turns the marker that SplitWords puts in place of an escaped bar back into a bar. It must run
// after a list has been split into items, or the bar would count as a separator.
std::string Restored(std::string text) {
    for (char& c : text)
        if (c == '\x01') c = '|';
    return text;
}

bool ReadFont(const std::string& text, FontDescription& font) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    // A face and one to thirteen numbers: "Face,12" has two parts and passes, "Face" alone has one
    // and fails.
    if (parts.size() < 2 || parts.size() > 14) return false;
    font = FontDescription();
    font.faceName = Restored(parts[0]);
    int* fields[] = {&font.height,     &font.width,         &font.escapement, &font.orientation, &font.weight,
                     &font.italic,     &font.underline,     &font.strikeOut,  &font.charSet,     &font.outPrecision,
                     &font.clipPrecision, &font.quality,    &font.pitchAndFamily};
    // parts[0] is the face, so parts[1] goes to fields[0], the height. Fields without a number
    // keep the defaults set above; an empty one, as in "Face,12,,5", is refused by ReadInt.
    for (size_t i = 1; i < parts.size(); ++i)
        if (!ReadInt(parts[i], *fields[i - 1])) return false;
    return true;
}

bool ReadControl(const std::vector<Word>& words, DialogControl& control, std::string& fault) {
    // The count includes the leading word "control" itself, so the options start at index 8.
    if (words.size() < 8) {
        fault = "a control needs an id, a kind, a quoted text and four numbers";
        return false;
    }
    if (!ReadInt(words[1].text, control.id)) {
        fault = "bad control id \"" + words[1].text + "\"";
        return false;
    }
    const std::optional<ControlKind> kind = KindOfName(words[2].text);
    if (!kind) {
        fault = "unknown control kind \"" + words[2].text + "\"";
        return false;
    }
    control.kind = *kind;
    if (!words[3].quoted) {
        fault = "the control's text must be quoted";
        return false;
    }
    control.text = Restored(words[3].text);
    int box[4];
    for (int i = 0; i < 4; ++i) {
        if (!ReadInt(words[4 + i].text, box[i])) {
            fault = "bad number \"" + words[4 + i].text + "\"";
            return false;
        }
    }
    // In control 1 button "OK" 10 20 50 14 the numbers are left, top, width and height, the order
    // in which DialogTemplateText writes them.
    control.rect = MakeRect(box[0], box[1], box[2], box[3]);
    // The value=, limit= and colour= branches read their number inside the condition, so their
    // bodies are empty. A number that does not parse, or a colour outside 0 to 0xFFFFFF, falls
    // through to the unknown-option fault.
    for (size_t i = 8; i < words.size(); ++i) {
        const std::string& word = words[i].text;
        if (word == "disabled" && !words[i].quoted) {
            control.enabled = false;
        } else if (word == "hidden" && !words[i].quoted) {
            control.visible = false;
        } else if (word == "password" && !words[i].quoted) {
            control.password = true;
        } else if (word == "multiline" && !words[i].quoted) {
            control.multiline = true;
        } else if (word == "readonly" && !words[i].quoted) {
            control.readOnly = true;
        } else if (word.rfind("value=", 0) == 0 && ReadInt(word.substr(6), control.value)) {
        } else if (word.rfind("limit=", 0) == 0 && ReadInt(word.substr(6), control.textLimit)) {
        } else if (word.rfind("colour=", 0) == 0 && ReadInt(word.substr(7), control.textColour) &&
                   control.textColour >= 0 && control.textColour <= 0xFFFFFF) {
        } else if (word.rfind("items=", 0) == 0 && words[i].quoted) {
            // A second items= replaces the first list instead of adding to it.
            control.items.clear();
            std::string item;
            for (char c : word.substr(6)) {
                if (c == '|') {
                    control.items.push_back(Restored(item));
                    item.clear();
                } else {
                    item += c;
                }
            }
            // The last item has no bar after it and is added here, so a|b gives two items and an
            // empty text gives one empty item.
            control.items.push_back(Restored(item));
        } else if (word.rfind("font=", 0) == 0 && words[i].quoted) {
            FontDescription font;
            if (!ReadFont(word.substr(5), font)) {
                fault = "bad font \"" + word.substr(5) + "\"";
                return false;
            }
            control.font = font;
        } else {
            fault = "unknown control option \"" + word + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DialogTemplateText(const DialogTemplate& t) {
    // The name goes out bare, and the reader accepts exactly one unquoted word there, so it must
    // hold no spaces or quotes.
    std::string out = "dialog " + t.name + "\n";
    out += "caption " + Quoted(t.caption) + "\n";
    out += "size " + std::to_string(t.clientWidth) + " " + std::to_string(t.clientHeight) + "\n";
    if (t.stacked) out += "stacked\n";
    if (!SameFont(t.font, FontDescription())) out += "font " + Quoted(FontText(t.font)) + "\n";
    for (const DialogControl& c : t.controls) {
        out += "control " + IdText(c.id) + " " + KindNameOf(c.kind) + " " + Quoted(c.text) + " " +
               std::to_string(c.rect.left) + " " + std::to_string(c.rect.top) + " " + std::to_string(c.rect.Width()) +
               " " + std::to_string(c.rect.Height());
        // From here on, an option is written just when it departs from the plain case; one left
        // out leaves the reader's field at its initial value.
        if (c.value != 0) out += " value=" + std::to_string(c.value);
        if (c.textLimit != 0) out += " limit=" + std::to_string(c.textLimit);
        if (!c.enabled) out += " disabled";
        if (!c.visible) out += " hidden";
        if (c.password) out += " password";
        if (c.multiline) out += " multiline";
        if (c.readOnly) out += " readonly";
        // A negative colour means none is set. 255 is written as 0x0000FF.
        if (c.textColour >= 0) {
            char colour[16];
            std::snprintf(colour, sizeof colour, "0x%06X", static_cast<unsigned>(c.textColour));
            out += std::string(" colour=") + colour;
        }
        if (!c.items.empty()) {
            std::string items;
            for (size_t i = 0; i < c.items.size(); ++i) {
                // Each item is escaped on its own and stripped of its quotes before joining, so
                // the items a|b and c become a\|b|c and the bare bar alone separates them.
                const std::string quoted = Quoted(c.items[i]);
                items += (i ? "|" : "") + quoted.substr(1, quoted.size() - 2);
            }
            out += " items=\"" + items + "\"";
        }
        if (c.font) out += " font=" + Quoted(FontText(*c.font));
        out += "\n";
    }
    return out + "end\n";
}

// Finished templates are appended to the caller's vector, and those completed before a fault stay
// there when the result is false.
bool ReadDialogTemplateText(std::string_view text, std::vector<DialogTemplate>& templates, std::string& error) {
    // Holds the template between its "dialog" and "end" lines; when it is empty, "dialog" is the
    // one key accepted.
    std::optional<DialogTemplate> open;
    int lineNumber = 0;
    size_t at = 0;
    auto fail = [&](const std::string& fault) {
        error = "line " + std::to_string(lineNumber) + ": " + fault;
        return false;
    };
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack a line break; it then runs to the end of the text.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Lets files with CR LF line ends read the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A comment is free text: it is set aside before its words are
        // read, so an unbalanced quote in it is no fault.
        size_t first = line.find_first_not_of(" \t");
        bool comment = first != std::string_view::npos && line[first] == '#';
        std::vector<Word> words;
        std::string fault;
        if (!comment && !SplitWords(line, words, fault)) return fail(fault);
        if (comment || words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        const std::string& key = words[0].text;
        if (key == "dialog") {
            // A forgotten "end" is noticed here, at the next template, or after the loop if no
            // other template follows.
            if (open) return fail("\"dialog\" inside the template " + open->name + " (missing \"end\")");
            if (words.size() != 2 || words[1].quoted) return fail("\"dialog\" takes one bare name");
            open.emplace();
            open->name = words[1].text;
        } else if (!open) {
            return fail("\"" + key + "\" outside a template");
        } else if (key == "caption") {
            if (words.size() != 2 || !words[1].quoted) return fail("\"caption\" takes one quoted text");
            open->caption = Restored(words[1].text);
        } else if (key == "size") {
            if (words.size() != 3 || !ReadInt(words[1].text, open->clientWidth) ||
                !ReadInt(words[2].text, open->clientHeight))
                return fail("\"size\" takes a width and a height");
        } else if (key == "stacked") {
            if (words.size() != 1) return fail("\"stacked\" stands alone");
            open->stacked = true;
        } else if (key == "font") {
            if (words.size() != 2 || !words[1].quoted || !ReadFont(words[1].text, open->font))
                return fail("\"font\" takes one quoted \"Face,height,...\"");
        } else if (key == "control") {
            // Read into a local first, so a control with a fault does not join the template.
            DialogControl control;
            if (!ReadControl(words, control, fault)) return fail(fault);
            open->controls.push_back(std::move(control));
        } else if (key == "end") {
            if (words.size() != 1) return fail("\"end\" stands alone");
            templates.push_back(std::move(*open));
            // Moving the template out leaves the optional engaged, so without the reset the next
            // "dialog" line would be refused as nested.
            open.reset();
        } else {
            return fail("unknown line \"" + key + "\"");
        }
        if (end == text.size()) break;
    }
    if (open) return fail("the template " + open->name + " has no \"end\"");
    return true;
}

void RegisterEmbeddedDialogTemplates() {
    for (const EmbeddedTemplateFile& file : EmbeddedDialogTemplateFiles()) {
        std::vector<DialogTemplate> templates;
        std::string error;
        const bool read = ReadDialogTemplateText(file.text, templates, error);
        // Stops a build with asserts on; without them the fault goes to stderr with the file's
        // path, and the templates read before it are still registered below.
        assert(read && "an embedded dialog template file does not read");
        if (!read) std::fprintf(stderr, "%s: %s\n", file.path, error.c_str());
        for (const DialogTemplate& t : templates) RegisterDialogTemplate(t);
    }
}
