/*
 * Makes each of the program's windows on first request and reuses it while it lives, keeping it in
 * a guarded pointer that empties when the window is destroyed, so the next request builds a new
 * one. Dialogs get their owner once, when they are made, from dialogOwner. The editors are built
 * from the running application's dialog services and show nothing when no application runs. The
 * destructor deletes whatever windows still exist.
 */
#include "WidgetDialogHost.h"

#include "DialogServices.h"
#include "DialogWindow.h"
#include "NetManager.h"
#include "Settings.h"
#include "cApp.h"
#include "cGlobal.h"
#include "frmAbout.h"
#include "frmAuction.h"
#include "frmAuctionBid.h"
#include "frmAuctions.h"
#include "frmCategory.h"
#include "frmCategoryDelete.h"
#include "frmClock.h"
#include "frmInfo.h"
#include "frmSettings.h"
#include "frmSplash.h"
#include "frmVersion.h"
#include "mMain.h"

#include <QApplication>

WidgetDialogHost::~WidgetDialogHost()
{
    // Deleting a guarded pointer that has already emptied deletes nothing, so windows that were
    // destroyed earlier are skipped.
    delete m_mainWindow;
    delete m_splash;
    delete m_about;
    delete m_info;
    delete m_settings;
    delete m_clock;
    delete m_version;
    delete m_auction;
    delete m_auctionBid;
    delete m_category;
    delete m_categoryDelete;
}

void WidgetDialogHost::viewSplash(cApp& app)
{
    if (!m_splash)
        m_splash = new frmSplash;
    // A splash that already exists is shown again with the given application rather than built
    // anew.
    m_splash->View(app);
}

void WidgetDialogHost::viewMainWindow(cApp& app)
{
    if (!m_mainWindow)
        m_mainWindow = new frmAuctions;
    m_mainWindow->View(app);
}

void WidgetDialogHost::closeMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->closeByProgram();
}

void WidgetDialogHost::storeMainWindowLayout()
{
    if (m_mainWindow)
        m_mainWindow->storeLayout();
}

bool WidgetDialogHost::isMainWindowOpen() const
{
    return m_mainWindow && m_mainWindow->isVisible();
}

void WidgetDialogHost::raiseMainWindow()
{
    cGlobal::fnShowWindow(m_mainWindow);
}

void WidgetDialogHost::closeAllWindows()
{
    // The main window is closed by the program first, so its close handler writes back its layout
    // and accepts. If closeAllWindows reached it first, the close would arrive as the user's and
    // could hide the program or be refused.
    closeMainWindow();
    QApplication::closeAllWindows();
}

QWidget* WidgetDialogHost::dialogOwner() const
{
    // The owner is read only when a dialog is first made. A dialog made while the main window is
    // hidden or minimised stays without an owner until it is closed and made again.
    return m_mainWindow && m_mainWindow->isVisible() && !m_mainWindow->isMinimized() ? m_mainWindow.data()
                                                                                     : nullptr;
}

void WidgetDialogHost::viewAbout(cApp& app)
{
    if (!m_about) {
        m_about = new frmAbout(app);
        DialogWindow::install(*m_about, dialogOwner());
    }
    m_about->View();
}

void WidgetDialogHost::viewInfo(cApp& app, int eInfo)
{
    if (!m_info) {
        m_info = new frmInfo(app);
        DialogWindow::install(*m_info, dialogOwner());
    }
    m_info->View(eInfo);
}

void WidgetDialogHost::viewSettings(Settings& settings)
{
    if (!m_settings) {
        // The dialer, the browser windows, the state file and the message boxes are the application's.
        cApp* app = mMain::App();
        if (!app)
            return;
        // The browser-window factory holds `settings` by reference, so those settings must outlive
        // this window. Without a running application nothing opens.
        m_settings = new frmSettings(
            app->NetManager().dialer(),
            [app, &settings] { return app->engineFactories().browserWindow(settings); },
            [app] { app->Save(); }, app->messageBoxes());
        DialogWindow::install(*m_settings, dialogOwner());
    }
    m_settings->View(settings);
}

void WidgetDialogHost::viewClock(Clock& clock)
{
    if (!m_clock) {
        const cApp* app = mMain::App();
        // Always on top is read only here, when the window is made: a later change of the setting
        // leaves an existing clock window as it was. Without an application it is off.
        m_clock = new frmClock(app && app->Settings().AlwaysOnTop);
        // The clock and the new-version windows belong to no other window.
        DialogWindow::install(*m_clock, nullptr);
    }
    m_clock->View(clock);
}

void WidgetDialogHost::viewVersion(VerManager& verManager)
{
    if (!m_version) {
        const cApp* app = mMain::App();
        m_version = new frmVersion(app && app->Settings().AlwaysOnTop);
        DialogWindow::install(*m_version, nullptr);
    }
    m_version->View(verManager);
}

namespace {

// The one shared window of an editor, made on the running application once the user has closed it,
// owned by `owner` when there is one.
template <typename Window> Window* editor(QPointer<Window>& window, QWidget* owner)
{
    if (!window) {
        cApp* app = mMain::App();
        // Callers check for null: no window is made and nothing is shown.
        if (!app)
            return nullptr;
        window = new Window(DialogServices::of(*app));
        DialogWindow::install(*window, owner);
    }
    return window;
}

} // namespace

void WidgetDialogHost::viewAuction(Auctions& auctions, Categorys& categorys, const AuctionPtr& auction)
{
    // The existing-auction view and the new-item view share one window, m_auction.
    if (frmAuction* window = editor(m_auction, dialogOwner()))
        window->View(auctions, categorys, auction);
}

void WidgetDialogHost::viewAuctionNewItem(Auctions& auctions, Categorys& categorys, const QString& sItem,
                                          const QString& sCategory)
{
    if (frmAuction* window = editor(m_auction, dialogOwner()))
        window->ViewNewItem(auctions, categorys, sItem, sCategory);
}

void WidgetDialogHost::viewAuctionBid(const AuctionPtr& auction, bool newBid)
{
    frmAuctionBid* window = editor(m_auctionBid, dialogOwner());
    if (!window)
        return;
    // `newBid` chooses between the editor's view for a new bid and its view of the auction's
    // current bid.
    if (newBid)
        window->ViewNew(auction);
    else
        window->View(auction);
}

void WidgetDialogHost::viewCategory(Categorys& categorys, Auctions& auctions, const CategoryPtr& category)
{
    if (frmCategory* window = editor(m_category, dialogOwner()))
        window->View(categorys, auctions, category);
}

void WidgetDialogHost::viewCategoryDelete(Auctions& auctions, Categorys& categorys,
                                          const CategoryPtr& category)
{
    if (frmCategoryDelete* window = editor(m_categoryDelete, dialogOwner()))
        window->View(auctions, categorys, category);
}
