// The help viewer of the desktop: a window of its own with the navigation
// beside the topic's page, which a rich-text browser shows (no web browser
// is needed). The navigation has three tabs: the contents (the tree of
// topics), the index of every page's keywords, and a full-text search whose
// hits are ranked and marked. Links between topics are followed inside the
// viewer, and addresses of the web go to the desktop's opener.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "desktop/help_index.h"

class QLineEdit;
class QTabWidget;
class QTextBrowser;
class QUrl;
class QTreeWidget;
class QTreeWidgetItem;

class HelpViewer : public QWidget {
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows a page of the help folder ("reference/commands_rtf.html#ls",
    // "index.html") and raises the window. The tree is read again from the
    // folder's "navigation.txt" when the folder is another one. A page that
    // is not there says so, naming its file.
    void ShowPage(const QString& folder, const QString& page);

    // Shows a file outside the help folder (the sample programs' list) with
    // the navigation of the folder shown last kept as it is.
    void ShowFile(const QString& path);

    // Searches every page of the folder and lists the hits, best first, in
    // the Search tab, which comes to the front; the words are marked in the
    // list and, when a hit is opened, in its page.
    void Search(const QString& query);
    // Opens the hit of the list at that place (0 is the best).
    void OpenHit(int place);
    const std::vector<HelpIndex::Hit>& Hits() const { return hits_; }
    // The folder's pages as the index and the search read them (read on
    // first use, again when the folder changes).
    const HelpIndex& Index();

    QTabWidget* Navigation() const { return tabs_; }
    QTreeWidget* Tree() const { return tree_; }
    QLineEdit* IndexField() const { return indexField_; }
    QTreeWidget* IndexList() const { return indexList_; }
    QLineEdit* SearchField() const { return searchField_; }
    QTextBrowser* SearchResults() const { return results_; }
    QTextBrowser* Browser() const { return browser_; }
    const QString& Folder() const { return folder_; }
    // The page shown, relative to the folder, with its anchor; empty when
    // the page asked for was not there.
    QString CurrentPage() const;

private:
    void LoadTree();
    // The page of an address of the browser, relative to the folder.
    QString PageOf(const QUrl& url) const;
    // Marks the tree's item of the page, without following it again.
    void SelectItemOfPage(const QString& page);
    void ShowMissing(const QString& path);
    void FillIndexList();
    // Marks every place of the words in the page shown, and scrolls to the
    // first.
    void MarkWords(const std::vector<QString>& words);

    QString folder_;
    // Whether the page asked for was not there (the browser shows why).
    bool missing_ = false;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLineEdit* indexField_ = nullptr;
    QTreeWidget* indexList_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QTextBrowser* results_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    HelpIndex index_;
    bool indexRead_ = false;
    std::vector<HelpIndex::Hit> hits_;
    std::vector<QString> searchWords_;
    bool selecting_ = false;
};
