#include "AuctionsEvents.h"
#include "BidSender.h"
#include "BidSenders.h"
#include "CapturedLog.h"
#include "CaughtError.h"
#include "DataFolder.h"
#include "EnumName.h"
#include "OrvError.h"
#include "ScriptedBrowser.h"
#include "Settings.h"
#include "TestDataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

const QString signInBase = QStringLiteral("http://127.0.0.1:7001");
const QString bidBase = QStringLiteral("http://127.0.0.1:7002");
const QString signInUrl = signInBase + QStringLiteral("/ws/eBayISAPI.dll?SignIn");
const QString bidUrl =
    bidBase + QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=123&fb=1&maxbid=25.5&quant=1");
const QString acceptUrl = bidBase + QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=AcceptBid");
const QString winLimitComment = QStringLiteral("Bid cancelled because Category win limit met.");
const QString timedOutText = QStringLiteral("Connection to eBay timed out.");
const QString mayHaveReachedText = QStringLiteral(
    "Connection to eBay timed out after the bid was submitted; the bid may have reached eBay.");

const QHash<QString, QStringList> signInForms{
    {QStringLiteral("SignInForm"),
     {QStringLiteral("userid"), QStringLiteral("pass"), QStringLiteral("keepMeSignInOption")}}};
const QHash<QString, QStringList> reviewForms{
    {QStringLiteral("PlaceBid"),
     {QStringLiteral("item"), QStringLiteral("maxbid"), QStringLiteral("quant")}}};

// One bid attempt on auction 123 (25.5, quantity 1) with a scripted browser, recording what the
// collection reports, what each Auction.Changed saw and what each save saw.
struct Attempt
{
    TestDataFolder data;
    Settings settings;
    ScriptedBrowsers browsers;
    QStringList saves; // "<sender state>/<snipe state>/<comment>" at each save
    BidSenders senders{browsers.factory(), settings, [this] { recordSave(); }};
    AuctionsEvents auctionEvents;
    AuctionPtr auction = AuctionPtr::create();
    QList<BidSender::SenderState> states;
    QList<AucSnipeStates> changedSnipeStates;
    QList<qint32> countsAtState;
    BidSender* sender = nullptr;

    Attempt()
    {
        settings.Username = QStringLiteral("bob");
        settings.Password = QStringLiteral("s3cret&x");
        settings.PrepareSeconds = 60;
        auction->Item = QStringLiteral("123");
        auction->SnipeBid = 25.5;
        auction->SnipeQuantity = 1;
        auction->SnipeState = OR2BidSet;
        auction->Events = &auctionEvents;
        QObject::connect(&auctionEvents, &AuctionsEvents::AuctionChanged, &auctionEvents,
                         [this](Auction* changed) { changedSnipeStates << changed->SnipeState; });
        QObject::connect(&senders, &BidSenders::StateChanged, &senders, [this](qint32 state, BidSender*) {
            states << BidSender::SenderState(state);
            countsAtState << senders.Count();
        });
    }

    void recordSave()
    {
        saves << QStringLiteral("%1/%2/%3")
                     .arg(enumName<BidSender::SenderState>(sender ? sender->State() : -1),
                          enumName<AucSnipeStates>(auction->SnipeState), auction->SysComments);
    }

    void prepare(bool sendNow = false) { sender = senders.Prepare(auction, sendNow); }
    AuctionPtr otherAuction(const QString& item)
    {
        auto other = AuctionPtr::create();
        other->Item = item;
        other->SnipeBid = 10;
        other->SnipeState = OR2BidSet;
        return other;
    }
    ScriptedBrowser& window() { return *browsers.last(); }

    void signInPage() { window().complete(signInUrl, QStringLiteral("Sign In"), signInBody(), signInForms); }
    static QString signInBody() { return QStringLiteral("<form name=\"SignInForm\">eBay User ID</form>"); }
    void signInResult()
    {
        window().complete(signInUrl, QStringLiteral("My eBay"), QStringLiteral("<h1>My eBay</h1>"));
    }
    void reviewPage()
    {
        window().complete(bidUrl, QStringLiteral("Review"), QStringLiteral("<h1>Review and Confirm Bid</h1>"),
                          reviewForms);
    }
    void page(const QString& url, const QString& body, const QHash<QString, QStringList>& forms = {})
    {
        window().complete(url, QStringLiteral("Page"), body, forms);
    }
    // A page as the browser reads it: its HTML, the text a reader sees, and its HTTP status.
    void page(const QString& url, const QString& body, const QString& text, int httpStatus)
    {
        BrowserWindow::HtmlDocument document;
        document.title = QStringLiteral("Page");
        document.body = body;
        document.text = text;
        document.httpStatus = httpStatus;
        window().complete(url, document);
    }

    BidSender::SenderState senderState() const { return BidSender::SenderState(sender->State()); }

    // Drives a fresh attempt to `state` (SignInRequested to BidSubmitted) with the ordinary pages.
    void advanceTo(BidSender::SenderState state)
    {
        prepare();
        if (state >= BidSender::SignInSubmitted)
            signInPage();
        if (state >= BidSender::BidPageRequested)
            signInResult();
        if (state >= BidSender::Holding)
            reviewPage();
        if (state >= BidSender::BidSubmitted)
            sender->Send();
        QCOMPARE(senderState(), state);
    }

    QByteArray pageFile() const
    {
        QFile file(QDir(DataFolder::sentSnipesFolder()).filePath(QStringLiteral("123.html")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    int count(const QString& logEntry) { return int(window().log.count(logEntry)); }
};

} // namespace

class tst_BidSender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void winningBid();
    void pageMarkers_data();
    void pageMarkers();
    void unavailablePagesReloadTwice_data();
    void unavailablePagesReloadTwice();
    void otherStatusesAreNoBusySite_data();
    void otherStatusesAreNoBusySite();
    void signInFormOnlyOnTheSignInHost_data();
    void signInFormOnlyOnTheSignInHost();
    void signInFormOnlyPostsToTheSignInHost_data();
    void signInFormOnlyPostsToTheSignInHost();
    void signedOutRoundsAreBounded();
    void bidPageCountsOnlyFromBidHost();
    void bidAddressIgnoresLocale_data();
    void bidAddressIgnoresLocale();
    void uncheckedItemNeverBecomesAddressOrFile();
    void sendBeforeReviewWaitsForIt_data();
    void sendBeforeReviewWaitsForIt();
    void bidIsSubmittedOnce();
    void cancel_data();
    void cancel();
    void cancelAfterSubmitRecordsSiteAnswer();
    void markersAreReadInTheVisibleText();
    void oversizedPagesEndTheAttempt_data();
    void oversizedPagesEndTheAttempt();
    void timeOutsSayWhetherTheBidMayHaveGone_data();
    void timeOutsSayWhetherTheBidMayHaveGone();
    void refreshingForeignPageCannotHoldTheAttempt();
    void changedRecordEndsItsAttemptUnsent_data();
    void changedRecordEndsItsAttemptUnsent();
    void timeOut();
    void winLimitCancellationStands_data();
    void winLimitCancellationStands();
    void secondAttemptForSameItemRefused_data();
    void secondAttemptForSameItemRefused();
    void sendStartsAnAttemptThatSendsAtReview();
    void cancelEndsEveryAttempt();
    void pausedSuppressesUpdated();
    void attemptLeftByClearEndsOnItsOwn();
    void failuresAreLoggedWithoutThePassword();
    void sentPageThatCannotBeKeptIsLogged();
};

void tst_BidSender::initTestCase()
{
    qputenv("AUCTIONORV_SIGNIN_URL", signInBase.toUtf8());
    qputenv("AUCTIONORV_BID_URL", bidBase.toUtf8());
}

void tst_BidSender::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void tst_BidSender::winningBid()
{
    Attempt a;
    QSignalSpy updated(&a.senders, &BidSenders::Updated);
    a.prepare();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(a.auction->SnipeState, OR2BidPreparing);
    a.signInPage();
    a.signInResult();
    a.reviewPage();
    QCOMPARE(a.auction->SnipeState, OR2BidPrepared);
    a.sender->Send();
    QCOMPARE(a.auction->SnipeState, OR2BidSending);
    a.page(acceptUrl, QStringLiteral("<p>You are the current high bidder</p>"));

    QCOMPARE(a.window().log,
             QStringList(
                 {QStringLiteral("navigate ") + signInUrl, QStringLiteral("set SignInForm.userid=bob"),
                  QStringLiteral("set SignInForm.pass=s3cret&x"),
                  QStringLiteral("set SignInForm.keepMeSignInOption=1"), QStringLiteral("submit SignInForm"),
                  QStringLiteral("navigate ") + bidUrl, QStringLiteral("submit PlaceBid")}));
    QCOMPARE(a.states, QList<BidSender::SenderState>({BidSender::SignInRequested, BidSender::SignInSubmitted,
                                                      BidSender::BidPageRequested, BidSender::Holding,
                                                      BidSender::BidSubmitted, BidSender::Succeeded}));
    QCOMPARE(a.changedSnipeStates,
             QList<AucSnipeStates>({OR2BidPreparing, OR2BidPrepared, OR2BidSending, OR2BidSuccess}));
    QCOMPARE(a.auction->SysComments, QStringLiteral("Bid successfully sent and confirmed."));
    // Saved once, with the outcome recorded and before the final state.
    QCOMPARE(
        a.saves,
        QStringList({QStringLiteral("BidSubmitted/OR2BidSuccess/Bid successfully sent and confirmed.")}));
    QCOMPARE(a.pageFile(),
             QByteArray("<TITLE>Page</TITLE><BODY><p>You are the current high bidder</p></BODY>\r\n"));
    // The collection still counted the sender when it reported the final state, and dropped it right after.
    QCOMPARE(a.countsAtState.last(), 1);
    QCOMPARE(a.senders.Count(), 0);
    QCOMPARE(updated.count(), 2);

    QPointer<BidSender> sender(a.sender);
    QPointer<ScriptedBrowser> window(&a.window());
    QVERIFY(sender);
    QTRY_VERIFY(!sender);
    QTRY_VERIFY(!window);
}

void tst_BidSender::pageMarkers_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("withForms");
    QTest::addColumn<BidSender::SenderState>("expectedState");
    QTest::addColumn<QString>("expectedComment");

    const QString noComment;
    QTest::newRow("sign-in: id rejected") << BidSender::SignInRequested << "User ID is not valid" << false
                                          << BidSender::Failed << "Login information rejected.";
    QTest::newRow("sign-in: form marker comes first")
        << BidSender::SignInRequested << "eBay User ID<br>User ID is not valid" << true
        << BidSender::SignInSubmitted << noComment;
    QTest::newRow("sign-in: marker without its form")
        << BidSender::SignInRequested << "eBay User ID" << false << BidSender::Failed
        << "System Error Accessing Signin Page.";
    QTest::newRow("sign-in: nothing known")
        << BidSender::SignInRequested << "Welcome" << true << BidSender::Failed
        << "Unexpected Response Accessing Signin Page.";
    QTest::newRow("result: rejected")
        << BidSender::SignInSubmitted << "Your sign in information is not valid. My eBay" << false
        << BidSender::Failed << "Signin Information Incorrect";
    QTest::newRow("result: signed in, any case")
        << BidSender::SignInSubmitted << "MY EBAY" << false << BidSender::BidPageRequested << noComment;
    QTest::newRow("result: nothing known") << BidSender::SignInSubmitted << "eBay User ID" << true
                                           << BidSender::Failed << "Unexpected Response Confirming Signin.";
    QTest::newRow("bid: too low") << BidSender::BidPageRequested << "Your bid must be at least US $26.00"
                                  << false << BidSender::Failed << "Bid was not high enough.";
    QTest::newRow("bid: correction") << BidSender::BidPageRequested
                                     << "The following must be corrected: quantity" << false
                                     << BidSender::Failed << "eBay requested unknown bid correction.";
    QTest::newRow("bid: review comes before ended")
        << BidSender::BidPageRequested << "Review and Confirm Bid (Auction ended? no)" << true
        << BidSender::Holding << noComment;
    QTest::newRow("bid: ended") << BidSender::BidPageRequested << "Auction ended" << false
                                << BidSender::Failed << "Auction ended before bid was received.";
    QTest::newRow("bid: nothing known") << BidSender::BidPageRequested << "My eBay" << false
                                        << BidSender::Failed << "Unexpected Response Sending Bid.";
    QTest::newRow("confirm: high bidder, any case")
        << BidSender::BidSubmitted << "YOU ARE THE CURRENT HIGH BIDDER" << false << BidSender::Succeeded
        << "Bid successfully sent and confirmed.";
    QTest::newRow("confirm: high bidder beside outbid is no win")
        << BidSender::BidSubmitted << "You are the current high bidder. You have been outbid" << false
        << BidSender::Failed << "Another bidder had a higher bid in reserve.";
    QTest::newRow("confirm: high bidder beside reserve not met is no win")
        << BidSender::BidSubmitted
        << "You are the current high bidder, but the reserve price has not been met" << false
        << BidSender::Failed << "The reserve for this auction was not met.";
    QTest::newRow("confirm: outbid") << BidSender::BidSubmitted << "You have been outbid" << false
                                     << BidSender::Failed << "Another bidder had a higher bid in reserve.";
    QTest::newRow("confirm: reserve")
        << BidSender::BidSubmitted << "The reserve price has not been met" << false << BidSender::Failed
        << "The reserve for this auction was not met.";
    QTest::newRow("confirm: ended") << BidSender::BidSubmitted << "Auction ended" << false
                                    << BidSender::Failed << "Auction ended before bid was received.";
    QTest::newRow("confirm: nothing known") << BidSender::BidSubmitted << "Review and Confirm Bid" << true
                                            << BidSender::Failed << "Unexpected Response Confirming Bid.";
}

void tst_BidSender::pageMarkers()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(QString, body);
    QFETCH(bool, withForms);
    QFETCH(BidSender::SenderState, expectedState);
    QFETCH(QString, expectedComment);

    Attempt a;
    a.advanceTo(stage);
    const bool signingIn = stage == BidSender::SignInRequested || stage == BidSender::SignInSubmitted;
    const QString url = signingIn ? signInUrl : acceptUrl;
    const QHash<QString, QStringList> forms = !withForms  ? QHash<QString, QStringList>{}
                                              : signingIn ? signInForms
                                                          : reviewForms;
    a.page(url, body, forms);

    QCOMPARE(a.senderState(), expectedState);
    QCOMPARE(a.auction->SysComments, expectedComment);
    if (expectedState == BidSender::Failed || expectedState == BidSender::Succeeded) {
        QCOMPARE(a.auction->SnipeState, expectedState == BidSender::Failed ? OR2BidFailed : OR2BidSuccess);
        QCOMPARE(a.pageFile(), QStringLiteral("<TITLE>Page</TITLE><BODY>%1</BODY>\r\n").arg(body).toUtf8());
        QCOMPARE(a.saves.size(), 1);
    } else {
        QVERIFY(a.saves.isEmpty());
    }
}

void tst_BidSender::unavailablePagesReloadTwice_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("text");
    const QString unavailable = QStringLiteral("The page might be temporarily unavailable.");
    const QString busy = QStringLiteral("Service Unavailable");
    QTest::newRow("sign-in page saying so") << BidSender::SignInRequested << 200 << unavailable;
    QTest::newRow("bid page saying so") << BidSender::BidPageRequested << 200 << unavailable;
    QTest::newRow("sign-in page, 500") << BidSender::SignInRequested << 500 << busy;
    QTest::newRow("sign-in page, 503") << BidSender::SignInRequested << 503 << busy;
    QTest::newRow("bid page, 503") << BidSender::BidPageRequested << 503 << busy;
    QTest::newRow("bid page, 599") << BidSender::BidPageRequested << 599 << busy;
}

void tst_BidSender::unavailablePagesReloadTwice()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(int, httpStatus);
    QFETCH(QString, text);
    const QString unavailable = QStringLiteral("The page might be temporarily unavailable.");
    Attempt a;
    a.prepare();
    if (stage == BidSender::BidPageRequested) {
        // One unavailable sign-in page first: each page kind counts its own.
        a.page(signInUrl, unavailable);
        QCOMPARE(a.count(QStringLiteral("reload")), 1);
        a.signInPage();
        a.signInResult();
        QCOMPARE(a.senderState(), stage);
        a.window().log.clear();
    }
    const QString url = stage == BidSender::SignInRequested ? signInUrl : bidUrl;
    const QString body = QStringLiteral("<p>%1</p>").arg(text);
    a.page(url, body, text, httpStatus);
    a.page(url, body, text, httpStatus);
    QCOMPARE(a.count(QStringLiteral("reload")), 2);
    QCOMPARE(a.senderState(), stage);
    a.page(url, body, text, httpStatus);
    QCOMPARE(a.count(QStringLiteral("reload")), 2);
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Could not connect to the internet."));
    // The site's own page is kept.
    QCOMPARE(a.pageFile(), QStringLiteral("<TITLE>Page</TITLE><BODY>%1</BODY>\r\n").arg(body).toUtf8());
}

void tst_BidSender::otherStatusesAreNoBusySite_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("comment");
    for (int status : {404, 499, 600}) {
        QTest::addRow("sign-in page, %d", status)
            << BidSender::SignInRequested << status << "Unexpected Response Accessing Signin Page.";
        QTest::addRow("bid page, %d", status)
            << BidSender::BidPageRequested << status << "Unexpected Response Sending Bid.";
    }
}

void tst_BidSender::otherStatusesAreNoBusySite()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(int, httpStatus);
    QFETCH(QString, comment);
    Attempt a;
    a.advanceTo(stage);
    a.page(stage == BidSender::SignInRequested ? signInUrl : bidUrl, QStringLiteral("<p>Error</p>"),
           QStringLiteral("Error"), httpStatus);
    QCOMPARE(a.count(QStringLiteral("reload")), 0);
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SysComments, comment);
}

void tst_BidSender::signInFormOnlyOnTheSignInHost_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("signsIn");
    const QString path = QStringLiteral("/ws/eBayISAPI.dll?SignIn");
    QTest::newRow("the sign-in host") << signInUrl << true;
    QTest::newRow("another port") << QStringLiteral("http://127.0.0.1:7002") + path << false;
    QTest::newRow("another scheme") << QStringLiteral("https://127.0.0.1:7001") + path << false;
    QTest::newRow("another host") << QStringLiteral("http://localhost:7001") + path << false;
    QTest::newRow("its address inside another's")
        << QStringLiteral("http://evil.example/") + signInUrl << false;
    QTest::newRow("its address as a user name")
        << QStringLiteral("http://127.0.0.1:7001@evil.example") + path << false;
}

void tst_BidSender::signInFormOnlyOnTheSignInHost()
{
    QFETCH(QString, url);
    QFETCH(bool, signsIn);
    Attempt a;
    a.prepare();
    a.window().complete(url, QStringLiteral("Sign In"), Attempt::signInBody(), signInForms);
    const QStringList filled = a.window().log.filter(QRegularExpression(QStringLiteral("^(set|submit) ")));
    if (signsIn) {
        QCOMPARE(a.senderState(), BidSender::SignInSubmitted);
        QVERIFY(filled.contains(QStringLiteral("set SignInForm.pass=s3cret&x")));
    } else {
        QCOMPARE(a.senderState(), BidSender::Failed);
        QCOMPARE(a.auction->SysComments, QStringLiteral("Unexpected Response Accessing Signin Page."));
        QVERIFY2(filled.isEmpty(), qPrintable(filled.join(QLatin1Char('|'))));
    }
}

void tst_BidSender::signInFormOnlyPostsToTheSignInHost_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("turnedTo"); // where a script of the page sends the form once it is filled
    QTest::addColumn<QString>("outcome");
    QTest::newRow("no action") << QString() << QString() << "posted";
    QTest::newRow("a path on the page's host") << "/ws/eBayISAPI.dll?co_partnerId=2" << QString() << "posted";
    QTest::newRow("the sign-in host in full") << signInBase + "/ws/eBayISAPI.dll" << QString() << "posted";
    QTest::newRow("the sign-in host in capitals")
        << "HTTP://127.0.0.1:7001/ws/eBayISAPI.dll" << QString() << "posted";
    QTest::newRow("another port") << "http://127.0.0.1:7002/collect" << QString() << "not filled";
    QTest::newRow("the sign-in host as a user name")
        << "http://127.0.0.1:7001@evil.example/collect" << QString() << "not filled";
    QTest::newRow("another loopback host") << "http://127.0.0.2:7001/collect" << QString() << "not filled";
    QTest::newRow("another scheme") << "https://127.0.0.1:7001/collect" << QString() << "not filled";
    QTest::newRow("another host without a scheme") << "//evil.example/collect" << QString() << "not filled";
    QTest::newRow("a script address") << "javascript:void(0)" << QString() << "not filled";
    QTest::newRow("turned to another port once filled") << QString() << "http://127.0.0.1:7002/collect"
                                                        << "refused";
    QTest::newRow("turned to another host once filled") << "/ws/eBayISAPI.dll"
                                                        << "http://evil.example/collect"
                                                        << "refused";
}

void tst_BidSender::signInFormOnlyPostsToTheSignInHost()
{
    QFETCH(QString, action);
    QFETCH(QString, turnedTo);
    QFETCH(QString, outcome);
    Attempt a;
    a.prepare();
    BrowserWindow::HtmlDocument document;
    document.title = QStringLiteral("Sign In");
    document.body = Attempt::signInBody();
    document.text = QStringLiteral("Sign In\neBay User ID");
    document.forms = signInForms;
    if (!action.isNull())
        document.actions.insert(QStringLiteral("SignInForm"), action);
    if (!turnedTo.isEmpty()) {
        a.window().afterSet = [&a, turnedTo](const QString& form, const QString& element) {
            if (element == QLatin1String("pass"))
                a.window().setFormAction(form, turnedTo);
        };
    }
    a.window().complete(signInUrl, document);

    const QStringList sent =
        a.window().log.filter(QRegularExpression(QStringLiteral("^(set|submit|refuse) ")));
    const QStringList filled{QStringLiteral("set SignInForm.userid=bob"),
                             QStringLiteral("set SignInForm.pass=s3cret&x"),
                             QStringLiteral("set SignInForm.keepMeSignInOption=1")};
    if (outcome == QLatin1String("posted")) {
        QCOMPARE(sent, filled + QStringList{QStringLiteral("submit SignInForm")});
        QCOMPARE(a.senderState(), BidSender::SignInSubmitted);
        return;
    }
    if (outcome == QLatin1String("not filled"))
        QCOMPARE(sent, QStringList());
    else
        QCOMPARE(sent, filled + QStringList{QStringLiteral("refuse SignInForm")});
    // A failed attempt is deleted once it ends: its last report tells how it ended.
    QTRY_VERIFY(!a.states.isEmpty() && a.states.last() == BidSender::Failed);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Unexpected Response Accessing Signin Page."));
}

void tst_BidSender::signedOutRoundsAreBounded()
{
    Attempt a;
    a.prepare();
    for (int round = 1; round <= BidSender::MaxSignedOutRounds; ++round) {
        a.page(signInUrl, QStringLiteral("you have signed out"));
        QCOMPARE(a.count(QStringLiteral("navigate ") + signInUrl), 1 + round);
        QCOMPARE(a.senderState(), BidSender::SignInRequested);
    }
    // Re-entering the same state raises nothing.
    QCOMPARE(a.states, QList<BidSender::SenderState>({BidSender::SignInRequested}));
    a.page(signInUrl, QStringLiteral("You Have Signed Out"));
    QCOMPARE(a.count(QStringLiteral("navigate ") + signInUrl), 1 + BidSender::MaxSignedOutRounds);
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Unexpected Response Accessing Signin Page."));
}

void tst_BidSender::bidPageCountsOnlyFromBidHost()
{
    Attempt a;
    a.advanceTo(BidSender::BidPageRequested);
    // The sign-in host differs from the bid host only by its port.
    a.page(signInUrl, QStringLiteral("Auction ended"));
    QCOMPARE(a.senderState(), BidSender::BidPageRequested);
    // Nor does an address that merely holds the bid host's count.
    a.page(QStringLiteral("http://evil.example/") + bidUrl, QStringLiteral("Auction ended"));
    QCOMPARE(a.senderState(), BidSender::BidPageRequested);
    QVERIFY(a.auction->SysComments.isEmpty());
    a.reviewPage();
    QCOMPARE(a.senderState(), BidSender::Holding);
    // A page completing while the bid is held changes nothing.
    a.page(acceptUrl, QStringLiteral("You are the current high bidder"));
    QCOMPARE(a.senderState(), BidSender::Holding);
    QCOMPARE(a.auction->SnipeState, OR2BidPrepared);
}

void tst_BidSender::bidAddressIgnoresLocale_data()
{
    QTest::addColumn<double>("bid");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("query");
    QTest::newRow("decimal") << 25.5 << 1 << "MfcISAPICommand=MakeBid&item=123&fb=1&maxbid=25.5&quant=1";
    QTest::newRow("thousands, no grouping")
        << 1234.56 << 2 << "MfcISAPICommand=MakeBid&item=123&fb=1&maxbid=1234.56&quant=2";
    QTest::newRow("whole") << 100.0 << 1 << "MfcISAPICommand=MakeBid&item=123&fb=1&maxbid=100&quant=1";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << 1
                                   << "MfcISAPICommand=MakeBid&item=123&fb=1&maxbid=0.3&quant=1";
}

void tst_BidSender::bidAddressIgnoresLocale()
{
    QFETCH(double, bid);
    QFETCH(int, quantity);
    QFETCH(QString, query);
    QLocale::setDefault(QLocale(QLocale::German));
    Auction auction;
    auction.Item = QStringLiteral("123");
    auction.SnipeBid = bid;
    auction.SnipeQuantity = quantity;
    QCOMPARE(BidSender::bidUrl(auction).query(), query);
}

void tst_BidSender::uncheckedItemNeverBecomesAddressOrFile()
{
    Attempt a;
    a.auction->Item = QStringLiteral("../123");
    a.prepare();
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("\"../123\" is not an item number."));
    // Checked before signing in: the window went nowhere.
    QVERIFY(a.window().navigations.isEmpty());
    QVERIFY(QDir(DataFolder::sentSnipesFolder()).isEmpty());
    QVERIFY(!QFile::exists(QDir(DataFolder::path()).filePath(QStringLiteral("123.html"))));
    QCOMPARE(a.saves.size(), 1);
}

void tst_BidSender::sendBeforeReviewWaitsForIt_data()
{
    QTest::addColumn<BidSender::SenderState>("sendAt");
    QTest::newRow("prepared with send now") << BidSender::Idle;
    QTest::newRow("while the sign-in page loads") << BidSender::SignInRequested;
    QTest::newRow("while signing in") << BidSender::SignInSubmitted;
    QTest::newRow("while the bid page loads") << BidSender::BidPageRequested;
}

void tst_BidSender::sendBeforeReviewWaitsForIt()
{
    QFETCH(BidSender::SenderState, sendAt);
    Attempt a;
    if (sendAt == BidSender::Idle) {
        a.prepare(true);
    } else {
        a.advanceTo(sendAt);
        a.sender->Send();
        QCOMPARE(a.senderState(), sendAt);
        QCOMPARE(a.auction->SnipeState, OR2BidPreparing);
    }
    if (sendAt < BidSender::SignInSubmitted)
        a.signInPage();
    if (sendAt < BidSender::BidPageRequested)
        a.signInResult();
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 0);
    a.reviewPage();
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 1);
    QCOMPARE(a.senderState(), BidSender::BidSubmitted);
    QCOMPARE(a.auction->SnipeState, OR2BidSending);
    a.page(acceptUrl, QStringLiteral("You are the current high bidder"));
    QCOMPARE(a.auction->SnipeState, OR2BidSuccess);
}

void tst_BidSender::bidIsSubmittedOnce()
{
    Attempt a;
    a.advanceTo(BidSender::Holding);
    a.sender->Send();
    a.sender->Send();
    QCOMPARE(a.senders.Send(a.auction), a.sender);
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 1);
    a.page(acceptUrl, QStringLiteral("You have been outbid"));
    a.sender->Send();
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 1);
    QCOMPARE(a.states, QList<BidSender::SenderState>({BidSender::SignInRequested, BidSender::SignInSubmitted,
                                                      BidSender::BidPageRequested, BidSender::Holding,
                                                      BidSender::BidSubmitted, BidSender::Failed}));
}

void tst_BidSender::cancel_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::newRow("before any page") << BidSender::SignInRequested
                                     << QByteArray("<TITLE></TITLE><BODY></BODY>\r\n");
    QTest::newRow("signing in") << BidSender::SignInSubmitted
                                << QByteArray(
                                       "<TITLE>Sign In</TITLE><BODY><form name=\"SignInForm\">eBay User "
                                       "ID</form></BODY>\r\n");
    QTest::newRow("holding") << BidSender::Holding
                             << QByteArray(
                                    "<TITLE>Review</TITLE><BODY><h1>Review and Confirm Bid</h1></BODY>\r\n");
}

void tst_BidSender::cancel()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(QByteArray, expectedFile);
    Attempt a;
    a.advanceTo(stage);
    a.senders.Cancel();
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Bid cancelled by user."));
    QCOMPARE(a.pageFile(), expectedFile);
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 0);
    QCOMPARE(a.senders.Count(), 0);
    // Nothing that arrives later changes the record again.
    a.sender->Cancel();
    a.window().raiseTimedOut();
    QCOMPARE(a.saves.size(), 1);
    QCOMPARE(a.states.count(BidSender::Failed), 1);
}

void tst_BidSender::cancelAfterSubmitRecordsSiteAnswer()
{
    Attempt a;
    a.advanceTo(BidSender::BidSubmitted);
    a.senders.Cancel();
    QCOMPARE(a.senderState(), BidSender::BidSubmitted);
    QCOMPARE(a.auction->SnipeState, OR2BidSending);
    QCOMPARE(a.senders.Count(), 1);
    a.page(acceptUrl, QStringLiteral("You are the current high bidder"));
    QCOMPARE(a.auction->SnipeState, OR2BidSuccess);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Bid successfully sent and confirmed."));
}

void tst_BidSender::markersAreReadInTheVisibleText()
{
    Attempt a;
    a.advanceTo(BidSender::BidSubmitted);
    const QString body = QStringLiteral("<p title=\"You are the current high bidder\">Thank you</p>");
    a.page(acceptUrl, body, QStringLiteral("Page\nThank you"), 200);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Unexpected Response Confirming Bid."));
    // The page kept is the site's HTML.
    QCOMPARE(a.pageFile(), QStringLiteral("<TITLE>Page</TITLE><BODY>%1</BODY>\r\n").arg(body).toUtf8());
}

void tst_BidSender::oversizedPagesEndTheAttempt_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("comment");
    const QString cut = QStringLiteral("A page of more than 8 MB was cut off.");
    QTest::newRow("sign-in page") << BidSender::SignInRequested << signInUrl << cut;
    QTest::newRow("a foreign page while the bid page loads")
        << BidSender::BidPageRequested << "http://elsewhere.example/" << cut;
    QTest::newRow("the answer to the bid")
        << BidSender::BidSubmitted << acceptUrl
        << "The answer to the bid was cut off at 8 MB; the bid may have reached eBay.";
}

void tst_BidSender::oversizedPagesEndTheAttempt()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(QString, url);
    QFETCH(QString, comment);
    Attempt a;
    a.advanceTo(stage);
    BrowserWindow::HtmlDocument cut;
    cut.oversized = true;
    a.window().complete(url, cut);
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, comment);
    QCOMPARE(a.count(QStringLiteral("reload")), 0);
}

void tst_BidSender::timeOutsSayWhetherTheBidMayHaveGone_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<bool>("byDeadline");
    QTest::addColumn<QString>("comment");
    for (const bool byDeadline : {false, true}) {
        const char* cause = byDeadline ? "step deadline" : "browser time-out";
        QTest::addRow("%s while signing in", cause)
            << BidSender::SignInSubmitted << byDeadline << timedOutText;
        QTest::addRow("%s while holding", cause) << BidSender::Holding << byDeadline << timedOutText;
        QTest::addRow("%s after submitting", cause)
            << BidSender::BidSubmitted << byDeadline << mayHaveReachedText;
    }
}

void tst_BidSender::timeOutsSayWhetherTheBidMayHaveGone()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(bool, byDeadline);
    QFETCH(QString, comment);
    Attempt a;
    if (byDeadline)
        a.senders.setStepDeadline(100);
    a.advanceTo(stage);
    const int submits = a.count(QStringLiteral("submit PlaceBid"));
    if (!byDeadline)
        a.window().raiseTimedOut();
    QTRY_VERIFY(a.states.contains(BidSender::Failed));
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, comment);
    QCOMPARE(submits, stage == BidSender::BidSubmitted ? 1 : 0);
    QCOMPARE(a.saves.size(), 1);
}

void tst_BidSender::refreshingForeignPageCannotHoldTheAttempt()
{
    Attempt a;
    a.senders.setStepDeadline(300);
    a.advanceTo(BidSender::BidPageRequested);
    QElapsedTimer since;
    since.start();
    // A foreign page that keeps loading itself again: each load is passed over, and the window is never
    // silent, so only the step's own deadline can end the attempt.
    int loads = 0;
    while (!a.states.contains(BidSender::Failed) && since.elapsed() < 10000) {
        a.page(QStringLiteral("http://elsewhere.example/refresh"), QStringLiteral("Review and Confirm Bid"));
        ++loads;
        QTest::qWait(20);
    }
    QVERIFY(a.states.contains(BidSender::Failed));
    QVERIFY(loads > 3);
    QCOMPARE(a.auction->SysComments, timedOutText);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
}

void tst_BidSender::changedRecordEndsItsAttemptUnsent_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<QString>("change");
    for (const BidSender::SenderState stage :
         {BidSender::SignInSubmitted, BidSender::BidPageRequested, BidSender::Holding}) {
        for (const char* change : {"amount", "quantity", "set again", "watching", "deleted"})
            QTest::addRow("%s at %s", change, qPrintable(enumName<BidSender::SenderState>(stage)))
                << stage << QString::fromLatin1(change);
    }
    // A submitted bid may stand at the site: its answer is recorded whatever became of the record.
    QTest::newRow("deleted after submitting") << BidSender::BidSubmitted << "deleted";
    QTest::newRow("amount after submitting") << BidSender::BidSubmitted << "amount";
}

void tst_BidSender::changedRecordEndsItsAttemptUnsent()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(QString, change);
    Attempt a;
    a.advanceTo(stage);
    // As the bid window or the list leave the record; the collection's event may be paused, so the
    // attempt finds out at its next step.
    AucSnipeStates changedState = OR2BidSet;
    if (change == QLatin1String("amount")) {
        a.auction->SnipeBid = 30;
    } else if (change == QLatin1String("quantity")) {
        a.auction->SnipeQuantity = 2;
    } else if (change == QLatin1String("watching")) {
        changedState = OR2Watching;
    } else if (change == QLatin1String("deleted")) {
        a.auction->Deleted = true;
        changedState = a.auction->SnipeState;
    }
    a.auction->SnipeState = changedState;

    switch (stage) {
    case BidSender::SignInSubmitted:
        a.signInResult();
        break;
    case BidSender::BidPageRequested:
        a.reviewPage();
        break;
    case BidSender::Holding:
        a.sender->Send();
        break;
    default:
        a.page(acceptUrl, QStringLiteral("You are the current high bidder"));
        QCOMPARE(a.auction->SnipeState, OR2BidSuccess);
        QCOMPARE(a.saves.size(), 1);
        return;
    }
    QCOMPARE(a.states.last(), BidSender::Failed);
    QCOMPARE(a.senders.Count(), 0);
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 0);
    QCOMPARE(a.window().navigations.size(), stage == BidSender::SignInSubmitted ? 1 : 2);
    // The record stays as the change left it: no outcome, no page file, nothing saved.
    QCOMPARE(a.auction->SnipeState, changedState);
    QVERIFY(a.auction->SysComments.isEmpty());
    QVERIFY(a.saves.isEmpty());
    QCOMPARE(a.pageFile(), QByteArray("<no file>"));
}

void tst_BidSender::timeOut()
{
    Attempt a;
    a.advanceTo(BidSender::Holding);
    a.window().raiseTimedOut();
    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SnipeState, OR2BidFailed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Connection to eBay timed out."));
    QCOMPARE(a.pageFile(),
             QByteArray("<TITLE>Review</TITLE><BODY><h1>Review and Confirm Bid</h1></BODY>\r\n"));
    a.window().raiseTimedOut();
    QCOMPARE(a.saves.size(), 1);
}

void tst_BidSender::winLimitCancellationStands_data()
{
    QTest::addColumn<BidSender::SenderState>("stage");
    QTest::addColumn<QString>("then");
    QTest::newRow("signing in, next page") << BidSender::SignInSubmitted << "page";
    QTest::newRow("bid page requested, review page") << BidSender::BidPageRequested << "page";
    QTest::newRow("holding, send") << BidSender::Holding << "send";
    QTest::newRow("holding, time-out") << BidSender::Holding << "time-out";
    QTest::newRow("holding, user cancel") << BidSender::Holding << "cancel";
    QTest::newRow("submitted, confirmation") << BidSender::BidSubmitted << "page";
}

void tst_BidSender::winLimitCancellationStands()
{
    QFETCH(BidSender::SenderState, stage);
    QFETCH(QString, then);
    Attempt a;
    a.advanceTo(stage);
    const int navigations = int(a.window().navigations.size());
    const int submits = a.count(QStringLiteral("submit PlaceBid"));
    // What the bid manager does when the category's win limit is met.
    a.auction->SysComments = winLimitComment;
    a.auction->SnipeState = OR2BidCancelled;

    if (then == QLatin1String("send"))
        a.senders.Send(a.auction);
    else if (then == QLatin1String("time-out"))
        a.window().raiseTimedOut();
    else if (then == QLatin1String("cancel"))
        a.senders.Cancel();
    else if (stage == BidSender::SignInSubmitted)
        a.signInResult();
    else if (stage == BidSender::BidPageRequested)
        a.reviewPage();
    else
        a.page(acceptUrl, QStringLiteral("You are the current high bidder"));

    QCOMPARE(a.senderState(), BidSender::Failed);
    QCOMPARE(a.auction->SnipeState, OR2BidCancelled);
    QCOMPARE(a.auction->SysComments, winLimitComment);
    QCOMPARE(a.window().navigations.size(), navigations);
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), submits);
    QCOMPARE(a.senders.Count(), 0);
    QCOMPARE(a.saves.size(), 1);
}

void tst_BidSender::secondAttemptForSameItemRefused_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("same item") << "123a";
    QTest::newRow("other letter case") << "123A";
}

void tst_BidSender::secondAttemptForSameItemRefused()
{
    QFETCH(QString, second);
    Attempt a;
    a.auction->Item = QStringLiteral("123a");
    QSignalSpy updated(&a.senders, &BidSenders::Updated);
    a.prepare();
    const auto error = caughtError([&] { a.senders.Prepare(a.otherAuction(second), false); });
    QVERIFY2(error, "a second attempt for the same item was accepted");
    QCOMPARE(error->number(), OrvError::Refused);
    QCOMPARE(a.senders.Count(), 1);
    QCOMPARE(a.browsers.windows.size(), 1);
    QCOMPARE(updated.count(), 1);
    // Exists compares exactly; the key ignores letter case.
    QVERIFY(a.senders.Exists(QStringLiteral("123a")));
    QVERIFY(!a.senders.Exists(QStringLiteral("123A")));
    QCOMPARE(a.senders.Item(QStringLiteral("123A")), a.sender);
    // So sending the differently written item starts an attempt, which the key refuses.
    QVERIFY_THROWS_EXCEPTION(OrvError, a.senders.Send(a.otherAuction(QStringLiteral("123A"))));
    QVERIFY_THROWS_EXCEPTION(OrvError, a.senders.Item(QStringLiteral("999")));
}

void tst_BidSender::sendStartsAnAttemptThatSendsAtReview()
{
    Attempt a;
    a.sender = a.senders.Send(a.auction);
    QCOMPARE(a.senders.Count(), 1);
    QCOMPARE(a.auction->SnipeState, OR2BidPreparing);
    a.signInPage();
    a.signInResult();
    a.reviewPage();
    QCOMPARE(a.count(QStringLiteral("submit PlaceBid")), 1);
    QCOMPARE(a.senderState(), BidSender::BidSubmitted);
}

void tst_BidSender::cancelEndsEveryAttempt()
{
    Attempt a;
    a.advanceTo(BidSender::Holding);
    const AuctionPtr other = a.otherAuction(QStringLiteral("456"));
    QPointer<BidSender> otherSender = a.senders.Prepare(other, false);
    QStringList reported;
    QObject::connect(&a.senders, &BidSenders::StateChanged, &a.senders, [&](qint32 state, BidSender* sender) {
        // The sender is still whole while its final state is reported.
        reported << sender->Auction->Item + QLatin1Char(':') + enumName<BidSender::SenderState>(state);
    });
    a.senders.Cancel();
    QCOMPARE(reported, QStringList({QStringLiteral("123:Failed"), QStringLiteral("456:Failed")}));
    QCOMPARE(a.countsAtState.mid(a.countsAtState.size() - 2), QList<qint32>({2, 1}));
    QCOMPARE(a.senders.Count(), 0);
    QCOMPARE(other->SnipeState, OR2BidFailed);
    QCOMPARE(other->SysComments, QStringLiteral("Bid cancelled by user."));
    QVERIFY(otherSender);
    QTRY_VERIFY(!otherSender);
    QTRY_VERIFY(a.browsers.windows.at(0).isNull() && a.browsers.windows.at(1).isNull());
}

void tst_BidSender::pausedSuppressesUpdated()
{
    Attempt a;
    a.senders.Paused = true;
    QSignalSpy updated(&a.senders, &BidSenders::Updated);
    a.advanceTo(BidSender::SignInRequested);
    a.senders.Cancel();
    QCOMPARE(a.senders.Count(), 0);
    QCOMPARE(updated.count(), 0);
    a.senders.Clear();
    QCOMPARE(updated.count(), 1);
}

void tst_BidSender::attemptLeftByClearEndsOnItsOwn()
{
    Attempt a;
    a.advanceTo(BidSender::Holding);
    ScriptedBrowser& oldWindow = a.window();
    QPointer<BidSender> oldSender(a.sender);
    a.senders.Clear();
    QCOMPARE(a.senders.Count(), 0);
    // A new attempt for the same item may start, and the old one ending does not remove it.
    const AuctionPtr again = a.otherAuction(QStringLiteral("123"));
    BidSender* newSender = a.senders.Prepare(again, false);
    oldWindow.raiseTimedOut();
    QCOMPARE(a.states.last(), BidSender::Failed);
    QCOMPARE(a.auction->SysComments, QStringLiteral("Connection to eBay timed out."));
    QCOMPARE(a.senders.Count(), 1);
    QCOMPARE(a.senders.Item(QStringLiteral("123")), newSender);
    QTRY_VERIFY(!oldSender);
}

void tst_BidSender::failuresAreLoggedWithoutThePassword()
{
    Attempt a;
    CapturedLog log;
    a.prepare();
    // The sign-in form's password field is missing: filling it in fails while it holds the password.
    a.window().complete(signInUrl, QStringLiteral("Sign In"), Attempt::signInBody(),
                        {{QStringLiteral("SignInForm"), {QStringLiteral("userid")}}});
    QCOMPARE(a.sender->State(), qint32(BidSender::Failed));
    QCOMPARE(a.auction->SysComments, QStringLiteral("System Error Accessing Signin Page."));
    const QStringList bids = log.of("orv.engine.bid");
    QCOMPARE(bids.size(), 1);
    QVERIFY2(bids.first().contains(QStringLiteral("passed over error 11 from ScriptedBrowser: no element "
                                                  "SignInForm.pass")),
             qPrintable(bids.first()));
    QVERIFY(a.window().log.contains(QStringLiteral("set SignInForm.userid=bob")));
    for (const QString& line : std::as_const(log.lines))
        QVERIFY2(!line.contains(a.settings.Password), qPrintable(line));
}

void tst_BidSender::sentPageThatCannotBeKeptIsLogged()
{
    Attempt a;
    // A file where the folder should be: neither the folder nor the page can be made.
    QFile blocker(DataFolder::sentSnipesFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Cannot create the folder .*Sent Snipes$")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^The page sent for item 123 was not kept in .*123\\.html - ")));
    a.advanceTo(BidSender::BidSubmitted);
    a.page(acceptUrl, QStringLiteral("<p>You are the current high bidder</p>"));
    // The outcome is recorded all the same.
    QCOMPARE(a.sender->State(), qint32(BidSender::Succeeded));
    QCOMPARE(a.auction->SnipeState, OR2BidSuccess);
    QCOMPARE(a.saves.size(), 1);
}

QTEST_GUILESS_MAIN(tst_BidSender)
#include "tst_BidSender.moc"
