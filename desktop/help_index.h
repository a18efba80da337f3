// The help folder read for finding things: each page's title, keywords and
// words, from which the help viewer builds its index of keywords and ranks
// the pages a full-text search finds.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class HelpIndex {
public:
    // One page of the folder as the finder sees it.
    struct Page {
        QString page;   // relative to the folder ("reference/commands/white.html")
        QString title;  // the page's <title>, else its first heading
        // What the page says it is about: the terms of its keywords
        // element and its opening sentence. Headings are kept apart: a
        // chapter's section names are many, and its subject is not each.
        QStringList keywords;
        QString summary;
        QStringList headings;
        QString text;  // the page's visible text, blanks folded
        std::vector<QString> words;  // the text's words, lower case
    };
    // A page a search found, best first.
    struct Hit {
        QString page;
        QString title;
        double score = 0;
        // A line of the page around the first place the words meet, as
        // HTML with each word marked.
        QString snippet;
    };
    // A keyword of the index and the pages that give it (page, anchor).
    struct Entry {
        QString keyword;
        std::vector<std::pair<QString, QString>> pages;  // title, page with its anchor
    };

    // Reads every page below the folder (".html" and ".htm"); a folder that
    // is not there gives an empty index.
    void Load(const QString& folder);
    const QString& Folder() const { return folder_; }

    // The pages that hold every word of the query (each word matches a word
    // of the page that begins with it, case aside), best first: a page
    // whose title holds a word ranks over one whose keywords (declared, or
    // its opening sentence) do, that over one whose headings do, that over
    // one whose text alone does. Pages of one rank order by how near the
    // start of the opening sentence the words stand, then by how much of
    // the text they take up, so that the page about a thing comes before
    // the page that mentions it. Empty for a query without words.
    std::vector<Hit> Search(const QString& query) const;

    // The index: titles, keywords and the headings particular to a page,
    // sorted without regard to case. A heading that many pages share
    // ("Syntax", "Example") names a part of a page, not a subject, and is
    // left out.
    const std::vector<Entry>& Entries() const { return entries_; }

    // The words of a text as the search compares them: runs of letters,
    // digits, '@' and '_', in lower case.
    static std::vector<QString> WordsOf(const QString& text);

private:
    void BuildEntries();

    QString folder_;
    std::vector<Page> pages_;
    std::vector<Entry> entries_;
};
