// The help viewer: the tree of topics read from the help folder's
// navigation file, the index and the search over the folder's pages, and
// the pages shown in a QTextBrowser.
#include "desktop/help_viewer.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Items of the contents and the index keep their page under this role, relative to the help
// folder. An item without one gives an empty string, which the handlers test before they open
// anything.
constexpr int kPageRole = Qt::UserRole;

// Cuts the anchor off: "reference/commands_rtf.html#ls" gives "reference/commands_rtf.html". A
// page without '#' comes back whole.
QString PathPart(const QString& page) { return page.section('#', 0, 0); }

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Ostrel Help");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);
    tabs_ = new QTabWidget(splitter);
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    // The order in which the tabs are added matters: the code below knows the index as tab 1 and
    // the search as tab 2.
    tabs_->addTab(tree_, "Contents");

    // The index: typing goes to the first keyword that begins so.
    auto* indexPane = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(new QLabel("Type the keyword to find:"));
    indexField_ = new QLineEdit;
    indexLayout->addWidget(indexField_);
    indexList_ = new QTreeWidget;
    indexList_->setHeaderHidden(true);
    indexList_->setColumnCount(1);
    indexLayout->addWidget(indexList_, 1);
    tabs_->addTab(indexPane, "Index");

    auto* searchPane = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPane);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addWidget(new QLabel("Type the words to search for:"));
    searchField_ = new QLineEdit;
    auto* searchButton = new QPushButton("Search");
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchField_, 1);
    searchRow->addWidget(searchButton);
    searchLayout->addLayout(searchRow);
    results_ = new QTextBrowser;
    // The links of the result list are places such as "#3", not pages. With link opening off, the
    // browser only emits anchorClicked, and OpenHit finds the page.
    results_->setOpenLinks(false);
    searchLayout->addWidget(results_, 1);
    tabs_->addTab(searchPane, "Search");

    browser_ = new QTextBrowser(splitter);
    // Topics link to topics: those open here; the web's addresses go to
    // the desktop's opener.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    QAction* back = bar->addAction("Back");
    QAction* forward = bar->addAction("Forward");
    QAction* contents = bar->addAction("Contents");
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The toolbar's Contents opens the folder's start page; it does not switch the navigation to
    // the Contents tab.
    connect(contents, &QAction::triggered, this, [this] { ShowPage(folder_, "index.html"); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // selecting_ is set while the code itself fills the tree or moves its current item.
        // Without the test, showing "a.html#x" would select the item of "a.html", and that
        // selection would open the page again without its anchor.
        if (selecting_ || !item) return;
        const QString page = item->data(0, kPageRole).toString();
        if (!page.isEmpty()) ShowPage(folder_, page);
    });
    // The signal comes before the browser's source is the new one.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        // The index is filled when its tab is first opened, since that reads the folder's pages.
        // ShowPage empties the list for another folder, so an empty list also means that it has to
        // be filled again.
        if (tab == 1 && indexList_->topLevelItemCount() == 0) FillIndexList();
    });
    connect(indexField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (indexList_->topLevelItemCount() == 0) FillIndexList();
        const QString wanted = text.trimmed();
        // Emptying the field leaves the current keyword where it was; every keyword would begin
        // with an empty text.
        if (wanted.isEmpty()) return;
        for (int i = 0; i < indexList_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = indexList_->topLevelItem(i);
            if (item->text(0).startsWith(wanted, Qt::CaseInsensitive)) {
                selecting_ = true;
                indexList_->setCurrentItem(item);
                indexList_->scrollToItem(item, QAbstractItemView::PositionAtTop);
                selecting_ = false;
                return;
            }
        }
    });
    // Enter in the field, or a keyword chosen, opens its page: the first
    // of a keyword that several pages give, which then shows them below it.
    auto openIndexItem = [this](QTreeWidgetItem* item) {
        if (!item) return;
        QString page = item->data(0, kPageRole).toString();
        // FillIndexList gives a keyword with several pages no page of its own, only children. An
        // empty page together with children is therefore the sign of such a keyword.
        if (page.isEmpty() && item->childCount() > 0) {
            item->setExpanded(true);
            page = item->child(0)->data(0, kPageRole).toString();
        }
        if (!page.isEmpty()) ShowPage(folder_, page);
    };
    // Enter takes the list's current item, which typing has already moved to the first match. When
    // nothing matched, it is still the item that was current before.
    connect(indexField_, &QLineEdit::returnPressed, this,
            [this, openIndexItem] { openIndexItem(indexList_->currentItem()); });
    connect(indexList_, &QTreeWidget::itemActivated, this,
            [openIndexItem](QTreeWidgetItem* item) { openIndexItem(item); });
    connect(indexList_, &QTreeWidget::itemClicked, this,
            [openIndexItem](QTreeWidgetItem* item) { openIndexItem(item); });
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { Search(searchField_->text()); });
    connect(searchButton, &QPushButton::clicked, this, [this] { Search(searchField_->text()); });
    connect(results_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool ok = false;
        // Only a fragment that is wholly a number counts as a hit; OpenHit then checks its range.
        const int place = url.fragment().toInt(&ok);
        if (ok) OpenHit(place);
    });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // Marks of a search belong to the page they were made on.
        browser_->setExtraSelections({});
        // The page is taken from the signal's address and not from the browser. This runs for
        // links, Back and Forward too, so the tree follows each way of changing the page.
        SelectItemOfPage(PageOf(url));
        setWindowTitle(browser_->documentTitle().isEmpty() ? QString("Ostrel Help")
                                                            : "Ostrel Help - " + browser_->documentTitle());
    });
    resize(960, 680);
}

// The tree is read for a new folder or while it is empty. The line LoadTree puts in for an
// unreadable navigation file counts as an item, so the same folder is not tried again on the next
// page.
void HelpViewer::ShowPage(const QString& folder, const QString& page) {
    if (folder != folder_ || tree_->topLevelItemCount() == 0) {
        if (folder != folder_) {
            // The index belongs to the old folder. Clearing the flag makes Index() load again, and
            // emptying the list makes the Index tab fill itself again.
            indexRead_ = false;
            indexList_->clear();
        }
        folder_ = folder;
        LoadTree();
    }
    // The file is looked for without the anchor, which is no part of its name. The anchor then
    // goes back on as the address's fragment: "reference/commands_rtf.html#ls" checks the file and
    // scrolls to "ls".
    const QString path = QDir(folder_).filePath(PathPart(page));
    missing_ = !QFileInfo(path).isFile();
    if (missing_) {
        ShowMissing(path);
    } else {
        QUrl url = QUrl::fromLocalFile(path);
        if (page.contains('#')) url.setFragment(page.section('#', 1));
        browser_->setSource(url);
    }
    show();
    raise();
    activateWindow();
}

// ShowMissing replaces only the text in the browser, whose source can still be the page before, so
// missing_ decides first.
QString HelpViewer::CurrentPage() const { return missing_ ? QString() : PageOf(browser_->source()); }

// The reverse of what ShowPage does with a page: the result has the form the tree items hold, so
// the two can be compared as text. A file outside the folder comes out as a path that climbs out
// of it with "..".
QString HelpViewer::PageOf(const QUrl& url) const {
    if (url.isEmpty()) return QString();
    QString page = QDir(folder_).relativeFilePath(url.toLocalFile());
    if (url.hasFragment()) page += "#" + url.fragment();
    return page;
}

void HelpViewer::LoadTree() {
    // Filling the tree follows no item.
    selecting_ = true;
    tree_->clear();
    QFile file(QDir(folder_).filePath("navigation.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        auto* item = new QTreeWidgetItem(tree_, QStringList("No help topics in " + folder_));
        // Enabled but not selectable, and without a page, so a click on this line opens nothing.
        item->setFlags(Qt::ItemIsEnabled);
        selecting_ = false;
        return;
    }
    // One node a line: its depth, title and page, separated by tabs.
    QTextStream stream(&file);
    std::vector<QTreeWidgetItem*> parents;
    while (!stream.atEnd()) {
        const QStringList fields = stream.readLine().split('\t');
        // A line that is short, has no number for its depth, or lies more than one level below the
        // line before it is skipped, and the rest of the file is still read.
        if (fields.size() < 3) continue;
        bool ok = false;
        const int depth = fields[0].toInt(&ok);
        if (!ok || depth < 0 || depth > static_cast<int>(parents.size())) continue;
        // parents holds the path from the top to the last node. After depths 0, 1, 2 it has three
        // entries; a line of depth 1 cuts it to one, hangs its node under that first entry and
        // leaves two. The depth test above keeps this from growing the path with null entries.
        parents.resize(static_cast<size_t>(depth));
        QTreeWidgetItem* item = depth == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, fields[1]);
        item->setToolTip(0, fields[1]);
        item->setData(0, kPageRole, fields[2]);
        parents.push_back(item);
    }
    selecting_ = false;
}

// An exact match with the anchor wins and ends the walk. Otherwise the first item that names the
// same file without an anchor is taken: for "a.html#x" that is "a.html", but not "a.html#y".
void HelpViewer::SelectItemOfPage(const QString& page) {
    QTreeWidgetItem* best = nullptr;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QString itemPage = (*it)->data(0, kPageRole).toString();
        if (itemPage == page) {
            best = *it;
            break;
        }
        if (!best && !itemPage.isEmpty() && PathPart(itemPage) == PathPart(page) && !itemPage.contains('#'))
            best = *it;
    }
    selecting_ = true;
    if (!best) {
        // A page the tree does not name (the navigation page) leaves no
        // item current.
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
        selecting_ = false;
        return;
    }
    tree_->setCurrentItem(best);
    tree_->scrollToItem(best);
    selecting_ = false;
}

void HelpViewer::ShowMissing(const QString& path) {
    browser_->setHtml("<h2>This help topic is not there</h2><p>The file <code>" + path.toHtmlEscaped() +
                      "</code> does not exist. The help topics are made by the build (<code>make build</code>) "
                      "into <code>Help Files</code> beside the program; Options &gt; File Locations names the "
                      "help folder.</p>");
}

// folder_ and the tree are left alone here, so Contents still leads back to the folder shown last.
void HelpViewer::ShowFile(const QString& path) {
    missing_ = !QFileInfo(path).isFile();
    if (missing_) ShowMissing(path);
    else browser_->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

// Loads the pages on the first call and after a change of folder, and otherwise returns what was
// read before. The reference is to the member, so a later load changes what it shows.
const HelpIndex& HelpViewer::Index() {
    if (!indexRead_ || index_.Folder() != folder_) {
        index_.Load(folder_);
        indexRead_ = true;
    }
    return index_;
}

void HelpViewer::FillIndexList() {
    indexList_->clear();
    for (const HelpIndex::Entry& entry : Index().Entries()) {
        auto* item = new QTreeWidgetItem(indexList_, QStringList(entry.keyword));
        // A keyword with one page carries that page itself and opens directly; with several, each
        // page becomes a child and the keyword stays without one.
        if (entry.pages.size() == 1) {
            item->setData(0, kPageRole, entry.pages.front().second);
            item->setToolTip(0, entry.pages.front().first);
            continue;
        }
        for (const auto& [title, page] : entry.pages) {
            auto* child = new QTreeWidgetItem(item, QStringList(title));
            child->setData(0, kPageRole, page);
            child->setToolTip(0, page);
        }
    }
}

void HelpViewer::Search(const QString& query) {
    // The text is set only when the call came from elsewhere than the field, which keeps the
    // cursor in place while the user types there. Setting it does not start another search.
    if (searchField_->text() != query) searchField_->setText(query);
    tabs_->setCurrentIndex(2);
    // The list built below links to hits by their place in hits_, so hits_ may change only
    // together with the list.
    hits_ = Index().Search(query);
    searchWords_ = HelpIndex::WordsOf(query);
    QString html;
    if (searchWords_.empty()) {
        html = "<p>Type one or more words; the pages that hold them all are listed, best first.</p>";
    } else if (hits_.empty()) {
        html = "<p>No page holds " + query.toHtmlEscaped() + ".</p>";
    } else {
        html = "<p>" + QString::number(hits_.size()) + (hits_.size() == 1 ? " page" : " pages") + "</p>";
        for (size_t place = 0; place < hits_.size(); ++place) {
            const HelpIndex::Hit& hit = hits_[place];
            // The title is escaped as plain text, while the snippet goes in as HTML and brings its
            // own marks.
            html += "<p><a href=\"#" + QString::number(place) + "\"><b>" + hit.title.toHtmlEscaped() +
                    "</b></a><br><small>" + hit.snippet + "</small></p>";
        }
    }
    results_->setHtml(html);
}

void HelpViewer::OpenHit(int place) {
    // A place outside the present hits is ignored.
    if (place < 0 || static_cast<size_t>(place) >= hits_.size()) return;
    ShowPage(folder_, hits_[static_cast<size_t>(place)].page);
    // The marks have to come after the page: a change of source clears the extra selections, and
    // the search has to run on the new document.
    MarkWords(searchWords_);
}

void HelpViewer::MarkWords(const std::vector<QString>& words) {
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = browser_->document();
    for (const QString& word : words) {
        // A match starts at the beginning of a word and runs to its end: "forecast" marks all of
        // "Forecasts" but nothing in "reforecast". '@' counts as a letter, and the escape keeps
        // signs in the word from being read as a pattern.
        const QRegularExpression find("(?<![\\w@])" + QRegularExpression::escape(word) + "[\\w@]*",
                                      QRegularExpression::CaseInsensitiveOption);
        // The found cursor holds the match as its selection, and the next search goes on from its
        // end.
        for (QTextCursor at = document->find(find); !at.isNull(); at = document->find(find, at)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = at;
            mark.format.setBackground(QColor(0xff, 0xf2, 0xa8));
            marks.append(mark);
        }
    }
    // The marks were gathered word by word. In the order of the page, the front one is the topmost
    // place of any word, which is where the browser scrolls.
    std::sort(marks.begin(), marks.end(), [](const QTextEdit::ExtraSelection& a, const QTextEdit::ExtraSelection& b) {
        return a.cursor.position() < b.cursor.position();
    });
    browser_->setExtraSelections(marks);
    if (!marks.isEmpty()) {
        QTextCursor first = marks.front().cursor;
        // Without this the first match would also show as the user's selection, over its mark.
        first.clearSelection();
        browser_->setTextCursor(first);
        browser_->ensureCursorVisible();
    }
}
