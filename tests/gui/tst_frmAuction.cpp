/*
 * Drives the auction editor through Qt Test slots, each building a fresh Window over a
 * DialogFixture application, then filling an auction or typing into boxes and pressing Save, the
 * download button or the bid button. Window finds controls by object name and tells that the
 * editor closed by flushing deferred deletes. Most checks read what the fixture records: message
 * boxes, event notices and host calls. Many tests set the default QLocale before the Window is
 * made and rely on cleanup setting C back after each test. Download tests start a FakeSite on the
 * item page endpoint and export its environment before making the Window.
 */
#include "Categorys.h"
#include "DateTimes.h"
#include "DialogFixture.h"
#include "EnumName.h"
#include "FakeSite.h"
#include "TextForms.h"
#include "Updaters.h"
#include "WidgetDialogHost.h"
#include "XMLManager.h"
#include "ctlCalendar.h"
#include "frmAuction.h"
#include "frmAuctionBid.h"
#include "frmCategory.h"
#include "frmCategoryDelete.h"
#include "frmDate.h"
#include "mMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {

// The auction editor on the fixture's application.
struct Window : DialogFixture
{
    // Held in a QPointer so closed() can tell once the editor has been destroyed by Qt's deferred
    // delete. The default initializer runs after the DialogFixture base is built, so services() is
    // ready and each Window gets its own editor.
    QPointer<frmAuction> window = new frmAuction(services());

    // The editor is deleted if it still exists; a QPointer reads null after destruction, and
    // deleting null does nothing. The shared date chooser is deleted too, so the next test starts
    // without it.
    ~Window()
    {
        delete window;
        // Only a chooser that shared() returns is deleted; a null result is skipped.
        if (frmDate* chooser = frmDate::shared())
            delete chooser;
    }

    // control<T> from the fixture looks a child up by object name. box hands back the line edit so
    // a test can type into it, and text reads it.
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(window, name); }
    QString text(const QString& name) const { return box(name)->text(); }
    // Label names come in as C strings and are turned into QString with fromLatin1.
    QString label(const char* name) const
    {
        return control<QLabel>(window, QString::fromLatin1(name))->text();
    }
    // Download progress and errors are read from the label named status.
    QString status() const { return label("status"); }
    QPushButton* button(const char* name) const
    {
        return control<QPushButton>(window, QString::fromLatin1(name));
    }
    // The download control is a tool button, not a push button, so it needs its own lookup.
    QToolButton* download() const { return control<QToolButton>(window, QStringLiteral("cmdDownload")); }
    QComboBox* category() const { return control<QComboBox>(window, QStringLiteral("cboCategory")); }
    // An empty AuctionPtr opens the editor for a new auction: viewForANewAuction expects the Add
    // button text and an enabled item box.
    void viewNew() { window->View(app.Auctions(), app.Categorys(), AuctionPtr()); }
    void view(const AuctionPtr& auction) { window->View(app.Auctions(), app.Categorys(), auction); }
    // Save goes through a real click, so a disabled Save button ignores it, as
    // QAbstractButton::click does nothing when disabled.
    void save() const { button("cmdSave")->click(); }
    bool closed() const
    {
        // A closed editor has a deferred delete waiting; flushing it destroys the editor, and the
        // QPointer then reads null. An editor still open is left alone and the result is false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
};

// An auction with every field set; `zeroDates` leaves its three dates unknown.
AuctionPtr filled(DialogFixture& f, const QString& item, bool zeroDates)
{
    // f.add puts the auction in the fixture's list; refusals expects a count of one afterwards.
    const AuctionPtr auction = f.add(item);
    auction->Description = QStringLiteral("Brass Lamp");
    auction->HighBidder = QStringLiteral("TOPBIDDER");
    auction->Seller = QStringLiteral("LAMPSELLER");
    auction->Comments = QStringLiteral("for the hall");
    // Three decimal places in the price check that the editor shows more than two where the amount
    // has them.
    auction->Price = 12.345;
    auction->Shipping = 3.25;
    // A stored quantity of 0 is shown as 1 by the editor, so the save tests expect 1 back.
    auction->Quantity = 0;
    auction->Bids = 7;
    // Only EndTime is set to zero here; StartTime and LastUpdated keep what add gave them, and the
    // tests expect all three to show N/A and to save as DateTimes::zero().
    if (zeroDates) {
        auction->EndTime = DateTimes::zero();
    } else {
        // A start with seconds, an end at midnight and an update one second before midnight:
        // viewShowsTheAuction expects the midnight end to show its date alone, e.g. 7/8/2004 in
        // en_US.
        auction->StartTime = DateTimes::naive(2004, 7, 1, 8, 30, 5);
        auction->EndTime = DateTimes::naive(2004, 7, 8, 0, 0, 0);
        auction->LastUpdated = DateTimes::naive(2004, 7, 2, 23, 59, 59);
    }
    return auction;
}

// The stored fields a Save can touch, gathered so one QCOMPARE checks them all at once; Item and
// the snipe fields are not part of it.
struct Fields
{
    QString description, highBidder, seller, comments, category;
    double price, shipping;
    qint32 quantity, bids;
    QDateTime start, end, updated;
    // The defaulted comparison compares the doubles exactly, so a shown amount read back by Save
    // must give the same value, e.g. 12.345.
    bool operator==(const Fields&) const = default;
};

// The braces fill the members in declaration order, so this order must match Fields.
Fields fieldsOf(const Auction& a)
{
    return {a.Description, a.HighBidder, a.Seller, a.Comments,  a.Category, a.Price,
            a.Shipping,    a.Quantity,   a.Bids,   a.StartTime, a.EndTime,  a.LastUpdated};
}

// QTest finds this overload by argument lookup in this namespace and uses it to print both sides
// when a Fields QCOMPARE fails. The text is allocated with qstrdup, and QTest frees it with
// delete[].
char* toString(const Fields& f)
{
    // Amounts print with 17 significant digits, so two doubles that differ only in their last bits
    // print differently. The first arg call fills %1 to %5, each later call fills the lowest place
    // still open, and the last fills %10 to %12 with the three dates.
    return qstrdup(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
                       .arg(f.description, f.highBidder, f.seller, f.comments, f.category)
                       .arg(f.price, 0, 'g', 17)
                       .arg(f.shipping, 0, 'g', 17)
                       .arg(f.quantity)
                       .arg(f.bids)
                       .arg(TextForms::date(f.start), TextForms::date(f.end), TextForms::date(f.updated))
                       .toUtf8()
                       .constData());
}

} // namespace

// Registers the snipe state enum with the meta-type system, so addColumn and QFETCH can carry it
// in bidSummary's table.
Q_DECLARE_METATYPE(AucSnipeStates)

// The auction editor: what it shows and stores, its refusals, the download into its boxes, the bid
// summary, the way on to the bid dialog, the date chooser, and the host that opens the editors.
class tst_frmAuction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test, so a locale set by one test does not leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void viewShowsTheAuction_data();
    void viewShowsTheAuction();
    void viewForANewAuction();
    void savingUnchangedKeepsTheAuction_data();
    void savingUnchangedKeepsTheAuction();
    void amountsShowCentsAndSaveUnchanged_data();
    void amountsShowCentsAndSaveUnchanged();
    void saveStoresTheBoxes();
    void refusals_data();
    void refusals();
    void addErrors_data();
    void addErrors();
    void firstAuctionInformationOnce();
    void categoryThatNoLongerExists();
    void staleWindowStoresNothing_data();
    void staleWindowStoresNothing();
    void downloadFillsTheBoxes();
    void downloadFailure();
    void onlyTheLatestDownloadFills();
    void closingDuringADownload();
    void bidSummary_data();
    void bidSummary();
    void editBidForANewAuction();
    void editBidWithoutAUserName();
    void editBidIncomplete();
    void dateButtonsRoundTrip_data();
    void dateButtonsRoundTrip();
    void hostOpensOneSharedWindowEach();
};

void tst_frmAuction::viewShowsTheAuction_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("zeroDates");
    QTest::addColumn<QStringList>("texts"); // price, shipping, quantity, start, end, last updated
    // Amounts with cents and every further place: a Save of the untouched boxes gives back the very amounts.
    QTest::newRow("en_US") << "en_US" << false << QStringList{"12.345",   "3.25",
                                                              "1",        "7/1/2004 8:30:05 AM",
                                                              "7/8/2004", "7/2/2004 11:59:59 PM"};
    // German formats use a decimal comma and day.month.year with a 24-hour clock; the midnight end
    // again shows only its date.
    QTest::newRow("de_DE") << "de_DE" << false << QStringList{"12,345",     "3,25",
                                                              "1",          "01.07.2004 08:30:05",
                                                              "08.07.2004", "02.07.2004 23:59:59"};
    // Unknown dates show N/A in all three date boxes, while the amounts show just as in en_US.
    QTest::newRow("dates unknown") << "en_US" << true
                                   << QStringList{"12.345", "3.25", "1", "N/A", "N/A", "N/A"};
}

void tst_frmAuction::viewShowsTheAuction()
{
    QFETCH(QString, locale);
    QFETCH(bool, zeroDates);
    QFETCH(QStringList, texts);
    // Set before the Window is made, so the editor formats with this locale from its first View.
    QLocale::setDefault(QLocale(locale));
    Window w;
    const AuctionPtr auction = filled(w, QStringLiteral("100"), zeroDates);
    w.view(auction);

    // Gathered in the same order as the texts column, so one compare checks the whole row.
    const QStringList shown{w.text("txtPrice"),     w.text("txtShipping"), w.text("txtQuantity"),
                            w.text("txtStartDate"), w.text("txtEndTime"),  w.text("txtLastUpdated")};
    QCOMPARE(shown, texts);
    QCOMPARE(w.text("txtItem"), QStringLiteral("100"));
    QCOMPARE(w.text("txtDescription"), QStringLiteral("Brass Lamp"));
    QCOMPARE(w.text("txtHighbidder"), QStringLiteral("TOPBIDDER"));
    QCOMPARE(w.text("txtSeller"), QStringLiteral("LAMPSELLER"));
    QCOMPARE(w.text("txtComments"), QStringLiteral("for the hall"));
    QCOMPARE(w.text("txtBids"), QStringLiteral("7"));
    // The fixture's one category is Default, and the combo box cannot be typed into, so only
    // listed categories can be chosen.
    QCOMPARE(w.category()->currentText(), QStringLiteral("Default"));
    QVERIFY(!w.category()->isEditable());
    QCOMPARE(w.button("cmdSave")->text(), QStringLiteral("Save Auction"));
    // An existing auction's item number cannot be changed, so its box is disabled.
    QVERIFY(!w.box(QStringLiteral("txtItem"))->isEnabled());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Auction Editor"));
    // The time left runs for an auction being edited.
    QCOMPARE(w.label("lblTimeLeft"), zeroDates ? QStringLiteral("N/A") : QStringLiteral("OVER"));
    // 3661 seconds is 1 hour, 1 minute and 1 second past the application clock, shown as
    // 00:01:01:01 with days first. The tick reads the held auction's EndTime again, so changing
    // the field is enough.
    auction->EndTime = w.app.Clock().Time().addSecs(3661);
    // The timer slot is called directly, so the test does not wait for a real timer.
    w.window->tmrTick_Timer();
    QCOMPARE(w.label("lblTimeLeft"), QStringLiteral("00:01:01:01"));
}

void tst_frmAuction::viewForANewAuction()
{
    Window w;
    // A second category makes the count 2, showing the list holds both while Default stays
    // selected for a new auction.
    w.app.Categorys().Add(QStringLiteral("Books"), false, 1);
    w.viewNew();
    QCOMPARE(w.button("cmdSave")->text(), QStringLiteral("Add Auction"));
    QVERIFY(w.box(QStringLiteral("txtItem"))->isEnabled());
    QCOMPARE(w.text("txtItem"), QString());
    QCOMPARE(w.text("txtQuantity"), QStringLiteral("1"));
    QCOMPARE(w.category()->count(), 2);
    QCOMPARE(w.category()->currentText(), QStringLiteral("Default"));
    QCOMPARE(w.button("cmdEditBid")->text(), QStringLiteral("Create Bid Details"));
    // A new auction shows zero time left, not N/A or OVER.
    QCOMPARE(w.label("lblTimeLeft"), QStringLiteral("00:00:00:00"));
    // Nothing typed: nothing to download, add or bid on.
    QVERIFY(!w.download()->isEnabled());
    QVERIFY(!w.button("cmdSave")->isEnabled());
    QVERIFY(!w.button("cmdEditBid")->isEnabled());
    // Typing an item number enables all three controls at once.
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("300"));
    QVERIFY(w.download()->isEnabled());
    QVERIFY(w.button("cmdSave")->isEnabled());
    QVERIFY(w.button("cmdEditBid")->isEnabled());
}

void tst_frmAuction::savingUnchangedKeepsTheAuction_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("zeroDates");
    // Eight rows: four locales, each with and without dates. en_GB and fr_FR add day-first dates
    // and another decimal comma to the locales of viewShowsTheAuction.
    for (const char* locale : {"en_US", "de_DE", "en_GB", "fr_FR"}) {
        QTest::addRow("%s", locale) << locale << false;
        QTest::addRow("%s dates unknown", locale) << locale << true;
    }
}

void tst_frmAuction::savingUnchangedKeepsTheAuction()
{
    QFETCH(QString, locale);
    QFETCH(bool, zeroDates);
    QLocale::setDefault(QLocale(locale));
    Window w;
    const AuctionPtr auction = filled(w, QStringLiteral("100"), zeroDates);
    // Taken before View, so it holds the auction as filled; the round trip through the boxes may
    // change no other field.
    Fields expected = fieldsOf(*auction);
    expected.quantity = 1; // shown as 1, stored as shown
    w.view(auction);
    w.save();
    // On failure QVERIFY2 prints the titles of any message boxes the Save raised, naming the
    // refusal that fired.
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    QCOMPARE(fieldsOf(*auction), expected);
    // The fixture records the change notice for item 100, then the save.
    QCOMPARE(w.events, QStringList({"changed:100", "save"}));
    // A Save that succeeds closes the editor.
    QVERIFY(w.closed());
}

void tst_frmAuction::amountsShowCentsAndSaveUnchanged_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    // Amounts show at least two decimals: 18 shows 18.00, 12.5 shows 12.50, 12.345 keeps its
    // three, and 1234.5 shows 1234.50 with no group separator.
    QTest::newRow("en_US 18") << "en_US" << 18.0 << "18.00";
    QTest::newRow("en_US 12.5") << "en_US" << 12.5 << "12.50";
    QTest::newRow("en_US 12.345") << "en_US" << 12.345 << "12.345";
    QTest::newRow("en_US 0") << "en_US" << 0.0 << "0.00";
    QTest::newRow("en_US 1234.5") << "en_US" << 1234.5 << "1234.50";
    QTest::newRow("de_DE 18") << "de_DE" << 18.0 << "18,00";
    QTest::newRow("de_DE 12.5") << "de_DE" << 12.5 << "12,50";
    QTest::newRow("de_DE 12.345") << "de_DE" << 12.345 << "12,345";
    QTest::newRow("de_DE 1234.5") << "de_DE" << 1234.5 << "1234,50";
}

// Price and shipping show two decimals as the list does, more only where the amount has more, and a
// Save of the untouched boxes stores the very amounts.
void tst_frmAuction::amountsShowCentsAndSaveUnchanged()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));
    Window w;
    const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
    // Price and shipping get the same amount, so both boxes are checked against one shown text.
    auction->Price = amount;
    auction->Shipping = amount;
    // An immediately called lambda lets expected be const while still setting the quantity.
    const Fields expected = [&] {
        Fields fields = fieldsOf(*auction);
        fields.quantity = 1; // shown as 1, stored as shown
        return fields;
    }();
    w.view(auction);
    QCOMPARE(w.text("txtPrice"), shown);
    QCOMPARE(w.text("txtShipping"), shown);
    w.save();
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    QCOMPARE(fieldsOf(*auction), expected);
}

void tst_frmAuction::saveStoresTheBoxes()
{
    // In de_DE, 1234,56 is read with a decimal comma.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Window w;
    w.app.Categorys().Add(QStringLiteral("Books"), false, 1);
    const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
    w.view(auction);
    w.box(QStringLiteral("txtPrice"))->setText(QStringLiteral("1234,56"));
    // The test expects 4.5 to be read as four and a half even in de_DE, while refusals shows that
    // 1.000 is refused there.
    w.box(QStringLiteral("txtShipping"))->setText(QStringLiteral("4.5"));
    // Fractional counts are accepted: the quantity 0.4 and the bids 2.5 are typed here and stored
    // as whole numbers below.
    w.box(QStringLiteral("txtQuantity"))->setText(QStringLiteral("0.4"));
    w.box(QStringLiteral("txtBids"))->setText(QStringLiteral("2.5"));
    // The German general form, day first with a 24-hour clock.
    w.box(QStringLiteral("txtEndTime"))->setText(QStringLiteral("09.07.2004 10:11:12"));
    w.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("Lamp, brass"));
    // findText gives the index of Books, so this is a real change of selection.
    w.category()->setCurrentIndex(w.category()->findText(QStringLiteral("Books")));
    w.save();
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    QCOMPARE(auction->Price, 1234.56);
    QCOMPARE(auction->Shipping, 4.5);
    // 0.4 is a quantity above 0, and rounds to 0.
    QCOMPARE(auction->Quantity, 0);
    // Bids typed as 2.5 are stored as 2, not 3.
    QCOMPARE(auction->Bids, 2);
    QCOMPARE(auction->EndTime, DateTimes::naive(2004, 7, 9, 10, 11, 12));
    QCOMPARE(auction->Description, QStringLiteral("Lamp, brass"));
    QCOMPARE(auction->Category, QStringLiteral("Books"));
    // Save on an existing auction leaves its item number as it was.
    QCOMPARE(auction->Item, QStringLiteral("100"));
}

void tst_frmAuction::refusals_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Each row types one bad text into one box. The locale matters where the same text would be
    // good elsewhere: 1,000 is grouped in en_US and 1.000 in de_DE.
    QTest::newRow("quantity letters") << "en_US"
                                      << "txtQuantity"
                                      << "abc";
    QTest::newRow("quantity zero") << "en_US"
                                   << "txtQuantity"
                                   << "0";
    QTest::newRow("quantity empty") << "en_US"
                                    << "txtQuantity"
                                    << "";
    // 1e10 does not fit Quantity, which Fields holds as a qint32.
    QTest::newRow("quantity beyond 32 bits") << "en_US"
                                             << "txtQuantity"
                                             << "1e10";
    QTest::newRow("price grouped") << "en_US"
                                   << "txtPrice"
                                   << "1,000";
    QTest::newRow("price point grouping") << "de_DE"
                                          << "txtPrice"
                                          << "1.000";
    QTest::newRow("price letters after digits") << "en_US"
                                                << "txtPrice"
                                                << "12abc";
    QTest::newRow("price negative") << "en_US"
                                    << "txtPrice"
                                    << "-1";
    // 1e308 is a finite double, yet it is refused as a price.
    QTest::newRow("price huge") << "en_US"
                                << "txtPrice"
                                << "1e308";
    QTest::newRow("shipping letters") << "en_US"
                                      << "txtShipping"
                                      << "free";
    QTest::newRow("bids letters") << "en_US"
                                  << "txtBids"
                                  << "abc";
    QTest::newRow("bids negative") << "en_US"
                                   << "txtBids"
                                   << "-2";
    QTest::newRow("end time junk") << "en_US"
                                   << "txtEndTime"
                                   << "next Tuesday";
    // 13/45/2004 puts month 13 first, in the en_US month-first order.
    QTest::newRow("start date impossible") << "en_US"
                                           << "txtStartDate"
                                           << "13/45/2004";
    QTest::newRow("last updated junk") << "de_DE"
                                       << "txtLastUpdated"
                                       << "gestern";
}

void tst_frmAuction::refusals()
{
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    // Each row runs twice with a fresh Window: against the existing auction, and against a new one
    // typed as item 300.
    for (const bool existing : {false, true}) {
        Window w;
        const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
        const Fields before = fieldsOf(*auction);
        if (existing) {
            w.view(auction);
        } else {
            w.viewNew();
            w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("300"));
        }
        w.box(box)->setText(text);
        w.save();
        // Exactly one message box, with this title, the text below and an exclamation icon.
        QCOMPARE(w.titles(), QStringList{QStringLiteral("Information Not Complete")});
        QCOMPARE(w.boxes.boxes.first().text,
                 QStringLiteral("Please make sure the required fields are properly completed."));
        QCOMPARE(w.boxes.boxes.first().icon, MessageBoxSink::Exclamation);
        // The count stays at 1, the filled auction, so the new-auction pass adds nothing either.
        QCOMPARE(w.app.Auctions().Count(), 1);
        // before was taken ahead of View, so the refused Save changed no field.
        QCOMPARE(fieldsOf(*auction), before);
        // No events: nothing was changed or saved.
        QVERIFY(w.events.isEmpty());
        // The editor stays open so the box can be corrected.
        QVERIFY(!w.closed());
    }
}

void tst_frmAuction::addErrors_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("error");
    QTest::newRow("already listed") << "100"
                                    << "Cannot add auction.  Item 100 already exists in Category Default.";
    // abc1 clashes with the listed ABC1, so item numbers are compared without regard to case.
    QTest::newRow("already listed, other case")
        << "abc1"
        << "Cannot add auction.  Item abc1 already exists in Category Default.";
    QTest::newRow("slash")
        << "12/3"
        << "Cannot add auction.  The item number \"12/3\" may hold only letters and digits.";
    QTest::newRow("quote")
        << "12'3"
        << "Cannot add auction.  The item number \"12'3\" may hold only letters and digits.";
    // An item of blanks only counts as empty; firstAuctionInformationOnce shows a padded " 300 "
    // is trimmed.
    QTest::newRow("blanks only") << "   "
                                 << "Cannot add auction.  The item number is empty.";
}

void tst_frmAuction::addErrors()
{
    QFETCH(QString, item);
    QFETCH(QString, error);
    Window w;
    // Two auctions are listed beforehand, so a count still at 2 shows nothing was added.
    w.add(QStringLiteral("100"));
    w.add(QStringLiteral("ABC1"));
    w.viewNew();
    w.box(QStringLiteral("txtItem"))->setText(item);
    w.save();
    QCOMPARE(w.titles(), QStringList{QStringLiteral("Add Error")});
    QCOMPARE(w.boxes.boxes.first().text, error);
    QCOMPARE(w.app.Auctions().Count(), 2);
    QVERIFY(w.events.isEmpty());
    QVERIFY(!w.closed());
    // The item box stays enabled so the number can be corrected.
    QVERIFY(w.box(QStringLiteral("txtItem"))->isEnabled());
}

void tst_frmAuction::firstAuctionInformationOnce()
{
    Window w;
    // A fresh fixture starts with the setting false.
    QVERIFY(!w.app.Settings().ViewedAuctionAdded);
    w.viewNew();
    // Padded with blanks; the auction is then found as 300, so the number is trimmed.
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral(" 300 "));
    w.save();
    QVERIFY(w.boxes.boxes.isEmpty());
    // The first add also brings info:1 and sync between two change notices, and it sets the
    // setting.
    QCOMPARE(w.events, QStringList({"changed:300", "info:1", "sync", "changed:300", "save"}));
    QVERIFY(w.app.Settings().ViewedAuctionAdded);
    QCOMPARE(w.app.Auctions().Item(QStringLiteral("300"))->Category, QStringLiteral("Default"));
    QVERIFY(w.closed());

    w.events.clear();
    // The first editor closed and is gone, so the QPointer takes a new one on the same fixture.
    w.window = new frmAuction(w.services());
    w.viewNew();
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("301"));
    w.save();
    // The second add has no info or sync entries, and the host saw info:1 only once across both
    // adds.
    QCOMPARE(w.events, QStringList({"changed:301", "changed:301", "save"}));
    QCOMPARE(w.host.calls.count(QStringLiteral("info:1")), 1);
}

void tst_frmAuction::categoryThatNoLongerExists()
{
    Window w;
    w.app.Categorys().Add(QStringLiteral("Books"), false, 1);
    const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
    // A category missing from the list leaves the combo with no selection, index -1.
    auction->Category = QStringLiteral("Gone");
    w.view(auction);
    QCOMPARE(w.category()->currentIndex(), -1);
    // With no category chosen, Save refuses and the auction keeps Gone.
    w.save();
    QCOMPARE(w.titles(), QStringList{QStringLiteral("Information Not Complete")});
    QCOMPARE(auction->Category, QStringLiteral("Gone"));

    // Chosen, then removed before Save: the auction does not go to a category that no view shows.
    w.boxes.boxes.clear();
    w.category()->setCurrentIndex(w.category()->findText(QStringLiteral("Books")));
    // Books is removed after it was chosen; Save then raises Add Error and the auction keeps Gone.
    w.app.Categorys().Remove(QStringLiteral("Books"));
    w.save();
    QCOMPARE(w.titles(), QStringList{QStringLiteral("Add Error")});
    QCOMPARE(auction->Category, QStringLiteral("Gone"));

    w.boxes.boxes.clear();
    // Default exists, so this Save succeeds and moves the auction into it.
    w.category()->setCurrentIndex(w.category()->findText(QStringLiteral("Default")));
    w.save();
    QVERIFY(w.boxes.boxes.isEmpty());
    QCOMPARE(auction->Category, QStringLiteral("Default"));
}

// A window filled before its auction changed writes none of its old values back: Save stores nothing,
// fills the boxes afresh and says why; the next Save stores what the boxes then hold.
void tst_frmAuction::staleWindowStoresNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stale");
    QTest::newRow("updated by a download") << "download" << true;
    QTest::newRow("moved to another category") << "move" << true;
    QTest::newRow("a new price") << "price" << true;
    QTest::newRow("deleted") << "delete" << true;
    // A change to the snipe fields alone does not count as stale: the Save goes through and keeps
    // the new bid.
    QTest::newRow("only its bid changed") << "bid" << false;
}

void tst_frmAuction::staleWindowStoresNothing()
{
    QFETCH(QString, change);
    QFETCH(bool, stale);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // The site serves the lamp page for item 100; only the download row asks for it.
    FakeSite site;
    QVERIFY(site.listen({SiteEndpoints::ItemPage}));
    site.exportEnvironment();
    site.setItemPage(QStringLiteral("100"),
                     FakeSite::Response::page(FakeSite::fixture(QStringLiteral("item-lamp.html"))));
    Window w;
    w.app.Categorys().Add(QStringLiteral("Books"), false, 1);
    const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
    w.view(auction);
    // Typed text that a stale Save must not store; in the bid row it is stored.
    w.box(QStringLiteral("txtComments"))->setText(QStringLiteral("typed meanwhile"));

    // The end time the lamp page gives, the same one downloadFillsTheBoxes checks.
    const QDateTime downloadedEnd = DateTimes::naive(2006, 3, 15, 10, 0);
    if (change == QLatin1String("download")) {
        // Downloaded through the application's updaters, not the editor; QTRY waits until they are
        // idle again.
        w.app.Updaters().DownloadItem(auction);
        QTRY_COMPARE(w.app.Updaters().State(), sfNotBusy);
        QCOMPARE(auction->EndTime, downloadedEnd);
    } else if (change == QLatin1String("move")) {
        auction->Category = QStringLiteral("Books");
        auction->Changed();
    } else if (change == QLatin1String("price")) {
        auction->Price = 99;
        auction->Changed();
    } else if (change == QLatin1String("delete")) {
        w.app.Auctions().Remove(QStringLiteral("100"));
    } else {
        auction->SnipeBid = 20;
        auction->SnipeState = OR2BidSet;
        auction->Changed();
    }
    // The auction as it stands after the change; a stale Save must leave it exactly so.
    const Fields after = fieldsOf(*auction);
    // Cleared so the checks below see only this Save's events.
    w.events.clear();
    w.save();

    if (!stale) {
        QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
        QCOMPARE(auction->Comments, QStringLiteral("typed meanwhile"));
        QCOMPARE(auction->SnipeBid, 20.0);
        QVERIFY(w.closed());
        return;
    }
    QCOMPARE(w.titles(), QStringList{QStringLiteral("Auction Details Changed")});
    QCOMPARE(w.boxes.boxes.first().icon, MessageBoxSink::Information);
    QCOMPARE(fieldsOf(*auction), after);
    QVERIFY(!w.events.contains(QStringLiteral("save")));
    QVERIFY(!w.closed());
    // A deleted auction gets its own text, and the refused Save does not put it back in the list.
    if (change == QLatin1String("delete")) {
        QCOMPARE(w.boxes.boxes.first().text,
                 QStringLiteral("This auction is no longer in the list.  Nothing was saved."));
        QVERIFY(!w.app.Auctions().Exists(QStringLiteral("100")));
        return;
    }
    QCOMPARE(w.boxes.boxes.first().text,
             QStringLiteral("This auction was updated while this window was open.  The window now shows it "
                            "as it stands; nothing was saved."));
    // The boxes show the auction as it stands now.
    QCOMPARE(w.text("txtEndTime"), TextForms::generalDate(auction->EndTime));
    // The price box holds the amount in the form typedAmount gives.
    QCOMPARE(w.text("txtPrice"), TextForms::typedAmount(auction->Price));
    QCOMPARE(w.text("txtComments"), auction->Comments);
    QCOMPARE(w.category()->currentText(), auction->Category);
    if (change == QLatin1String("download")) {
        // What the download read is in the file, and the refused Save did not take it back.
        XMLManager saved;
        // stateFile() names the fixture's state file; the first child of Auctions is item 100, the
        // only auction.
        saved.LoadFile(w.data.stateFile());
        const XmlElement stored =
            saved.Node().firstChildElement(QStringLiteral("Auctions")).firstChildElement();
        QCOMPARE(stored.firstChildElement(QStringLiteral("EndTime")).text(), TextForms::date(downloadedEnd));
        QCOMPARE(stored.firstChildElement(QStringLiteral("Description")).text(),
                 QStringLiteral("Brass Lamp"));
    }

    // Saved again, the window stores what it now shows, which is the auction as it stands.
    w.boxes.boxes.clear();
    w.save();
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    Fields expected = after;
    // qMax keeps any quantity above 1 and lifts 0 to 1, as the editor shows it.
    expected.quantity = qMax(expected.quantity, 1); // shown as 1, stored as shown
    QCOMPARE(fieldsOf(*auction), expected);
    // The last event is the save, whatever notices the change logged first.
    QCOMPARE(w.events.last(), QStringLiteral("save"));
    QVERIFY(w.closed());
}

void tst_frmAuction::downloadFillsTheBoxes()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    FakeSite site;
    QVERIFY(site.listen({SiteEndpoints::ItemPage}));
    site.exportEnvironment();
    site.setItemPage(QStringLiteral("123"),
                     FakeSite::Response::page(FakeSite::fixture(QStringLiteral("item-lamp.html"))));
    Window w;
    w.app.Categorys().Add(QStringLiteral("Books"), false, 1);
    // ViewNewItem opens the editor for a new item 123 with Books chosen and starts the download at
    // once, as the status shows before any wait.
    w.window->ViewNewItem(w.app.Auctions(), w.app.Categorys(), QStringLiteral("123"),
                          QStringLiteral("Books"));
    QCOMPARE(w.status(), QStringLiteral("Downloading auction 123 details..."));
    // The download button stays disabled while a download runs.
    QVERIFY(!w.download()->isEnabled());
    // QTRY_COMPARE runs the event loop until the status matches or it times out.
    QTRY_COMPARE(w.status(), QStringLiteral("Auction 123 details downloaded."));
    QVERIFY(w.download()->isEnabled());

    // LastUpdated is stamped with the application clock, not the machine's local time.
    const QDateTime siteNow = w.app.Clock().Time();
    QVERIFY(siteNow != DateTimes::asNaive(w.now.localNow())); // so that the stamp below tells them apart
    QCOMPARE(w.text("txtDescription"), QStringLiteral("Brass Lamp"));
    // The downloaded price shows as 1234.5, not the two-decimal 1234.50 that View gives the same
    // amount.
    QCOMPARE(w.text("txtPrice"), QStringLiteral("1234.5"));
    QCOMPARE(w.text("txtBids"), QStringLiteral("7"));
    QCOMPARE(w.text("txtQuantity"), QStringLiteral("1"));
    QCOMPARE(w.text("txtHighbidder"), QStringLiteral("TOPBIDDER"));
    QCOMPARE(w.text("txtSeller"), QStringLiteral("LAMPSELLER"));
    QCOMPARE(w.text("txtEndTime"), TextForms::generalDate(DateTimes::naive(2006, 3, 15, 10, 0)));
    QCOMPARE(w.text("txtStartDate"), TextForms::generalDate(DateTimes::naive(2006, 3, 8, 10, 0)));
    QCOMPARE(w.text("txtLastUpdated"), TextForms::generalDate(siteNow));
    QCOMPARE(w.category()->currentText(), QStringLiteral("Books"));
    // Nothing is stored until Save.
    QCOMPARE(w.app.Auctions().Count(), 0);

    // Save adds the downloaded auction to Books.
    w.save();
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    const AuctionPtr added = w.app.Auctions().Item(QStringLiteral("123"));
    QCOMPARE(added->Category, QStringLiteral("Books"));
    QCOMPARE(added->Description, QStringLiteral("Brass Lamp"));
    QCOMPARE(added->Price, 1234.5);
    QCOMPARE(added->EndTime, DateTimes::naive(2006, 3, 15, 10, 0));
    QCOMPARE(added->LastUpdated, siteNow);
}

void tst_frmAuction::downloadFailure()
{
    FakeSite site;
    // No item page is set on this site, and the test expects the download to fail.
    QVERIFY(site.listen({SiteEndpoints::ItemPage}));
    site.exportEnvironment();
    Window w;
    const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
    w.view(auction);
    w.download()->click();
    QTRY_COMPARE(w.status(), QStringLiteral("Error downloading auction details."));
    // After a failure the button is enabled again and the boxes keep their text.
    QVERIFY(w.download()->isEnabled());
    QCOMPARE(w.text("txtDescription"), QStringLiteral("Brass Lamp"));

    // An item number that is no item number never reaches an address.
    w.viewNew();
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("1/../2"));
    // Drops the first attempt's request, so the check below sees only this one.
    site.clearRequests();
    w.download()->click();
    QTRY_COMPARE(w.status(), QStringLiteral("Error downloading auction details."));
    QVERIFY(site.requests().isEmpty());
}

void tst_frmAuction::onlyTheLatestDownloadFills()
{
    FakeSite site;
    QVERIFY(site.listen({SiteEndpoints::ItemPage}));
    site.exportEnvironment();
    const QByteArray lamp = FakeSite::fixture(QStringLiteral("item-lamp.html"));
    // Item 123 answers 300 ms late, item 456 at once.
    site.setItemPage(QStringLiteral("123"), FakeSite::Response::page(lamp).delayed(300));
    site.setItemPage(QStringLiteral("456"),
                     FakeSite::Response::page(FakeSite::fixture(QStringLiteral("item-dutch.html"))));
    Window w;
    w.window->ViewNewItem(w.app.Auctions(), w.app.Categorys(), QStringLiteral("123"), QString());
    // Waits until the site holds the request for 123.
    QTRY_COMPARE(site.pendingCount(), 1);
    // The button waits for the download under way; another item handed to the window replaces it.
    QVERIFY(!w.download()->isEnabled());
    // Handed another item while 123 is under way, the editor downloads 456 instead.
    w.window->ViewNewItem(w.app.Auctions(), w.app.Categorys(), QStringLiteral("456"), QString());
    QTRY_COMPARE(w.status(), QStringLiteral("Auction 456 details downloaded."));
    QCOMPARE(w.text("txtDescription"), QStringLiteral("Garden Gnomes, set of 3"));
    // The first page is due later and changes nothing.
    QTest::qWait(500);
    QCOMPARE(site.pendingCount(), 0);
    QCOMPARE(w.text("txtItem"), QStringLiteral("456"));
    QCOMPARE(w.text("txtDescription"), QStringLiteral("Garden Gnomes, set of 3"));
    QCOMPARE(w.status(), QStringLiteral("Auction 456 details downloaded."));

    // Opening on another auction drops a download under way: its page never fills that auction's boxes.
    site.setItemPage(QStringLiteral("789"), FakeSite::Response::page(lamp).delayed(300));
    // Item 789 is again answered 300 ms late, so it is still pending when View comes.
    w.window->ViewNewItem(w.app.Auctions(), w.app.Categorys(), QStringLiteral("789"), QString());
    QTRY_COMPARE(site.pendingCount(), 1);
    // filled adds item 100 to the list; the editor is then viewed on it while 789 is pending.
    const AuctionPtr other = filled(w, QStringLiteral("100"), false);
    other->Description = QStringLiteral("Umbrella");
    w.view(other);
    // View drops the pending download, so the button is enabled at once.
    QVERIFY(w.download()->isEnabled());
    QTest::qWait(500);
    QCOMPARE(site.pendingCount(), 0);
    QCOMPARE(w.text("txtItem"), QStringLiteral("100"));
    QCOMPARE(w.text("txtDescription"), QStringLiteral("Umbrella"));
}

void tst_frmAuction::closingDuringADownload()
{
    FakeSite site;
    QVERIFY(site.listen({SiteEndpoints::ItemPage}));
    site.exportEnvironment();
    site.setItemPage(
        QStringLiteral("123"),
        FakeSite::Response::page(FakeSite::fixture(QStringLiteral("item-lamp.html"))).delayed(300));
    Window w;
    w.window->ViewNewItem(w.app.Auctions(), w.app.Categorys(), QStringLiteral("123"), QString());
    QTRY_COMPARE(site.pendingCount(), 1);
    // Closing unloads the editor; closed() flushes its deferred delete.
    w.window->close();
    QVERIFY(w.closed());
    // Waiting past the 300 ms delay lets the late page arrive after the editor is gone; no auction
    // is added.
    QTest::qWait(500);
    QCOMPARE(site.pendingCount(), 0);
    QCOMPARE(w.app.Auctions().Count(), 0);
}

void tst_frmAuction::bidSummary_data()
{
    // This column needs the metatype declared above.
    QTest::addColumn<AucSnipeStates>("state");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("colour");
    const QColor cyan(192, 255, 255);
    // States under way keep what the window showed, here the watching auction's.
    QTest::newRow("watching") << OR2Watching << "Create Bid Details"
                              << "Not Bidding on Auction" << cyan;
    // Only the set state reads Edit; the three finished states read View, and the states under way
    // keep the watching texts.
    QTest::newRow("set") << OR2BidSet << "Edit Bid Details"
                         << "Bid Prepared and Ready" << QColor(255, 255, 0);
    QTest::newRow("preparing") << OR2BidPreparing << "Create Bid Details"
                               << "Not Bidding on Auction" << cyan;
    QTest::newRow("prepared") << OR2BidPrepared << "Create Bid Details"
                              << "Not Bidding on Auction" << cyan;
    QTest::newRow("sending") << OR2BidSending << "Create Bid Details"
                             << "Not Bidding on Auction" << cyan;
    QTest::newRow("failed") << OR2BidFailed << "View Bid Details"
                            << "Bid Failed - See Details" << QColor(255, 0, 0);
    QTest::newRow("success") << OR2BidSuccess << "View Bid Details"
                             << "Bid Successfully Sent" << QColor(0, 255, 0);
    QTest::newRow("cancelled") << OR2BidCancelled << "View Bid Details"
                               << "Bid Cancelled - See..." << QColor(224, 224, 224);
}

void tst_frmAuction::bidSummary()
{
    QFETCH(AucSnipeStates, state);
    QFETCH(QString, button);
    QFETCH(QString, status);
    QFETCH(QColor, colour);
    Window w;
    const AuctionPtr auction = filled(w, QStringLiteral("100"), false);
    w.view(auction);
    // Before any snipe data, the bid label shows N/A.
    QCOMPARE(w.label("lblBid"), QStringLiteral("N/A"));
    auction->SnipeState = state;
    auction->SnipeBid = 25.5;
    auction->SnipeSeconds = 8;
    // Activated again, as on return from the bid dialog.
    w.view(auction);
    QCOMPARE(w.button("cmdEditBid")->text(), button);
    QCOMPARE(w.label("lblStatus"), status);
    // The status colour is read from the Window role of the label's palette.
    QCOMPARE(control<QLabel>(w.window, QStringLiteral("lblStatus"))->palette().color(QPalette::Window),
             colour);
    // 25.5 shows as is, not padded to two decimals like the price box.
    QCOMPARE(w.label("lblBid"), QStringLiteral("25.5"));
    QCOMPARE(w.label("lblSnipeTime"), QStringLiteral("8"));
    // Zero seconds shows N/A, not 0.
    auction->SnipeSeconds = 0;
    w.view(auction);
    QCOMPARE(w.label("lblSnipeTime"), QStringLiteral("N/A"));
}

void tst_frmAuction::editBidForANewAuction()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    Window w;
    w.viewNew();
    // A trailing blank, trimmed when the auction is added as 300.
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("300 "));
    w.box(QStringLiteral("txtEndTime"))->setText(QStringLiteral("3/2/2026 9:30:00 AM"));
    w.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("not yet stored"));
    // For a new auction the bid button first adds it, with the typed end time but not the
    // description, then asks the host for the bid dialog.
    w.button("cmdEditBid")->click();
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    const AuctionPtr added = w.app.Auctions().Item(QStringLiteral("300"));
    QCOMPARE(added->EndTime, DateTimes::naive(2026, 3, 2, 9, 30));
    QCOMPARE(added->Description, QString());
    QCOMPARE(w.host.calls.last(), QStringLiteral("bid:300"));
    QVERIFY(!w.events.contains(QStringLiteral("save")));
    // The editor now holds the added auction, as if it had been viewed.
    QCOMPARE(w.window->heldAuction(), added);
    // The boxes now belong to that auction: its item number cannot be typed over.
    QVERIFY(!w.box(QStringLiteral("txtItem"))->isEnabled());
    QCOMPARE(w.text("txtItem"), QStringLiteral("300"));

    // Pressed again, it opens the bid dialog on the same auction; Save stores into it, adding nothing.
    w.button("cmdEditBid")->click();
    QCOMPARE(w.host.calls.last(), QStringLiteral("bid:300"));
    // Save stores the boxes into the held auction, so the description arrives only now.
    w.save();
    QVERIFY(w.boxes.boxes.isEmpty());
    QCOMPARE(w.app.Auctions().Count(), 1);
    QCOMPARE(added->Description, QStringLiteral("not yet stored"));
    QCOMPARE(w.events.last(), QStringLiteral("save"));
}

void tst_frmAuction::editBidWithoutAUserName()
{
    Window w;
    // With the user name cleared, the bid button refuses after the auction is already added.
    w.app.Settings().Username.clear();
    w.viewNew();
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("300"));
    w.button("cmdEditBid")->click();
    QCOMPARE(w.titles(), QStringList{QStringLiteral("Edit Bid Error")});
    QCOMPARE(
        w.boxes.boxes.first().text,
        QStringLiteral("You must first have an eBay username and password set before you can create a bid "
                       "for an auction.  Please open the configurations and enter this information."));
    // The auction stays added, and held.
    QVERIFY(w.app.Auctions().Exists(QStringLiteral("300")));
    QCOMPARE(w.window->heldAuction(), w.app.Auctions().Item(QStringLiteral("300")));
    // No bid dialog was asked for.
    QVERIFY(!w.host.calls.contains(QStringLiteral("bid:300")));
}

void tst_frmAuction::editBidIncomplete()
{
    Window w;
    w.viewNew();
    w.box(QStringLiteral("txtItem"))->setText(QStringLiteral("300"));
    // Refused before anything is added, so the count stays 0, unlike the missing user name case.
    w.box(QStringLiteral("txtQuantity"))->setText(QStringLiteral("abc"));
    w.button("cmdEditBid")->click();
    QCOMPARE(w.titles(), QStringList{QStringLiteral("Information Not Complete")});
    QCOMPARE(
        w.boxes.boxes.first().text,
        QStringLiteral("Please make sure the required fields are properly completed before you edit the bid "
                       "properties."));
    QCOMPARE(w.app.Auctions().Count(), 0);
}

void tst_frmAuction::dateButtonsRoundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("index");
    // Three locales by three buttons gives nine rows; the index picks imgChooseDate_0 to 2,
    // checked below against StartTime, EndTime and LastUpdated in that order.
    for (const char* locale : {"en_US", "en_GB", "de_DE"}) {
        for (int index = 0; index < 3; ++index)
            QTest::addRow("%s %d", locale, index) << locale << index;
    }
}

void tst_frmAuction::dateButtonsRoundTrip()
{
    QFETCH(QString, locale);
    QFETCH(int, index);
    QLocale::setDefault(QLocale(locale));
    Window w;
    // Dates unknown, so the two dates not chosen must save as zero.
    const AuctionPtr auction = filled(w, QStringLiteral("100"), true);
    w.view(auction);
    control<QToolButton>(w.window, QStringLiteral("imgChooseDate_%1").arg(index))->click();
    // The date button opens the shared chooser.
    frmDate* chooser = frmDate::shared();
    QVERIFY(chooser);
    // A 2004 date, where the regional short date has a two-digit year, at midnight and past it.
    chooser->Cal->setValue(QDate(2004, 12, 31));
    // Index 1, the end time, gets midnight and the others 23:59:07, so a date shown without a time
    // and one with a time both make the round trip.
    chooser->cboHour->setCurrentIndex(index == 1 ? 0 : 23);
    chooser->cboMin->setCurrentIndex(index == 1 ? 0 : 59);
    chooser->cboSecs->setCurrentIndex(index == 1 ? 0 : 7);
    // The chooser writes its choice into the editor's box, and the editor's Save then reads it.
    chooser->save();
    const QDateTime chosen =
        index == 1 ? DateTimes::naive(2004, 12, 31) : DateTimes::naive(2004, 12, 31, 23, 59, 7);
    w.save();
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.titles().join(QLatin1Char(','))));
    const QList<QDateTime> dates{auction->StartTime, auction->EndTime, auction->LastUpdated};
    // Only the chosen date changes; the other two stay zero.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dates.at(i), i == index ? chosen : DateTimes::zero());
}

void tst_frmAuction::hostOpensOneSharedWindowEach()
{
    Window w;
    const AuctionPtr first = w.add(QStringLiteral("100"));
    const AuctionPtr second = w.add(QStringLiteral("200"));
    // The fixture's application is handed to mMain before the host is made and set back to null
    // after the host's scope ends.
    mMain::setApp(&w.app);
    {
        // The block destroys the host before setApp(nullptr).
        WidgetDialogHost host;
        // Counts visible top-level widgets whose class is exactly type; comparing meta-objects
        // leaves subclasses out.
        const auto open = [](const QMetaObject& type) {
            int count = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                count += widget->isVisible() && widget->metaObject() == &type ? 1 : 0;
            return count;
        };
        host.viewAuction(w.app.Auctions(), w.app.Categorys(), first);
        // Two openings, one editor: the second refills the first.
        host.viewAuction(w.app.Auctions(), w.app.Categorys(), second);
        QCOMPARE(open(frmAuction::staticMetaObject), 1);
        host.viewAuctionBid(first, false);
        // Two auctions in the bid dialog still give one window.
        host.viewAuctionBid(second, true);
        QCOMPARE(open(frmAuctionBid::staticMetaObject), 1);
        host.viewCategory(w.app.Categorys(), w.app.Auctions(), CategoryPtr());
        // A new category and an existing one share a single window too.
        host.viewCategory(w.app.Categorys(), w.app.Auctions(), w.app.Categorys().Items().first());
        QCOMPARE(open(frmCategory::staticMetaObject), 1);
        host.viewCategoryDelete(w.app.Auctions(), w.app.Categorys(), w.app.Categorys().Items().first());
        QCOMPARE(open(frmCategoryDelete::staticMetaObject), 1);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->metaObject() == &frmAuction::staticMetaObject) {
                // Each opening fills the one window afresh.
                QCOMPARE(widget->findChild<QLineEdit*>(QStringLiteral("txtItem"))->text(),
                         QStringLiteral("200"));
                // Closing unloads it; the next opening makes a new one.
                widget->close();
            }
        }
        // Closing posts a deferred delete; flushing it here lets the count read 0.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(open(frmAuction::staticMetaObject), 0);
        // An empty AuctionPtr asks for a new auction, and a new editor opens.
        host.viewAuction(w.app.Auctions(), w.app.Categorys(), AuctionPtr());
        QCOMPARE(open(frmAuction::staticMetaObject), 1);
    }
    mMain::setApp(nullptr);
}

// With widgets in use, QTEST_MAIN makes a QApplication and runs each private slot in declaration
// order; the moc include is needed because the class with Q_OBJECT is in this file.
QTEST_MAIN(tst_frmAuction)
#include "tst_frmAuction.moc"
