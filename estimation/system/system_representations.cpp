// The representations view of a system: the estimation command that
// reproduces its estimates (the inverse of the option parse of estimation),
// the equations as estimated and with the estimates substituted, and for
// ARCH systems the variance equations.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/system.h"

namespace {

// Upper case outside double quotes.
std::string UpperOutsideQuotes(std::string text) {
    // The state starts outside quotes, and a quote mark flips it before its own test. So y =
    // "Abc"+x becomes Y = "Abc"+X.
    bool quoted = false;
    for (char& c : text) {
        if (c == '"') quoted = !quoted;
        // The cast to unsigned char is needed because toupper is undefined for the negative values
        // a plain char may hold.
        if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The specification lines of a text: comments (a single quote outside
// double quotes) cut off, blank lines left out.
std::vector<std::string> SpecificationLines(const char* chars) {
    std::vector<std::string> lines;
    const std::string text = chars ? chars : "";
    // Each pass takes one line and moves past its newline. A last line without a newline ends at
    // the text's size, which puts the start beyond it and ends the loop.
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        // The quote state starts afresh on each line, so an unclosed quote can't hide a comment
        // further down. An apostrophe between double quotes is part of the text and cuts nothing.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (!quoted && line[i] == '\'') {
                line.resize(i);
                break;
            }
        }
        // Carriage returns and tabs turn into blanks before the trim, so a line that holds only
        // these counts as blank and is dropped.
        for (char& c : line)
            if (c == '\r' || c == '\t') c = ' ';
        line = TrimmedBlanks(line);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The words of an ARCH text, bracketed groups kept whole.
std::vector<std::string> ArchWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // Blanks split words only at depth 0: "ARCH(1, DIAG) GARCH(1)" gives two words, the first with
    // its inner blank. With an unclosed bracket the rest of the text is one word.
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        // A stray closing bracket leaves the depth at 0. A negative depth would stop every later
        // blank from splitting.
        if (c == ')' && depth > 0) --depth;
        if (c == ' ' && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

std::string System::EstimationCommandText() const {
    // The table is indexed by the method code, so its order must follow the kSystem constants. A
    // code outside 0 to kSystemARCH is shown as LS instead of reading past the table.
    static const char* const kKeywords[] = {"LS", "WLS", "SUR", "TSLS", "WTSLS", "3SLS", "GMM", "FIML", "ARCH"};
    const int method = methodCode >= 0 && methodCode <= kSystemARCH ? methodCode : kSystemLS;
    std::vector<std::string> items;
    // A setting is written once, even when its option word is also kept.
    auto add = [&](const std::string& item) {
        // Items are compared in upper case, but the spelling and place of the first one stay. The
        // settings go in before the kept option words, so a repeated word is the one dropped.
        const std::string key = UpperAscii(item);
        for (const std::string& present : items)
            if (UpperAscii(present) == key) return;
        items.push_back(item);
    };
    // These letters are written from the stored settings for GMM alone. A fixed bandwidth of 4
    // under bandwidth method 0 gives B=4; zero or less writes nothing.
    if (method == kSystemGMM) {
        if (prewhiten) add("N");
        if (bandwidthMethod == 0 && fixedBandwidth > 0) add("B=" + std::to_string(fixedBandwidth));
        if (kernel == 1) add("Q");
        if (iterationMode == kIterateIdentity) add("E");
    }
    if (method == kSystemWLS || method == kSystemSUR || method == kSystemWTSLS || method == kSystem3SLS ||
        method == kSystemGMM) {
        if (iterationMode == kIterateSimultaneous) add("I");
        if (iterationMode == kIterateSequential) add("S");
        if (iterationMode == kIterateOneCoefStep) add("C");
    }
    for (const std::string& option : options) {
        if (option.empty()) continue;
        const size_t sign = option.find('=');
        // The backcast value is compared as text, so BACKCAST=0.7 is left out while BACKCAST=0.70
        // is written.
        if (sign != std::string::npos) {
            // The default backcast is not repeated.
            if (UpperAscii(TrimmedBlanks(option.substr(0, sign))) == "BACKCAST" && TrimmedBlanks(option.substr(sign + 1)) == "0.7") continue;
            add(option);
            continue;
        }
        const std::string word = UpperAscii(option);
        // The options can hold words that don't fit the current method: a bare B passes for FIML
        // and ARCH only, TDIST for ARCH only.
        if (word == "B" && method != kSystemFIML && method != kSystemARCH) continue;
        if (word == "TDIST" && method != kSystemARCH) continue;
        add(option);
    }
    std::string command = kKeywords[method];
    // The brackets appear only when there is something to put in them: GMM with N and B=4 reads
    // GMM(N, B=4), plain LS stays LS.
    if (!items.empty()) {
        command += "(";
        for (size_t i = 0; i < items.size(); ++i) command += (i ? ", " : "") + items[i];
        command += ")";
    }
    if (method == kSystemARCH && !TrimmedBlanks(archSpecText).empty()) {
        const std::vector<std::string> words = ArchWords(TrimmedBlanks(archSpecText));
        // The text isn't blank here, so there is a first word to look at. Unless that word is
        // @DIAGBEKK, the text goes into the command as typed.
        if (UpperAscii(words.front()) != "@DIAGBEKK") {
            command += " " + TrimmedBlanks(archSpecText);
        } else {
            // Under BEKK the diagonal terms are the rank-one factors.
            for (std::string word : words) {
                const std::string upper = UpperAscii(word);
                // Only the words of these terms are changed, so the DIAG inside @DIAGBEKK itself
                // stays. ARCH(1,DIAG) becomes ARCH(1,RANK1).
                if (upper.rfind("ARCH", 0) == 0 || upper.rfind("GARCH", 0) == 0 || upper.rfind("TARCH", 0) == 0) {
                    std::string changed;
                    for (size_t i = 0; i < word.size();) {
                        if (UpperAscii(word.substr(i, 4)) == "DIAG") {
                            changed += "RANK1";
                            i += 4;
                        } else {
                            changed += word[i++];
                        }
                    }
                    word = changed;
                }
                command += " " + word;
            }
        }
    }
    return command;
}

// The caller owns the returned text. A system without estimates gets a short text saying so, with
// no error set; null comes back when an error is pending or the ARCH texts can't be made.
TextObject* System::MakeRepresentationsText() {
    if (ErrorPending()) return nullptr;
    if (!IsEstimated()) {
        auto* text = new TextObject(50);
        text->AppendLineChars("System does not have estimates");
        text->AppendLineChars("");
        return text;
    }
    // An ARCH system's variance equations come last; they are made first,
    // so that a system whose variance texts fail shows only the error.
    ArchOutputText arch;
    if (methodCode == kSystemARCH && !ArchOutputTexts(arch, true)) return nullptr;
    auto* text = new TextObject(5000);
    auto line = [&](const std::string& chars) { text->AppendLine(vstring(chars.c_str()), true); };
    const char* rule = "=====================";
    line("Estimation Command:");
    line(rule);
    line(EstimationCommandText());
    line("");
    // Instruments belong to the instrumental-variable methods only.
    const bool cutInstruments = methodCode == kSystemLS || methodCode == kSystemWLS || methodCode == kSystemSUR ||
                                methodCode == kSystemFIML || methodCode == kSystemARCH;
    std::vector<std::string> lines;
    for (const std::string& raw : SpecificationLines(Text())) {
        std::string spec = UpperOutsideQuotes(raw);
        if (cutInstruments) {
            // The blank after the sign marks the instrument list, since functions such as @TREND
            // have none there. Y=C(1)*@TREND @ Z is cut to Y=C(1)*@TREND.
            const size_t at = spec.find("@ ");
            if (at != std::string::npos) spec = TrimmedBlanks(spec.substr(0, at));
        }
        lines.push_back(spec);
    }
    line("Estimated Equations:");
    line(rule);
    for (const std::string& spec : lines) {
        line(spec);
        line("");
    }
    line("Substituted Coefficients:");
    line(rule);
    for (const std::string& spec : lines) {
        std::string substituted = SubstituteCoefficients(spec, results.coefNames, results.coefValues, false);
        // Leading blanks are dropped. For an empty or all-blank line the search returns npos,
        // which min brings down to the size; substr would throw on npos.
        line(substituted.substr(std::min(substituted.size(), substituted.find_first_not_of(' '))));
        line("");
    }
    // The variance lines were filled in above for ARCH only, so other methods add nothing here.
    for (const std::string& variance : arch.varianceLines) line(variance);
    text->TerminateText();
    // An error raised while the lines were added makes the text incomplete, so it is deleted
    // rather than handed out.
    if (ErrorPending()) {
        delete text;
        return nullptr;
    }
    return text;
}
