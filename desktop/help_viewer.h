// The help viewer of the desktop: a window of its own with the tree of help
// topics beside the topic's page, which a rich-text browser shows (no web
// browser is needed); links between topics are followed inside it, and
// addresses of the web go to the desktop's opener.
#pragma once

#include <QString>
#include <QWidget>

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

    QTreeWidget* Tree() const { return tree_; }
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

    QString folder_;
    // Whether the page asked for was not there (the browser shows why).
    bool missing_ = false;
    QTreeWidget* tree_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    bool selecting_ = false;
};
