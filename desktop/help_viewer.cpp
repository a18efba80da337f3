// The help viewer: the tree of topics read from the help folder's
// navigation file, and the pages shown in a QTextBrowser.
#include "desktop/help_viewer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr int kPageRole = Qt::UserRole;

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
    tree_ = new QTreeWidget(splitter);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    browser_ = new QTextBrowser(splitter);
    // Topics link to topics: those open here; the web's addresses go to
    // the desktop's opener.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    splitter->addWidget(tree_);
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
    connect(contents, &QAction::triggered, this, [this] { ShowPage(folder_, "index.html"); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (selecting_ || !item) return;
        const QString page = item->data(0, kPageRole).toString();
        if (!page.isEmpty()) ShowPage(folder_, page);
    });
    // The signal comes before the browser's source is the new one.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        SelectItemOfPage(PageOf(url));
        setWindowTitle(browser_->documentTitle().isEmpty() ? QString("Ostrel Help")
                                                            : "Ostrel Help - " + browser_->documentTitle());
    });
    resize(960, 680);
}

void HelpViewer::ShowPage(const QString& folder, const QString& page) {
    if (folder != folder_ || tree_->topLevelItemCount() == 0) {
        folder_ = folder;
        LoadTree();
    }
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

QString HelpViewer::CurrentPage() const { return missing_ ? QString() : PageOf(browser_->source()); }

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
        item->setFlags(Qt::ItemIsEnabled);
        selecting_ = false;
        return;
    }
    // One node a line: its depth, title and page, separated by tabs.
    QTextStream stream(&file);
    std::vector<QTreeWidgetItem*> parents;
    while (!stream.atEnd()) {
        const QStringList fields = stream.readLine().split('\t');
        if (fields.size() < 3) continue;
        bool ok = false;
        const int depth = fields[0].toInt(&ok);
        if (!ok || depth < 0 || depth > static_cast<int>(parents.size())) continue;
        parents.resize(static_cast<size_t>(depth));
        QTreeWidgetItem* item = depth == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, fields[1]);
        item->setToolTip(0, fields[1]);
        item->setData(0, kPageRole, fields[2]);
        parents.push_back(item);
    }
    selecting_ = false;
}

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
