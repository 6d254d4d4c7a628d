/*
 * Shows the auction list as the main window, with a status line, a shown/total count and menus.
 * Menu entries and menus are kept by object name in m_entries and m_menus, so later code finds
 * them by those names. Every menu command runs through CommandErrors: with an error title, a
 * failure is shown in a message box; without one, it is ignored. View binds the window to an
 * application, rebinding its signals each time, and loads the stored bounds while the window is
 * not shown. Closing goes through unload, which writes the layout into the settings and saves once
 * per showing; the user's close may hide the program, quit it or be refused.
 */
#include "frmAuctions.h"

#include "BidManager.h"
#include "CommandErrors.h"
#include "ListMenus.h"
#include "MessageBoxSink.h"
#include "Settings.h"
#include "ShellHost.h"
#include "SiteEndpoints.h"
#include "TrayBackend.h"
#include "Twips.h"
#include "Unloader.h"
#include "VerManager.h"
#include "cApp.h"
#include "cGlobal.h"
#include "ctlAuctions.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeView>

frmAuctions::frmAuctions(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Auction Orv"));
    resize(900, 520);
    m_auctionsView = new ctlAuctions(this);
    m_auctionsView->setObjectName(QStringLiteral("AuctionsView"));
    setCentralWidget(m_auctionsView);

    m_statusPanel = new QLabel(this);
    m_statusPanel->setObjectName(QStringLiteral("status"));
    // A long status line is cut, rather than widening the window.
    m_statusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_countPanel = new QLabel(this);
    m_countPanel->setObjectName(QStringLiteral("count"));
    statusBar()->setObjectName(QStringLiteral("sbStatus"));
    statusBar()->addWidget(m_statusPanel, 1);
    // As a permanent widget, the count sits at the right of the status bar, beside the status line
    // that takes the stretch.
    statusBar()->addPermanentWidget(m_countPanel);

    connect(m_auctionsView, &ctlAuctions::StatusChange, m_statusPanel, &QLabel::setText);
    connect(m_auctionsView, &ctlAuctions::RecordCountChange, this, [this](int shown, int total) {
        // With two of ten auctions shown, the panel reads "2 / 10 Auctions".
        m_countPanel->setText(QString::number(shown) + QStringLiteral(" / ") + QString::number(total) +
                              QStringLiteral(" Auctions"));
    });
    buildMenus();
}

frmAuctions::~frmAuctions() = default;

QAction* frmAuctions::addEntry(QMenu* menu, const char* name, const QString& caption,
                               const QString& errorTitle, std::function<void()> command)
{
    // The slot keeps `name` as a pointer, so it must be a string that lives as long as the action,
    // such as the literals passed here. An empty error title makes failures silent under that
    // name. Otherwise they go to the application's message boxes, or to none while no application
    // is bound.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    m_entries.insert(action->objectName(), action);
    connect(action, &QAction::triggered, this, [this, name, errorTitle, command] {
        if (errorTitle.isEmpty())
            CommandErrors::ignore(name, command);
        else
            CommandErrors::show(m_app ? &m_app->messageBoxes() : nullptr, errorTitle, command);
    });
    return action;
}

void frmAuctions::buildMenus()
{
    auto topMenu = [this](const char* name, const QString& caption) {
        // Top menus are registered by object name, as entries are, so they can be looked up after
        // the build.
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        m_menus.insert(menu->objectName(), menu);
        return menu;
    };
    ctlAuctions* list = m_auctionsView;

    QMenu* program = topMenu("mnuWindow", QStringLiteral("&Program"));
    connect(program, &QMenu::aboutToShow, this, &frmAuctions::programMenuOpening);
    addEntry(program, "mnuWindowConfigure", QStringLiteral("&Configure Settings"),
             QStringLiteral("Configurations Show Error"), [this] {
                 if (m_app)
                     m_app->Settings().View();
             });
    addEntry(program, "mnuWindowCheckUpdates", QStringLiteral("Check for &Updates..."), QString(), [this] {
        if (m_app)
            m_app->VersionManager().Check();
    });
    program->addSeparator();
    QAction* onTop = addEntry(program, "mnuWindowOnTop", QStringLiteral("&Always on Top"), QString(), [this] {
        if (!m_app)
            return;
        Settings& settings = m_app->Settings();
        settings.AlwaysOnTop = !settings.AlwaysOnTop;
        cGlobal::AlwaysOnTop(this, settings.AlwaysOnTop);
        // The check mark is set from the setting itself, so it always matches the value that was
        // just saved, not only the action's own toggle.
        m_entries.value(QStringLiteral("mnuWindowOnTop"))->setChecked(settings.AlwaysOnTop);
        m_app->Save();
    });
    onTop->setCheckable(true);
    program->addSeparator();
    QAction* pause =
        addEntry(program, "mnuWindowPause", QStringLiteral("&Pause Bid Watching"), QString(), [this] {
            if (!m_app)
                return;
            m_app->BidManager().setPaused(!m_app->BidManager().Paused());
            // Saved at once: a pause lost to a crash would let the bids go out after all.
            m_app->Save();
        });
    pause->setCheckable(true);
    program->addSeparator();
    addEntry(program, "mnuWindowMin", QStringLiteral("&Minimize to Tray"), QString(),
             [this] { minimizeToTray(); });
    addEntry(program, "mnuWindowClose", QStringLiteral("E&xit Auction Orv"), QString(),
             [this] { exitOrHide(); });

    QMenu* auctions = topMenu("mnuAuctions", QStringLiteral("&Auctions"));
    connect(auctions, &QMenu::aboutToShow, this, &frmAuctions::auctionsMenuOpening);
    addEntry(auctions, "mnuAuctionsAdd", QStringLiteral("&Add New Auction..."),
             QStringLiteral("Auction Add Error"), [list] { list->Add(); });
    auctions->addSeparator();
    addEntry(auctions, "mnuAuctionsEdit", QStringLiteral("&Edit Selected Auction"),
             QStringLiteral("Auction Edit Error"), [list] { list->Edit(); });
    addEntry(auctions, "mnuAuctionsDelete", QStringLiteral("&Delete Selected Auction(s)"),
             QStringLiteral("Auction Delete Error"), [list] { list->Delete(); });
    auctions->addSeparator();
    addEntry(auctions, "mnuAuctionsUpdateAll", QStringLiteral("Update All Auctions"),
             QStringLiteral("Auctions Update Error"), [list] { list->UpdateAllAuctions(); });
    addEntry(auctions, "mnuAuctionsUpdateSelected", QStringLiteral("Update Selected Auction(s)"),
             QStringLiteral("Auction(s) Update Error"), [list] { list->UpdateAuctions(); });
    auctions->addSeparator();
    addEntry(auctions, "mnuAuctionsNavigate", QStringLiteral("&Visit Auction Website"),
             QStringLiteral("Auction Navigate Error"), [list] { list->Navigate(); });
    auctions->addSeparator();
    QMenu* columns = auctions->addMenu(QStringLiteral("View Columns..."));
    columns->setObjectName(QStringLiteral("mnuAuctionsViewItem"));
    // Each submenu is kept twice. Its menu action goes among the entries under a name without
    // "Item", so auctionsMenuOpening can enable it. The menu itself is kept under the "Item" name,
    // so it can be rebuilt.
    columns->menuAction()->setObjectName(QStringLiteral("mnuAuctionsView"));
    m_menus.insert(columns->objectName(), columns);
    m_entries.insert(QStringLiteral("mnuAuctionsView"), columns->menuAction());
    QMenu* move = auctions->addMenu(QStringLiteral("Move to Category..."));
    move->setObjectName(QStringLiteral("mnuAuctionsMoveItem"));
    move->menuAction()->setObjectName(QStringLiteral("mnuAuctionsMove"));
    m_menus.insert(move->objectName(), move);
    m_entries.insert(QStringLiteral("mnuAuctionsMove"), move->menuAction());
    // Both submenus are built here without a column list or categories; the Auctions menu rebuilds
    // them from the list each time it opens.
    ListMenus::buildColumnMenu(*columns, nullptr);
    ListMenus::buildMoveMenu(*move, nullptr, QString(), false);
    connect(columns, &QMenu::triggered, this, [this, list](QAction* action) {
        // Each generated action carries in its data the name that the list's command takes.
        const QString name = action->data().toString();
        CommandErrors::show(m_app ? &m_app->messageBoxes() : nullptr, QStringLiteral("Column Toggle Error"),
                            [list, name] { list->ToggleColumn(name); });
    });
    connect(move, &QMenu::triggered, this, [this, list](QAction* action) {
        const QString name = action->data().toString();
        CommandErrors::show(m_app ? &m_app->messageBoxes() : nullptr, QStringLiteral("Auction Move Error"),
                            [list, name] { list->MoveAuction(name); });
    });

    QMenu* categorys = topMenu("mnuCategorys", QStringLiteral("&Categories"));
    addEntry(categorys, "mnuCategorysAdd", QStringLiteral("&Add New Category..."),
             QStringLiteral("Category Add Error"), [list] { list->AddCategory(); });
    categorys->addSeparator();
    addEntry(categorys, "mnuCategorysEdit", QStringLiteral("&Edit Selected Category"),
             QStringLiteral("Category Edit Error"), [list] { list->EditCategory(); });
    addEntry(categorys, "mnuCategorysDelete", QStringLiteral("&Delete Selected Category"),
             QStringLiteral("Category Delete Error"), [list] { list->DeleteCategory(); });

    QMenu* help = topMenu("mnuHelp", QStringLiteral("&Help"));
    addEntry(help, "mnuHelpHome", QStringLiteral("Orv &Homepage"), QString(),
             [] { cGlobal::LaunchFile(SiteEndpoints::url(SiteEndpoints::Maker, QString()).toString()); });
    addEntry(help, "mnuHelpInstructions", QStringLiteral("Orv &Instructions"), QString(), [] {
        cGlobal::LaunchFile(
            SiteEndpoints::url(SiteEndpoints::Maker, QStringLiteral("/instructions.html")).toString());
    });
    help->addSeparator();
    addEntry(help, "mnuHelpAbout", QStringLiteral("&About Program"), QStringLiteral("Help About Error"),
             [this] {
                 if (m_app)
                     m_app->ShowAbout();
             });
}

void frmAuctions::View(cApp& app)
{
    // Connections from an earlier View are dropped first, so a repeated call, or a call with
    // another application, never delivers a signal twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_appConnections))
        disconnect(connection);
    m_appConnections.clear();
    // m_app is set before load, because load reads the settings through it.
    m_app = &app;
    m_appConnections << connect(&app, &cApp::StatusChange, m_statusPanel, &QLabel::setText)
                     // Only while the failure still shows: a later status of the list stays.
                     << connect(&app, &cApp::saveFailureCleared, this,
                                [this](const QString& failure, const QString& status) {
                                    if (m_statusPanel->text() == failure)
                                        m_statusPanel->setText(status);
                                })
                     << connect(&app, &cApp::ErrorMessage, this, [this](const QString& sMessage) {
                            if (m_app)
                                m_app->messageBoxes().show(MessageBoxSink::Exclamation,
                                                           QStringLiteral("Application Error"), sMessage);
                        });
    m_statusPanel->setText(app.Status());
    // A window that is not shown loads afresh: its bounds and its place above other windows.
    const bool loading = !isVisible();
    // The stored bounds and the on-top setting are applied only while the window is not shown.
    if (loading)
        load();
    m_auctionsView->View(app);
    show();
    cGlobal::fnShowWindow(this);
    if (!app.Settings().ViewedWelcome) {
        // The flag is set before the welcome is shown, so it appears only once for these settings.
        app.Settings().ViewedWelcome = true;
        app.ShowInfo(eViewInfoWelcome);
    }
}

void frmAuctions::load()
{
    // Clearing the flag lets the next unload write back and save again after the window has been
    // hidden and shown again.
    m_unloaded = false;
    const Settings& settings = m_app->Settings();
    // A failure to set the window above others is ignored, so the bounds are still applied.
    CommandErrors::ignore("always on top", [&] { cGlobal::AlwaysOnTop(this, settings.AlwaysOnTop); });
    m_entries.value(QStringLiteral("mnuWindowOnTop"))->setChecked(settings.AlwaysOnTop);
    Twips::applyBounds(*this, settings.WindowHeight, settings.WindowLeft, settings.WindowTop,
                       settings.WindowWidth);
}

void frmAuctions::unload()
{
    // Several closes can reach unload in one showing; the flag limits them to one write-back and
    // one save. Without an application there is nothing to write to.
    if (m_unloaded || !m_app)
        return;
    m_unloaded = true;
    writeBackLayout();
    m_app->Save();
}

void frmAuctions::writeBackLayout()
{
    // The list's columns are written back first, and a failure there still lets the window's
    // bounds be stored.
    CommandErrors::ignore("column write-back", [&] { m_auctionsView->Terminate(); });
    // A minimised window's bounds are skipped, so the settings keep its last normal place and
    // size; each value is converted from pixels to twips.
    if (!isMinimized()) {
        Settings& settings = m_app->Settings();
        const QRect bounds = Twips::boundsOf(*this);
        settings.WindowHeight = Twips::fromPixels(bounds.height());
        settings.WindowLeft = Twips::fromPixels(bounds.left());
        settings.WindowTop = Twips::fromPixels(bounds.top());
        settings.WindowWidth = Twips::fromPixels(bounds.width());
    }
}

void frmAuctions::storeLayout()
{
    // Unlike unload, this neither saves nor sets the unloaded flag, so a later close still writes
    // back and saves.
    if (m_unloaded || !m_app)
        return;
    writeBackLayout();
    // The write-back lets go of the columns; the list follows them again, should the program go on.
    CommandErrors::ignore("list binding", [&] { m_auctionsView->View(*m_app); });
}

void frmAuctions::closeByProgram()
{
    // close() runs closeEvent before it returns, so the flag is seen there, then cleared for the
    // user's later closes.
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
}

bool frmAuctions::trayAvailable() const
{
    return m_app && m_app->dialogHost().trayBackend().isAvailable();
}

void frmAuctions::closeEvent(QCloseEvent* event)
{
    // The program's own close, a window without an application and a close during shutdown always
    // unload and close.
    if (m_closingByProgram || !m_app || m_app->State() == AppShuttingDown) {
        unload();
        event->accept();
        return;
    }
    // The user's close: to the notification area or the end of the program. The window closes with
    // this event (a close asked for from inside it would do nothing), unless it must stay to be seen.
    if (m_app->Settings().MinOnClose && trayAvailable())
        m_app->hide();
    else
        exitOrHide();
    // This is judged after the choice above. If the program neither hid nor began shutting down,
    // as when quitting was refused, the event is ignored and the window stays open.
    const bool gone = m_app->State() == AppHidden || m_app->State() == AppShuttingDown;
    if (gone)
        unload();
    event->setAccepted(gone);
}

void frmAuctions::exitOrHide()
{
    if (!m_app)
        return;
    // Without a notification area a hidden program could be neither seen nor ended: only the end is
    // offered, and a refusal leaves the window open with its reason shown.
    if (!trayAvailable()) {
        m_app->Quit();
        return;
    }
    // When the unloader is not available, the program goes to the notification area instead of
    // quitting.
    if (!m_app->Unloader().Available()) {
        m_app->hide();
        return;
    }
    m_app->Quit();
    // A client that came in between the two questions refused: the program goes to the notification
    // area rather than stay running unseen.
    if (m_app->State() != AppShuttingDown)
        m_app->hide();
}

void frmAuctions::minimizeToTray()
{
    if (!m_app)
        return;
    // Without a notification area the window is only minimised, so the program is never hidden
    // where it could not be brought back.
    if (trayAvailable())
        m_app->hide();
    else
        showMinimized();
}

void frmAuctions::programMenuOpening()
{
    // The pause is read from the bid manager each time the menu opens, so the check shows the
    // current pause rather than the last click on the entry.
    if (m_app)
        m_entries.value(QStringLiteral("mnuWindowPause"))->setChecked(m_app->BidManager().Paused());
}

void frmAuctions::auctionsMenuOpening()
{
    // Every listed entry, Update All included, is enabled only while the list has a current
    // auction.
    const bool selected = !m_auctionsView->Auction().isNull();
    for (const char* name : {"mnuAuctionsEdit", "mnuAuctionsDelete", "mnuAuctionsUpdateAll",
                             "mnuAuctionsUpdateSelected", "mnuAuctionsNavigate", "mnuAuctionsMove"})
        m_entries.value(QString::fromLatin1(name))->setEnabled(selected);
    // The columns menu is rebuilt from the list's columns each time, so it reflects them at that
    // moment.
    ListMenus::buildColumnMenu(*m_menus.value(QStringLiteral("mnuAuctionsViewItem")),
                               m_auctionsView->Columns());
    const QItemSelectionModel* selection = m_auctionsView->ListView()->selectionModel();
    const AuctionPtr auction = m_auctionsView->Auction();
    // The move menu gets the current auction's category, or an empty name when there is none, and
    // whether any row is selected.
    ListMenus::buildMoveMenu(*m_menus.value(QStringLiteral("mnuAuctionsMoveItem")),
                             m_auctionsView->Categorys(), auction ? auction->Category : QString(),
                             selection && selection->hasSelection());
}

QString frmAuctions::statusText() const
{
    return m_statusPanel->text();
}

QString frmAuctions::countText() const
{
    return m_countPanel->text();
}

void frmAuctions::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The base handler runs first; the list's back window is refreshed each time this window
    // becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_auctionsView->RefreshBackWindow();
}
