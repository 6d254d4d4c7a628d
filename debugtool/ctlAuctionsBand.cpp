/*
 * Shows a checkable tree of categories and their auctions for choosing which items go into a debug
 * package, and writes that package on request. View() copies the program's lists, builds and sorts
 * the tree, and starts a one-second timer that refreshes the current auction's time-left line.
 * Clicking an auction adds or refreshes its info lines. Ticks spread between categories, auctions
 * and lines in nodeChanged(). m_applying marks the band's own changes so that they are not taken
 * as ticks.
 */
#include "ctlAuctionsBand.h"

#include "DataFolder.h"
#include "DebugPackage.h"
#include "DebugToolLog.h"
#include "Dialog.h"
#include "MessageBoxSink.h"
#include "OrvPictures.h"
#include "RemoteApp.h"
#include "RemoteAuctions.h"
#include "RemoteCategorys.h"
#include "RemoteClock.h"
#include "RemoteError.h"
#include "RemoteNodeRules.h"
#include "RemoteSettings.h"
#include "ResumeNext.h"
#include "WidgetMessageBoxSink.h"

#include <QColor>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace DebugTool {

namespace NodeRules = Remote::NodeRules;

namespace {

// The node's key, as the band's tree keys its nodes.
constexpr int KeyRole = Qt::UserRole;
// The box's state as last seen, so that a change of a node's text is not taken for a tick.
constexpr int KnownCheckRole = Qt::UserRole + 1;

// A null node yields an empty key instead of failing.
QString keyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

// Nodes by their text, as the tree sorts its categories and each category's auctions.
void sortByText(QList<QTreeWidgetItem*>& nodes)
{
    // stable_sort keeps nodes whose texts compare equal in the order they were added.
    std::stable_sort(nodes.begin(), nodes.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return NodeRules::textLess(a->text(0), b->text(0));
    });
}

} // namespace

ctlAuctionsBand::ctlAuctionsBand(QWidget* parent)
    : QWidget(parent), m_tree(new QTreeWidget(this)),
      m_cmdCreate(new QPushButton(QStringLiteral("Create Debug File"), this)), m_tmrTick(new QTimer(this)),
      m_dialog(std::make_unique<Dialog>())
{
    m_tree->setObjectName(QStringLiteral("tvwAuctions"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    m_tmrTick->setObjectName(QStringLiteral("tmrTick"));
    // One second between ticks; each tick refreshes only the current auction's time-left line.
    m_tmrTick->setInterval(1000);

    // The tree above, the button at the bottom; both follow the control's size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_cmdCreate, 0, Qt::AlignRight);

    connect(m_tmrTick, &QTimer::timeout, this, &ctlAuctionsBand::tick);
    connect(m_cmdCreate, &QPushButton::clicked, this, &ctlAuctionsBand::createDebugFile);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { nodeClick(node); });
    // A click that also moves the current item runs nodeClick twice, and the second run only
    // updates the lines the first one added. A null current item is ignored.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node)
            nodeClick(node);
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { nodeExpandedChanged(node, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { nodeExpandedChanged(node, false); });
    // Every item change, whether text, icon or box, comes here; nodeChanged() keeps only real
    // ticks.
    connect(m_tree, &QTreeWidget::itemChanged, this, &ctlAuctionsBand::nodeChanged);
}

ctlAuctionsBand::~ctlAuctionsBand() = default;

void ctlAuctionsBand::View(Remote::App& oApp)
{
    m_app = &oApp;
    // The lists are stored in the band, so later remote updates do not reach the tree until View()
    // runs again.
    m_auctions = oApp.Auctions().Items();
    m_categorys = oApp.Categorys().Items();

    // The tree stays hidden while it is rebuilt and reordered.
    m_tree->hide();
    clear();
    for (const Remote::CategoryRecord& category : std::as_const(m_categorys))
        resumeNext(lcDebugTool, [&] { addCategoryNode(category); });
    // Categories by their text, and each one's auctions by theirs; the first category added is selected.
    QList<QTreeWidgetItem*> roots;
    while (m_tree->topLevelItemCount() > 0)
        roots.append(m_tree->takeTopLevelItem(0));
    for (QTreeWidgetItem* root : std::as_const(roots)) {
        // Each category's auctions are sorted the same way before the root goes back.
        QList<QTreeWidgetItem*> children = root->takeChildren();
        sortByText(children);
        root->addChildren(children);
    }
    // sorted is a copy, so roots keeps the added order for the selection below.
    QList<QTreeWidgetItem*> sorted = roots;
    sortByText(sorted);
    m_tree->addTopLevelItems(sorted);
    if (!roots.isEmpty())
        m_tree->setCurrentItem(roots.first());
    m_tree->show();
    m_tmrTick->start();
    setStatus(QStringLiteral("Select the auctions you want to package."));
}

// Stops the timer before the tree and lists go, so no tick looks at removed nodes. Clearing m_app
// makes later packages fall back to the tool's own data folder.
void ctlAuctionsBand::Release()
{
    m_tmrTick->stop();
    m_tree->hide();
    clear();
    m_app.clear();
    m_auctions.clear();
    m_categorys.clear();
}

// An auction node and each of its info lines resolve to the same auction, looked up by item
// regardless of case; any other node gives nullopt.
std::optional<Remote::AuctionRecord> ctlAuctionsBand::Auction(const QTreeWidgetItem* node) const
{
    QString item;
    const QString key = keyOf(node);
    if (NodeRules::isAuctionKey(key))
        item = NodeRules::itemOfAuctionKey(key);
    else if (NodeRules::isInfoKey(key))
        item = NodeRules::itemOfInfoKey(key);
    if (item.isEmpty())
        return std::nullopt;
    for (const Remote::AuctionRecord& auction : m_auctions) {
        if (auction.Item.compare(item, Qt::CaseInsensitive) == 0)
            return auction;
    }
    return std::nullopt;
}

// Walks up from any node to the nearest category node, then looks its name up regardless of case.
std::optional<Remote::CategoryRecord> ctlAuctionsBand::Category(const QTreeWidgetItem* node) const
{
    while (node && !NodeRules::isCategoryKey(keyOf(node)))
        node = node->parent();
    if (!node)
        return std::nullopt;
    const QString name = NodeRules::categoryOfKey(keyOf(node));
    for (const Remote::CategoryRecord& category : m_categorys) {
        if (category.Name.compare(name, Qt::CaseInsensitive) == 0)
            return category;
    }
    return std::nullopt;
}

void ctlAuctionsBand::setStatus(const QString& text)
{
    m_status = text;
    Q_EMIT StatusChanged(text);
}

// The sink is not owned. Without one, createDebugFile() makes its own widget sink on first use.
void ctlAuctionsBand::setMessageBoxSink(MessageBoxSink* sink)
{
    m_messageBoxes = sink;
}

// Replaces the constructor's default Dialog with one built on the given backend.
void ctlAuctionsBand::setDialogBackend(std::unique_ptr<DialogBackend> backend)
{
    m_dialog = std::make_unique<Dialog>(std::move(backend));
}

// An info line as the current item stands for its auction. Nothing is refreshed unless an auction
// is current.
void ctlAuctionsBand::tick()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (NodeRules::isInfoKey(keyOf(node)))
        node = node->parent();
    if (!NodeRules::isAuctionKey(keyOf(node)))
        return;
    if (const std::optional<Remote::AuctionRecord> auction = Auction(node))
        resumeNext(lcDebugTool, [&] { refreshTimeLeft(node, *auction); });
}

void ctlAuctionsBand::createDebugFile()
{
    // A call made while one is already running is ignored. m_creating resets and the button is
    // enabled again on every exit path, including a cancelled dialog.
    if (m_creating)
        return;
    const QScopedValueRollback creating(m_creating, true);
    m_cmdCreate->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { m_cmdCreate->setEnabled(true); });

    Dialog::SaveFileArguments save;
    save.Filename = QStringLiteral("Auction Orv Debug Package");
    save.Filter = QStringLiteral("Zip (*.zip)|*.zip");
    save.FilterIndex = 1;
    save.DlgTitle = QStringLiteral("Save Debug Package");
    save.DefaultExt = QStringLiteral("zip");
    save.OverWritePrompt = true;
    // Not the working folder, which for a program started from the desktop's menu is no place of the user's.
    save.InitDir = QDir::homePath();
    save.Owner = nullptr;
    // On a false return nothing is written; otherwise save.Filename is the path passed to the
    // package.
    if (!m_dialog->VBGetSaveFileName(save))
        return;

    // The outcome carries written and a reason, which choose between the two message boxes below.
    const DebugPackage::Outcome outcome = DebugPackage(packedFolder()).write(save.Filename, tickedItems());
    if (!m_messageBoxes) {
        m_ownMessageBoxes = std::make_unique<WidgetMessageBoxSink>();
        m_messageBoxes = m_ownMessageBoxes.get();
    }
    if (outcome.written) {
        m_messageBoxes->show(MessageBoxSink::Information, QStringLiteral("Debug Package Created"),
                             QStringLiteral("The Debugging file has been successfully created.\n\n") +
                                 QDir::toNativeSeparators(save.Filename));
    } else {
        qCWarning(lcDebugTool).noquote() << "Debug package not written:" << outcome.reason;
        m_messageBoxes->show(MessageBoxSink::Exclamation, QStringLiteral("Could not Zip files"),
                             outcome.reason);
    }
}

QString ctlAuctionsBand::packedFolder() const
{
    // The program may run with another data folder than this tool's environment names.
    if (m_app) {
        // Asking the program may throw a Remote::Error, for instance NotRunning when not bound.
        // That error and a relative answer both fall back to DataFolder::path().
        try {
            const QString folder = m_app->DataFolder();
            if (QDir::isAbsolutePath(folder))
                return folder;
            qCWarning(lcDebugTool).noquote() << "The main program named no data folder:" << folder;
        } catch (const Remote::Error& error) {
            qCWarning(lcDebugTool).noquote()
                << "The main program did not tell its data folder:" << error.description();
        }
    }
    return DataFolder::path();
}

// Runs under m_applying so that removal changes are not taken as ticks. m_nodes and m_order point
// into the tree and must be emptied with it.
void ctlAuctionsBand::clear()
{
    const QScopedValueRollback applying(m_applying, true);
    m_tree->clear();
    m_nodes.clear();
    m_order.clear();
}

// Creates an unticked node with a matching KnownCheckRole and registers it in m_nodes by key,
// where a repeated key replaces the lookup entry. It also appends the node to m_order, which fixes
// the package order.
QTreeWidgetItem* ctlAuctionsBand::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                          const QString& image)
{
    const QScopedValueRollback applying(m_applying, true);
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    node->setData(0, KeyRole, key);
    node->setText(0, text);
    if (!image.isEmpty())
        node->setIcon(0, OrvPictures::icon(image));
    // Every node gets a box, including categories and info lines.
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, Qt::Unchecked);
    node->setData(0, KnownCheckRole, int(Qt::Unchecked));
    m_nodes.insert(key, node);
    m_order.append(node);
    return node;
}

void ctlAuctionsBand::addCategoryNode(const Remote::CategoryRecord& category)
{
    QTreeWidgetItem* node = addNode(nullptr, NodeRules::categoryKey(category.Name), category.Name,
                                    NodeRules::categoryImage(category.Limited, false));
    // A category's auctions are those its record Contains in the band's list; each is added and
    // then styled.
    for (const Remote::AuctionRecord& auction : std::as_const(m_auctions)) {
        if (!category.Contains(auction))
            continue;
        resumeNext(lcDebugTool, [&] {
            QTreeWidgetItem* child =
                addNode(node, NodeRules::auctionKey(auction.Item), auction.Description, {});
            updateAuctionNode(child, auction);
        });
    }
    const QScopedValueRollback applying(m_applying, true);
    // The text is set last so that categoryText can include the child count.
    node->setText(0, NodeRules::categoryText(category.Name, node->childCount()));
}

void ctlAuctionsBand::updateAuctionNode(QTreeWidgetItem* node, const Remote::AuctionRecord& auction)
{
    const QScopedValueRollback applying(m_applying, true);
    node->setIcon(0, OrvPictures::icon(NodeRules::auctionImage(auction.SnipeState, auction.TimeLeftLevel)));
    if (m_app) {
        // The colour depends on the app's Settings, so it is applied only while an app is set.
        const quint32 rgb =
            NodeRules::rgbFromBgr(NodeRules::auctionColor(auction.TimeLeftLevel, m_app->Settings()));
        node->setForeground(0, QColor::fromRgb(rgb));
    }
    node->setText(0, auction.Description);
    // Info lines are refreshed only when shown; collapsed ones are brought up to date by the next
    // click.
    if (node->isExpanded() && node->childCount() > 0)
        updateInfoNodes(node, auction);
}

void ctlAuctionsBand::addInfoNodes(QTreeWidgetItem* node, const Remote::AuctionRecord& auction)
{
    // Each new line takes its auction's tick.
    const Qt::CheckState state = node->checkState(0);
    // Adds one line per info field, keyed by item and field and starting empty; updateInfoNodes()
    // fills them in.
    for (const QString& field : NodeRules::infoFields()) {
        QTreeWidgetItem* info = addNode(node, NodeRules::infoKey(auction.Item, field), QString(),
                                        NodeRules::infoCreationImage(field));
        setChecked(info, state);
    }
    updateInfoNodes(node, auction);
}

void ctlAuctionsBand::updateInfoNodes(QTreeWidgetItem* node, const Remote::AuctionRecord& auction)
{
    const QScopedValueRollback applying(m_applying, true);
    // A single site time serves every line, so the lines agree within one refresh.
    const QDateTime now = siteNow();
    for (const QString& field : NodeRules::infoFields()) {
        // TimeLeft is filled by refreshTimeLeft() at the end, the same call the timer uses.
        if (field == QLatin1String("TimeLeft"))
            continue;
        QTreeWidgetItem* info = m_nodes.value(NodeRules::infoKey(auction.Item, field));
        if (!info)
            continue;
        info->setText(0, NodeRules::infoText(field, auction, now));
        if (field == QLatin1String("SnipeState"))
            info->setIcon(0, OrvPictures::icon(NodeRules::snipeStateImage(auction.SnipeState)));
    }
    refreshTimeLeft(node, auction);
}

void ctlAuctionsBand::refreshTimeLeft(QTreeWidgetItem* node, const Remote::AuctionRecord& auction)
{
    // While the auction is collapsed this does nothing, so a line added to a collapsed auction
    // stays empty until a later tick or click finds it expanded.
    if (!node->isExpanded() || node->childCount() == 0)
        return;
    QTreeWidgetItem* info = m_nodes.value(NodeRules::infoKey(auction.Item, QStringLiteral("TimeLeft")));
    if (!info)
        return;
    const QScopedValueRollback applying(m_applying, true);
    info->setText(0, NodeRules::infoText(QStringLiteral("TimeLeft"), auction, siteNow()));
}

void ctlAuctionsBand::nodeClick(QTreeWidgetItem* node)
{
    // Clicks on categories or info lines do nothing here.
    if (!NodeRules::isAuctionKey(keyOf(node)))
        return;
    const std::optional<Remote::AuctionRecord> auction = Auction(node);
    if (!auction)
        return;
    resumeNext(lcDebugTool, [&] {
        if (node->childCount() == 0)
            addInfoNodes(node, *auction);
        else
            updateInfoNodes(node, *auction);
    });
}

void ctlAuctionsBand::nodeExpandedChanged(QTreeWidgetItem* node, bool expanded)
{
    // Only category icons follow expansion; categoryImage takes the expanded flag along with
    // Limited.
    if (!NodeRules::isCategoryKey(keyOf(node)))
        return;
    if (const std::optional<Remote::CategoryRecord> category = Category(node)) {
        const QScopedValueRollback applying(m_applying, true);
        node->setIcon(0, OrvPictures::icon(NodeRules::categoryImage(category->Limited, expanded)));
    }
}

void ctlAuctionsBand::nodeChanged(QTreeWidgetItem* node, int column)
{
    // Changes the band makes itself arrive while m_applying is set and are skipped.
    if (m_applying || column != 0)
        return;
    const Qt::CheckState state = node->checkState(0);
    // A change that leaves the box as last known, such as a text or icon change, is not a tick.
    if (node->data(0, KnownCheckRole).toInt() == int(state))
        return;
    // The cascade below runs under m_applying, so its setChecked calls never come back here.
    const QScopedValueRollback applying(m_applying, true);
    node->setData(0, KnownCheckRole, int(state));
    const QString key = keyOf(node);
    if (NodeRules::isCategoryKey(key))
        checkCategory(node);
    else if (NodeRules::isAuctionKey(key))
        checkAuction(node);
    else if (NodeRules::isInfoKey(key))
        checkInfo(node);
}

// Sets a box and its known state together, so the itemChanged that follows is never read as a
// tick.
void ctlAuctionsBand::setChecked(QTreeWidgetItem* node, Qt::CheckState state)
{
    const QScopedValueRollback applying(m_applying, true);
    node->setCheckState(0, state);
    node->setData(0, KnownCheckRole, int(state));
}

void ctlAuctionsBand::checkCategory(QTreeWidgetItem* node)
{
    // Every auction the category holds takes the category's state, and passes it on to its lines.
    const std::optional<Remote::CategoryRecord> category = Category(node);
    if (!category)
        return;
    const Qt::CheckState state = node->checkState(0);
    // Auctions are found through the band's list and the key lookup, not through the node's
    // children; an auction without a node is skipped.
    for (const Remote::AuctionRecord& auction : std::as_const(m_auctions)) {
        if (!category->Contains(auction))
            continue;
        if (QTreeWidgetItem* auctionNode = m_nodes.value(NodeRules::auctionKey(auction.Item))) {
            setChecked(auctionNode, state);
            // Unticking a category unticks each auction, whose checkAuction() then unticks its
            // lines and sets the already unticked category again.
            checkAuction(auctionNode);
        }
    }
}

void ctlAuctionsBand::checkAuction(QTreeWidgetItem* node)
{
    // Its lines follow it; a cleared auction clears its category, never the category's other auctions.
    const Qt::CheckState state = node->checkState(0);
    for (int i = 0; i < node->childCount(); ++i)
        setChecked(node->child(i), state);
    // Ticking an auction never ticks its category, even when all its siblings are ticked.
    if (state == Qt::Unchecked && node->parent())
        setChecked(node->parent(), Qt::Unchecked);
}

// A line's tick moves its auction and, through checkAuction(), all the auction's other lines;
// unticking a line also unticks the category.
void ctlAuctionsBand::checkInfo(QTreeWidgetItem* node)
{
    if (QTreeWidgetItem* auctionNode = node->parent()) {
        setChecked(auctionNode, node->checkState(0));
        checkAuction(auctionNode);
    }
}

QStringList ctlAuctionsBand::tickedItems() const
{
    // The pages go in the order their nodes were added; the item number is the ticked node's own.
    QStringList items;
    for (const QTreeWidgetItem* node : m_order) {
        const QString key = keyOf(node);
        // Only checked auction nodes count. Ticked categories and lines still take part, because
        // their ticks already reach the auction nodes.
        if (node->checkState(0) == Qt::Checked && NodeRules::isAuctionKey(key))
            items.append(NodeRules::itemOfAuctionKey(key));
    }
    return items;
}

QDateTime ctlAuctionsBand::siteNow() const
{
    // Without an app, an invalid QDateTime is passed on to infoText.
    return m_app ? m_app->Clock().Time() : QDateTime();
}

} // namespace DebugTool
