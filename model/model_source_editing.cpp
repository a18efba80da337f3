// Changes to a model's source outside a full compilation: the keyword lines
// that set the trace list, exclusions and alias suffix, the lines APPEND and
// MERGE add, and breaking links into inline equations (UNLINK).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "command/command_processor.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "workfile/pages/workfile.h"

namespace {

// The entry without its final parenthesised group; the entry itself when
// its last character closes no group.
std::string EntryBase(const std::string& entry) {
    std::string base = TrimmedBlanks(entry);
    if (base.empty() || base.back() != ')') return base;
    int depth = 0;
    for (size_t i = base.size(); i-- > 0;) {
        if (base[i] == ')') ++depth;
        else if (base[i] == '(' && --depth == 0) return TrimmedBlanks(base.substr(0, i));
    }
    return base;
}

// The lines of a text, trimmed, without the blank ones.
std::vector<std::string> NonBlankLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = TrimmedBlanks(text.substr(at, end - at), " \t\r");
        if (!line.empty()) lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

bool IsNumberText(const std::string& word) {
    if (EqualsNoCase(word, "NA")) return true;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0';
}

// A formula's coefficient references @COEF(k) written as the values of
// the linked object's estimates (full precision, negative ones bracketed).
std::string SubstitutedText(const std::string& text, const std::vector<double>& values) {
    std::string result;
    bool quoted = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '"') quoted = !quoted;
        size_t close = std::string::npos;
        if (!quoted && StartsWithNoCase(std::string_view(text).substr(i), "@COEF(")) close = text.find(')', i + 6);
        if (close != std::string::npos) {
            char* end = nullptr;
            const long k = std::strtol(text.c_str() + i + 6, &end, 10);
            if (end == text.c_str() + close && k >= 1 && static_cast<size_t>(k) <= values.size()) {
                const double value = values[static_cast<size_t>(k) - 1];
                char number[40];
                if (IsMissing(value)) std::snprintf(number, sizeof number, "NA");
                else std::snprintf(number, sizeof number, value < 0 ? "(%.17g)" : "%.17g", value);
                result += number;
                i = close + 1;
                continue;
            }
        }
        result += text[i++];
    }
    return result;
}

}  // namespace

bool EditNameList(const std::string& entry, std::string& list, bool removeOnly) {
    int balance = 0;
    for (char c : entry) balance += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (balance != 0) {
        SetErrorWithChars(kErrorUnmatchedParenthesis, "", ("in " + entry).c_str());
        return false;
    }
    const std::string base = EntryBase(entry);
    if (base.find('(') != std::string::npos) return false;
    std::string edited;
    for (const std::string& word : ArgumentWords(list)) {
        const std::string upper = UpperAscii(word);
        const std::string wordBase = EntryBase(upper);
        if (EqualsNoCase(wordBase, base) || wordBase.find('(') != std::string::npos) continue;
        edited += "  " + upper;
    }
    if (!removeOnly) edited += "  " + TrimmedBlanks(entry);
    list = TrimmedBlanks(edited);
    return true;
}

bool Model::IsKeywordLine(const std::string& line) {
    const std::vector<std::string> words = ArgumentWords(line.substr(0, 10));
    if (words.empty()) return false;
    std::string first = UpperAscii(words[0]);
    first = first.substr(0, first.find('('));
    for (const char* keyword : {"ASSIGN", "@ASSIGN", "@EXCLUDE", "@TRACE", "@POSTFIX", "@PREFIX"})
        if (first == keyword) return true;
    return false;
}

void Model::ApplyKeywordLine(const std::string& line) {
    if (ErrorPending()) return;
    Scenario* active = scenarios.active;
    // A write-protected scenario keeps its state without a word.
    if (active && active->writeProtected) return;
    const std::string trimmed = TrimmedBlanks(line);
    const size_t blank = trimmed.find_first_of(" \t");
    const std::string keyword = UpperAscii(trimmed.substr(0, blank));
    const std::string rest = blank == std::string::npos ? std::string() : TrimmedBlanks(trimmed.substr(blank));
    const std::vector<std::string> words = ArgumentWords(rest);
    if (keyword == "@TRACE") {
        std::string list = options.tracedList;
        for (const std::string& word : words)
            if (!EditNameList(UpperAscii(word), list, false) && ErrorPending()) return;
        options.tracedList = list;
        SetEquationFlags();
        return;
    }
    if (!active) return;
    if (keyword == "@EXCLUDE") {
        // Leading dates make the sample of the names that follow; one date
        // is a one-period sample.
        size_t k = 0;
        std::string sampleText;
        while (k < words.size() && IsNumberText(words[k].substr(0, 2))) sampleText += words[k++] + " ";
        sampleText = TrimmedBlanks(sampleText);
        if (k == 1) {
            sampleText += " " + sampleText;
        } else if (k % 2 == 1) {
            SetErrorWithChars(kErrorIllegalSample, "", ("in @EXCLUDE " + sampleText).c_str());
            return;
        }
        const std::string argument = sampleText.empty() ? std::string() : "(\"" + sampleText + "\")";
        std::string list = active->excludes;
        for (; k < words.size(); ++k)
            if (!EditNameList(UpperAscii(words[k]) + argument, list, false) && ErrorPending()) return;
        active->excludes = list;
        SetEquationFlags();
        return;
    }
    // @POSTFIX, @PREFIX, ASSIGN and @ASSIGN: "@ALL suffix" sets the
    // alias suffix; other pairs are ignored. The suffix passes the checks
    // of the scenario pages (error 871 leaves it as it was): a suffix such
    // as "_A" would name the scenario's series like add factors.
    for (size_t k = 0; k + 1 < words.size() && !ErrorPending(); k += 2) {
        const std::string first = UpperAscii(words[k]);
        std::string second = UpperAscii(words[k + 1]);
        if (first != "@ALL" || second.empty()) continue;
        const std::string typed = second;
        if (!ValidateAliasSuffix(second, true)) {
            SetErrorWithChars(kErrorIllegalScenarioAlias, "", typed.c_str());
            return;
        }
        active->aliasSuffix = second;
    }
}

void Model::MoveKeywordLinesOut() {
    std::string kept;
    for (const std::string& line : NonBlankLines(Text() ? Text() : "")) {
        if (ErrorPending()) break;
        if (!IsKeywordLine(line)) {
            kept += line + "\r\n";
            continue;
        }
        if (scenarios.active && scenarios.active->writeProtected && scenarios.Count() > 1)
            for (int i = 1; i < scenarios.Count(); ++i)
                if (!scenarios.At(i)->writeProtected) {
                    scenarios.active = scenarios.At(i);
                    break;
                }
        ApplyKeywordLine(line);
    }
    SetText(kept.c_str());
}

void Model::AddLine(const std::string& line) {
    if (ErrorPending()) return;
    const std::string text = TrimmedBlanks(line);
    // A compiled model goes back to its text, so that the next compilation
    // also reads its links anew; an empty line (a comment the command
    // reader cut) adds nothing else.
    if (text.empty()) {
        if (compiled_) Invalidate();
        return;
    }
    const std::string upper = UpperAsciiOutsideQuotes(text);
    if (IsKeywordLine(upper)) {
        ApplyKeywordLine(upper);
        return;
    }
    if (compiled_) Invalidate();
    std::string source = Text();
    if (!source.empty() && source.back() != '\n') source += "\r\n";
    SetText((source + text + "\r\n").c_str());
}

void Model::Merge(const std::string& name, const OptionList& list) {
    if (ErrorPending()) return;
    std::string target = TrimmedBlanks(name);
    bool fromFile = list.count > 0 && EqualsNoCase(TrimmedBlanks(list.items[0].c_str()), "T");
    if (target.empty()) {
        // Without a name the merge dialog asks for one, where a dialog may
        // be shown; the database files it lists are not offered.
        if (!CanShowDialog() || !HasDialog("Mod_Merge")) {
            SetErrorWithChars(kErrorIncompleteInBatch, "MERGE", "");
            return;
        }
        ModelMergeRecord record;
        if (RunDialog("Mod_Merge", record) != kDialogOk) return;
        target = TrimmedBlanks(record.name);
        if (target.empty() || (record.source != kMergeFromObject && record.source != kMergeFromTextFile)) return;
        fromFile = record.source == kMergeFromTextFile;
    }
    if (fromFile) {
        vstring path(target.c_str());
        path.CompleteFileName("");
        TextObject file;
        if (!file.LoadFile(path, true) || ErrorPending()) return;
        for (const std::string& line : NonBlankLines(file.Text() ? file.Text() : "")) {
            if (ErrorPending()) break;
            AddLine(line);
        }
        return;
    }
    const std::string upper = UpperAscii(target);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return;
    }
    if (!page->FindObject(upper.c_str(), 0, true) || ErrorPending()) return;
    AddLine(":" + upper);
}

void Model::BreakLink(ModNode& entry) {
    if (entry.kind == kModInline || entry.kind == kModComment || entry.kind == kModError || entry.equations.empty())
        return;
    size_t at = 0;
    while (at < entries.size() && entries[at].get() != &entry) ++at;
    if (at == entries.size()) return;
    // Each equation becomes an inline entry at the link's place, its
    // coefficients written into its text.
    std::vector<std::unique_ptr<ModNode>> made;
    for (auto& equation : entry.equations) {
        auto inline_ = std::make_unique<ModNode>();
        inline_->kind = kModInline;
        equation->sourceName.clear();
        equation->sourceType = kModInline;
        if (IsMissing(equation->innovationScale)) equation->innovationScale = equation->estimatedInnovationScale;
        equation->estimatedInnovationScale = NA;
        equation->text = SubstitutedText(equation->text, equation->coefficients);
        equation->owner = inline_.get();
        inline_->text = equation->text;
        if (equation->arma) {
            // The ARMA bracket is written with its values too, and the terms
            // hold them from now on.
            ModArmaTerms& arma = *equation->arma;
            arma.text = arma.SubstitutedText(equation->coefficients);
            for (ModArmaTerms::Term& term : arma.terms)
                if (term.coefficient >= 0) {
                    const size_t k = static_cast<size_t>(term.coefficient);
                    term.value = k < equation->coefficients.size() ? equation->coefficients[k] : NA;
                    term.coefficient = -1;
                }
            inline_->text += " + " + arma.text;
        }
        inline_->equations.push_back(std::move(equation));
        inline_->BuildDisplayText();
        made.push_back(std::move(inline_));
    }
    entries.erase(entries.begin() + static_cast<long>(at));
    for (auto& node : made) entries.insert(entries.begin() + static_cast<long>(at++), std::move(node));
    MarkModified();
}

std::vector<std::string> SplitSourceLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find_first_of("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    }
    return lines;
}

void Model::EditLines(int position, bool insert, const std::string& text) {
    if (ErrorPending() || !EnsureCompiled()) return;
    const int count = static_cast<int>(entries.size());
    if (!insert && (position < 0 || position >= count)) return;
    position = std::max(0, std::min(position, count));
    std::vector<std::string> lines = SplitSourceLines(text);
    if (!lines.empty() && TrimmedBlanks(lines.back()).empty()) lines.pop_back();
    auto shown = [](const std::string& line) { return TrimmedBlanks(line).empty() ? std::string("'") : line; };
    size_t next = 0;
    if (!insert && !lines.empty()) {
        ModNode& entry = *entries[static_cast<size_t>(position)];
        entry.ReleaseVariables();
        entry.DeleteEquations();
        entry.errorMessage.clear();
        entry.linkName.clear();
        entry.text = shown(lines[0]);
        ClassifyEntry(entry);
        entry.BuildDisplayText();
        ++position;
        next = 1;
    }
    for (; next < lines.size() && !ErrorPending(); ++next) position = InsertSourceLine(shown(lines[next]), position);
    MarkModified();
    // The entry list changed under the compiled equations: they are
    // gathered again whatever happened above.
    SavedError kept;
    FinishCompile(true);
}

void Model::Unlink(const std::string& argument) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = ArgumentWords(UpperAscii(argument));
    if (words.empty()) {
        SetError(kErrorNoUnlinkEquations);
        return;
    }
    if (!compiled_) CompileSource();
    if (ErrorPending()) {
        compiled_ = 0;
        return;
    }
    std::vector<ModNode*> broken;
    if (words[0] == "@ALL" || words[0] == "@A") {
        for (size_t i = entries.size(); i-- > 0 && !ErrorPending();) broken.push_back(entries[i].get());
    } else {
        // The same reading of endogenous names as the add-factor procedures.
        for (ModSeries* variable : SelectAddFactorEquations(argument, false)) broken.push_back(variable->equation->owner);
        if (ErrorPending()) return;
    }
    // An entry named twice is broken once: the second time it is inline.
    for (ModNode* entry : broken) {
        bool present = false;
        for (const auto& held : entries) present |= held.get() == entry;
        if (present) BreakLink(*entry);
    }
}
