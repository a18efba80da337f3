// The help folder's pages read once for the index and the search.
#include "desktop/help_index.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <set>

namespace {

// A heading on more pages than this is a part of pages, not a subject.
constexpr int kSharedHeadingPages = 4;

// The visible text of a piece of HTML, entities decoded, blanks folded.
QString PlainText(const QString& html) {
    // Folding also turns a tab inside the text into a blank and trims both ends. Load relies on
    // this: a tab is free to part a heading from its id, and a piece without visible text comes
    // out empty.
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString FirstSentence(const QString& text) {
    static const QRegularExpression end(R"([.:;!?](\s|$))");
    const QRegularExpressionMatch found = end.match(text);
    return found.hasMatch() ? text.left(found.capturedStart() + 1) : text;
}

// The test is case-sensitive and goes one way: both words must already be lower case, as WordsOf
// makes them, and "test" meets "tests" while "tests" does not meet "test".
bool WordMatches(const QString& pageWord, const QString& queryWord) { return pageWord.startsWith(queryWord); }

bool AnyWordMatches(const std::vector<QString>& words, const QString& queryWord) {
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return WordMatches(w, queryWord); });
}

// The text around the first place a word of the query meets the page, each
// word of the query marked.
QString SnippetOf(const HelpIndex::Page& page, const std::vector<QString>& query) {
    const QString& text = page.text;
    int at = -1;
    for (const QString& word : query) {
        // The lookbehind holds the match to the start of a word, so "test" is not found inside
        // "latest".
        QRegularExpression find("(?<![\\w@])" + QRegularExpression::escape(word),
                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch found = find.match(text);
        if (found.hasMatch() && (at < 0 || found.capturedStart() < at)) at = static_cast<int>(found.capturedStart());
    }
    // Search also accepts a word that stands only in the title; when the text holds none of the
    // words, the snippet starts at the top of the page.
    if (at < 0) at = 0;
    // With the first match at 200 in a long text the window is 140 to 300; the loops below move
    // its ends outward, never inward, until no word is cut.
    int from = std::max(0, at - 60);
    int to = std::min(static_cast<int>(text.size()), at + 100);
    // Whole words at both ends.
    while (from > 0 && !text[from - 1].isSpace()) --from;
    while (to < text.size() && !text[to].isSpace()) ++to;
    // Escaping must come before marking: the page's own angle brackets and ampersands are to show
    // as text, while the tags inserted below have to stay HTML.
    QString piece = text.mid(from, to - from).toHtmlEscaped();
    for (const QString& word : query) {
        QRegularExpression mark("(?<![\\w@])(" + QRegularExpression::escape(word.toHtmlEscaped()) + "[\\w@]*)",
                                QRegularExpression::CaseInsensitiveOption);
        piece.replace(mark, "<b style=\"background-color:#fff2a8\">\\1</b>");
    }
    return (from > 0 ? "... " : "") + piece + (to < text.size() ? " ..." : "");
}

}  // namespace

// Everything else parts words: "White's @resid_1" gives "white", "s" and "@resid_1".
std::vector<QString> HelpIndex::WordsOf(const QString& text) {
    std::vector<QString> words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == '@' || c == '_') {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to store it in the loop.
    if (!word.isEmpty()) words.push_back(word);
    return words;
}

void HelpIndex::Load(const QString& folder) {
    folder_ = folder;
    pages_.clear();
    static const QRegularExpression titleTag(R"(<title>(.*?)</title>)",
                                             QRegularExpression::DotMatchesEverythingOption |
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keywordsTag(R"re(<meta\s+name="keywords"\s+content="([^"]*)")re",
                                                QRegularExpression::CaseInsensitiveOption);
    // The back reference makes the closing tag match the level of the opening one. The id is
    // captured only as the first attribute; otherwise the heading is still taken, with an empty
    // id.
    static const QRegularExpression headingTag(R"re(<h([1-3])(?:\s+id="([^"]*)")?[^>]*>(.*?)</h\1>)re",
                                               QRegularExpression::DotMatchesEverythingOption |
                                                   QRegularExpression::CaseInsensitiveOption);
    // A blank or the closing bracket must follow the p, which keeps "pre" and "param" tags from
    // passing as paragraphs.
    static const QRegularExpression paragraphTag(R"(<p(\s[^>]*)?>(.*?)</p>)",
                                                 QRegularExpression::DotMatchesEverythingOption |
                                                     QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bodyTag(R"(<body[^>]*>(.*)</body>)",
                                            QRegularExpression::DotMatchesEverythingOption |
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression contentsLine(R"re(<p class="contents">.*?</p>)re",
                                                 QRegularExpression::DotMatchesEverythingOption);
    const QDir root(folder);
    QStringList paths;
    QDirIterator it(folder, {"*.html", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    // The directory iterator promises no order. Sorting fixes which spelling of a keyword
    // BuildEntries meets first and how Search orders pages of equal score.
    paths.sort();
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString html = QString::fromUtf8(file.readAll());
        Page page;
        page.page = root.relativeFilePath(path);
        if (const auto found = titleTag.match(html); found.hasMatch()) page.title = PlainText(found.captured(1));
        if (const auto found = keywordsTag.match(html); found.hasMatch())
            for (const QString& term : PlainText(found.captured(1)).split(',', Qt::SkipEmptyParts))
                if (!term.trimmed().isEmpty()) page.keywords << term.trimmed();
        // A page without a body element is read whole. The contents line has to go before the
        // summary is taken, as it is itself a paragraph and could be matched as the first one.
        QString body = bodyTag.match(html).hasMatch() ? bodyTag.match(html).captured(1) : html;
        // The line back to the contents is on every page and says nothing.
        body.remove(contentsLine);
        for (auto found = headingTag.globalMatch(body); found.hasNext();) {
            const auto heading = found.next();
            const QString text = PlainText(heading.captured(3));
            if (text.isEmpty()) continue;
            page.headings << text + "\t" + heading.captured(2);
            if (page.title.isEmpty()) page.title = text;
        }
        if (const auto found = paragraphTag.match(body); found.hasMatch())
            page.summary = FirstSentence(PlainText(found.captured(2)));
        page.text = PlainText(body);
        page.words = WordsOf(page.text);
        // Last resort after the title element and the first heading, so BuildEntries never adds an
        // empty title.
        if (page.title.isEmpty()) page.title = page.page;
        pages_.push_back(std::move(page));
    }
    BuildEntries();
}

void HelpIndex::BuildEntries() {
    entries_.clear();
    // How many pages have each heading.
    std::map<QString, int> headingPages;
    for (const Page& page : pages_) {
        // The set counts a heading once per page, however often the page repeats it or varies its
        // case.
        std::set<QString> seen;
        for (const QString& heading : page.headings) seen.insert(heading.section('\t', 0, 0).toLower());
        for (const QString& heading : seen) ++headingPages[heading];
    }
    // The lower-case key merges spellings that differ only in case, the first one met being shown,
    // and the map's order gives the entries their sorting.
    std::map<QString, Entry> byKey;
    auto add = [&](const QString& keyword, const Page& page, const QString& anchor) {
        const QString key = keyword.toLower();
        Entry& entry = byKey[key];
        if (entry.keyword.isEmpty()) entry.keyword = keyword;
        const QString target = anchor.isEmpty() ? page.page : page.page + "#" + anchor;
        // A page is listed once under a keyword, and its first target stays. Since titles and
        // keywords are added before headings, a heading equal to the title does not replace the
        // link to the page's top with one to its anchor.
        for (const auto& have : entry.pages)
            if (have.second.section('#', 0, 0) == page.page) return;
        entry.pages.emplace_back(page.title, target);
    };
    for (const Page& page : pages_) {
        add(page.title, page, QString());
        for (const QString& keyword : page.keywords) add(keyword, page, QString());
        for (const QString& heading : page.headings) {
            const QString text = heading.section('\t', 0, 0);
            // A heading on four pages stays and one on five is left out, though the same text
            // still enters as a title or keyword.
            if (headingPages[text.toLower()] > kSharedHeadingPages) continue;
            add(text, page, heading.section('\t', 1));
        }
    }
    for (auto& [key, entry] : byKey) {
        std::sort(entry.pages.begin(), entry.pages.end(),
                  [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        entries_.push_back(std::move(entry));
    }
}

std::vector<HelpIndex::Hit> HelpIndex::Search(const QString& query) const {
    const std::vector<QString> wanted = WordsOf(query);
    std::vector<Hit> hits;
    // Without this return every page would pass the loop below, and the score would divide by zero
    // words.
    if (wanted.empty()) return hits;
    for (const Page& page : pages_) {
        const std::vector<QString> titleWords = WordsOf(page.title);
        const std::vector<QString> declaredWords = WordsOf(page.keywords.join(' '));
        const std::vector<QString> summaryWords = WordsOf(page.summary);
        std::vector<QString> headingWords;
        for (const QString& heading : page.headings)
            for (QString& word : WordsOf(heading.section('\t', 0, 0))) headingWords.push_back(std::move(word));
        double rank = 0;
        double lead = 0;
        long occurrences = 0;
        bool all = true;
        for (const QString& word : wanted) {
            const long here = std::count_if(page.words.begin(), page.words.end(),
                                            [&](const QString& w) { return WordMatches(w, word); });
            const bool inTitle = AnyWordMatches(titleWords, word);
            // Every word must stand in the text or title; a match in the declared keywords alone
            // does not keep the page.
            if (here == 0 && !inTitle) {
                all = false;
                break;
            }
            occurrences += here;
            // How near the start of the opening sentence the word comes:
            // "Tests of heteroskedasticity ..." is about it, "Tests the
            // residuals ... for autoregressive conditional heteroskedasticity"
            // less so. A declared keyword counts as the first word.
            const auto inSummary = std::find_if(summaryWords.begin(), summaryWords.end(),
                                                [&](const QString& w) { return WordMatches(w, word); });
            const bool declared = AnyWordMatches(declaredWords, word);
            // The third word of the summary adds 1/3, the first a full 1.
            if (declared) lead += 1;
            else if (inSummary != summaryWords.end()) lead += 1.0 / static_cast<double>(1 + (inSummary - summaryWords.begin()));
            // Each word adds only its best place, and the sum over the words stays a whole number.
            rank += inTitle                                       ? 3
                    : declared || inSummary != summaryWords.end() ? 2
                    : AnyWordMatches(headingWords, word)          ? 1
                                                                  : 0;
        }
        if (!all) continue;
        // The rank counts whole. Within a rank, pages order by where the
        // words stand in the opening sentence, then by how much of the
        // text they take up; the two together stay below one.
        const double share = static_cast<double>(occurrences) / static_cast<double>(page.words.size() + 1);
        const double wordCount = static_cast<double>(wanted.size());
        Hit hit;
        hit.page = page.page;
        hit.title = page.title;
        // One title word, third in the summary and 5 times among 199 words, scores 3 + 0.8/3 +
        // 0.19 * 0.25, about 3.31. The fractions reach at most 0.99, so they cannot lift a page to
        // the next rank.
        hit.score = rank + 0.8 * (lead / wordCount) + 0.19 * std::min(1.0, 10 * share);
        hit.snippet = SnippetOf(page, wanted);
        hits.push_back(std::move(hit));
    }
    // Stability keeps pages of equal score in the path order set by Load.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
    return hits;
}
