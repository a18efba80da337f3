// The keyword table of program text and the colouring of one logical line.
#include "ui/text/syntax_colourer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// The farthest a closing quote may stand from its opening one.
constexpr int kStringReach = 200;
constexpr size_t kMostWords = 20;

std::vector<std::string> SplitWords(const std::string& list) {
    if (list == ",") return {","};
    std::vector<std::string> words;
    size_t from = 0;
    while (words.size() < kMostWords) {
        const size_t comma = list.find(',', from);
        std::string word = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (word.empty()) break;
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        words.push_back(word);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return words;
}

}  // namespace

SyntaxColourer::SyntaxColourer(bool buildTable) {
    std::memset(classTable_, kClassNoKeyword, sizeof classTable_);
    if (!buildTable) return;
    AddKeywords("IF,WHILE,ENDIF,CALL,ENDSUB,EXITLOOP,FOR,INCLUDE", kClassBlockWord, -1);
    AddKeywords("NEXT,RETURN,STOP,SUBROUTINE,WEND,ELSE", kClassFlowWord, -1);
    AddKeywordPairs("THEN,TO,STEP,IF", "IF,FOR,TO,ELSE", kClassPairedWord, -1);
    AddKeywords("'", kClassComment, -1);
    AddKeywords("\"", kClassString, -1);
    AddKeywords("(,),[,],{,}", kClassSeparator, -1);
    AddKeywords(" ,=", kClassSeparator, -1);
    AddKeywords("\t", kClassSeparator, -1);
    AddKeywords(",", kClassSeparator, -1);
}

void SyntaxColourer::AddKeywords(const std::string& list, int wordClass, int styleIndex) {
    AddKeywordPairs(list, std::string(), wordClass, styleIndex);
}

void SyntaxColourer::AddKeywordPairs(const std::string& list, const std::string& partners, int wordClass,
                                     int styleIndex) {
    const std::vector<std::string> words = SplitWords(list);
    const std::vector<std::string> partnerWords = partners.empty() ? std::vector<std::string>() : SplitWords(partners);
    for (size_t k = 0; k < words.size(); ++k) {
        WordElem element;
        element.keyword = words[k];
        element.partner = k < partnerWords.size() ? partnerWords[k] : std::string();
        element.wordClass = wordClass;
        element.styleIndex = styleIndex;
        classTable_[static_cast<unsigned char>(element.keyword[0])] = static_cast<unsigned char>(wordClass);
        // Before the first element it is less than: an equal word already
        // present stays in front.
        size_t at = 0;
        while (at < keywords_.size() && !(element.keyword < keywords_[at].keyword)) ++at;
        keywords_.insert(keywords_.begin() + static_cast<long>(at), element);
    }
    // The walk of the last line no longer holds under the new table.
    lineLength_ = 0;
    walkPoints_.clear();
    for (auto& positions : byFirst_) positions.clear();
    for (size_t k = 0; k < keywords_.size(); ++k) {
        const unsigned char first = static_cast<unsigned char>(keywords_[k].keyword[0]);
        const std::string& keyword = keywords_[k].keyword;
        byFirst_[first].push_back(Candidate{static_cast<int>(k), static_cast<int>(keyword.size()), keyword.data()});
        const int keywordClass = keywords_[k].wordClass;
        if (keywordClass == kClassString || keywordClass == kClassComment || keywordClass == kClassWordToSeparator)
            actsInsideWord_[first] = true;
    }
}

void SyntaxColourer::FindBoth(const char* rest, int restLength, int after, int* whole, int* prefix,
                              int* reach) const {
    *whole = *prefix = -1;
    int farthest = 0;
    for (const Candidate& candidate : byFirst_[static_cast<unsigned char>(rest[0])]) {
        const int k = candidate.position;
        if (k <= after) continue;
        const char* keyword = candidate.text;
        const int length = candidate.length;
        if (restLength < length) {
            // Decided by where the line ends.
            farthest = std::max(farthest, restLength);
            continue;
        }
        int i = 1;
        while (i < length && rest[i] == keyword[i]) ++i;
        if (i < length) {
            farthest = std::max(farthest, i);
            continue;
        }
        // A match; whether it is whole depends on the character after it
        // being there.
        farthest = std::max(farthest, length);
        if (*prefix < 0) *prefix = k;
        if (restLength == length) {
            *whole = k;
            break;
        }
    }
    *reach = std::max(*reach, farthest);
}

int SyntaxColourer::Find(const char* rest, int restLength, bool prefix, int after, int* reach) const {
    int whole = -1, first = -1;
    FindBoth(rest, restLength, after, &whole, &first, reach);
    return prefix ? first : whole;
}

bool SyntaxColourer::FollowsWell(const char* upper, int n, int next) const {
    if (next >= n) return true;
    const int c = classTable_[static_cast<unsigned char>(upper[next])];
    return c == kClassSeparator || c == kClassString || c == kClassComment;
}

bool SyntaxColourer::PartnerBefore(const char* upper, int n, const WordElem& word, int f) const {
    if (word.partner.empty()) return false;
    const int length = static_cast<int>(word.partner.size());
    if (length > f) return false;
    // The first occurrence in the whole line ends before f exactly when one
    // does in the text before f (a later start ends later), and then it is
    // the same one: only the text before f is read.
    const std::string_view before(upper, static_cast<size_t>(f));
    const size_t at = before.find(word.partner);
    if (at == std::string_view::npos) return false;
    const int start = static_cast<int>(at);
    if (start > 0 && classTable_[static_cast<unsigned char>(upper[at - 1])] != kClassSeparator) return false;
    return start + length == f || FollowsWell(upper, n, start + length);
}

void SyntaxColourer::ColourRange(TEditClient& client, int start, int end) const {
    client.CountColouredLine();
    // Buffers kept from line to line: colouring runs on every keystroke.
    const int n = end - start;
    if (static_cast<int>(upper_.size()) < n) {
        const size_t room = std::max<size_t>(static_cast<size_t>(n), 2 * upper_.size());
        upper_.resize(room);
        styles_.resize(room);
    }
    char* const upper = upper_.data();
    uint8_t* const styles = styles_.data();
    const char* source = client.Text().data() + start;
    // The line's upper-case copy (keywords are plain ASCII: only a to z
    // need raising), and how many characters it shares with the last line.
    auto raised = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const int common = std::min(n, lineLength_);
    int same = 0;
    while (same < common && raised(source[same]) == upper[same]) ++same;
    for (int k = same; k < n; ++k) upper[k] = raised(source[k]);
    lineLength_ = n;
    // Taken up after the last decision that read only the shared text.
    if (walkPoints_.empty()) walkPoints_.assign(1, WalkPoint{0, true, -1});
    while (walkPoints_.size() > 1 &&
           (walkPoints_.back().farthestRead >= same || walkPoints_.back().next > same))
        walkPoints_.pop_back();
    const WalkPoint resume = walkPoints_.back();
    for (int k = resume.next; k < n; ++k) styles[k] = kStylePlain;
    auto paint = [&](int from, int to, TextStyle style) {
        for (int k = from; k < to && k < n; ++k) styles[k] = style;
    };
    bool firstWord = resume.firstWord;
    int farthestRead = resume.farthestRead;
    int f = resume.next;
    while (f < n && upper[f] != '\0') {
        const int charClass = classTable_[static_cast<unsigned char>(upper[f])];
        if (charClass == kClassSeparator) {
            ++f;
            continue;
        }
        const bool wasFirstWord = firstWord;
        firstWord = false;
        if (charClass == kClassNoKeyword) {
            ++f;
            continue;
        }
        const bool wordStart = f == 0 || classTable_[static_cast<unsigned char>(upper[f - 1])] == kClassSeparator;
        if (!wordStart && !actsInsideWord_[static_cast<unsigned char>(upper[f])]) {
            ++f;
            continue;
        }
        const char* rest = upper + f;
        const int restLength = n - f;
        // The farthest offset from f this decision reads.
        int reach = 0;
        int found = -1, inPrefix = -1;
        FindBoth(rest, restLength, -1, &found, &inPrefix, &reach);
        if ((found < 0 || !wordStart) && inPrefix >= 0) found = inPrefix;
        int next = f + 1;
        // A block word that is not first on its line may stand for a later
        // equal word (IF after ELSE is the paired IF).
        for (int guard = 0; found >= 0 && guard < static_cast<int>(keywords_.size()); ++guard) {
            const WordElem& word = keywords_[static_cast<size_t>(found)];
            const int length = static_cast<int>(word.keyword.size());
            bool redirected = false;
            switch (word.wordClass) {
                case kClassString: {
                    // The closing quote within reach on the same line.
                    const int stop = std::min(n, f + 1 + kStringReach);
                    int close = f + 1;
                    while (close < stop && upper[close] != '"') ++close;
                    reach = std::max(reach, close - f);
                    if (close < stop) {
                        paint(f, close + 1, kStyleString);
                        next = close + 1;
                    }
                    break;
                }
                case kClassComment:
                    paint(f, n, kStyleComment);
                    next = n;
                    reach = std::max(reach, n - f);
                    break;
                case kClassBlockWord:
                    if (!wordStart) break;
                    if (wasFirstWord) {
                        reach = std::max(reach, length);
                        if (FollowsWell(upper, n, f + length)) {
                            paint(f, f + length, kStyleKeyword);
                            next = f + length;
                        }
                    } else {
                        int other = Find(rest, restLength, false, found, &reach);
                        if (other < 0) other = Find(rest, restLength, true, found, &reach);
                        if (other >= 0) {
                            found = other;
                            redirected = true;
                        }
                    }
                    break;
                case kClassFlowWord:
                    if (!wordStart) break;
                    reach = std::max(reach, length);
                    if (FollowsWell(upper, n, f + length)) {
                        paint(f, f + length, kStyleKeyword);
                        next = f + length;
                    }
                    break;
                case kClassPairedWord:
                    if (!wordStart) break;
                    reach = std::max(reach, length);
                    if (PartnerBefore(upper, n, word, f) && FollowsWell(upper, n, f + length)) {
                        paint(f, f + length, kStyleKeyword);
                        next = f + length;
                    }
                    break;
                case kClassWordToSeparator: {
                    int to = f;
                    while (to < n && classTable_[static_cast<unsigned char>(upper[to])] != kClassSeparator) ++to;
                    reach = std::max(reach, to - f);
                    paint(f, to, kStyleWordToSeparator);
                    next = to;
                    break;
                }
                default: break;
            }
            if (!redirected) break;
        }
        farthestRead = std::max(farthestRead, f + reach);
        f = std::max(next, f + 1);
        walkPoints_.push_back(WalkPoint{f, firstWord, farthestRead});
    }
    // Runs of one style, so that unchanged styles record nothing. Typing
    // mostly changes no style: the runs start at the first one that does.
    const uint8_t* have = client.Styles().data() + start;
    int changed = 0;
    while (changed < n && have[changed] == styles[changed]) ++changed;
    if (changed == n) return;
    int run = changed;
    while (run > 0 && styles[run - 1] == styles[changed]) --run;
    while (run < n) {
        int runEnd = run + 1;
        while (runEnd < n && styles[runEnd] == styles[run]) ++runEnd;
        client.ApplyStyle(start + run, start + runEnd, static_cast<TextStyle>(styles[run]));
        run = runEnd;
    }
}

void SyntaxColourer::RecolourLines(TEditClient& client, int from, int to) const {
    // Colouring changes no text: the characters stay where they are.
    const char* chars = client.Text().data();
    const int length = client.Length();
    int position = std::clamp(from, 0, length);
    while (position > 0 && chars[position - 1] != '\r') --position;
    for (;;) {
        int end = position;
        while (end < length && chars[end] != '\r') ++end;
        ColourRange(client, position, end);
        if (end >= length || end + 1 > to) break;
        position = end + 1;
    }
}

void SyntaxColourer::RecolourAll(TEditClient& client) const { RecolourLines(client, 0, client.Length()); }

const SyntaxColourer& TheSyntaxColourer() {
    static const SyntaxColourer colourer(true);
    return colourer;
}
