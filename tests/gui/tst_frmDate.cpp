/*
 * Drives the shared date-and-time chooser against a fake clock fixed at noon UTC on 1 March 2026,
 * so every fallback to today lands on that day. Each chooser test builds an Owner window with a
 * line edit, asks frmDate::GetDateAndTime or GetDate for the chooser on it, checks the calendar
 * and the hour, minute and second lists, then calls save and reads the text written back into the
 * box. ctlCalendar is also driven on its own for month stepping and its 42-cell grid. cleanup
 * closes the shared chooser, flushes deferred deletes and restores the C locale, so no test
 * inherits another's window or locale.
 */
#include "DateTimes.h"
#include "FakeTimeSource.h"
#include "Settings.h"
#include "TextForms.h"
#include "ctlCalendar.h"
#include "frmDate.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a date box, as the auction editor has them.
struct Owner
{
    QWidget window;
    // Parented to the window, so deleting the window deletes the box too.
    QLineEdit* box = new QLineEdit(&window);
    // Shown at once, because the chooser follows its owner's window and closes when that window
    // closes.
    Owner() { window.show(); }
};

// Collects the indexes of the grid's 42 cells (six rows of seven) that are not hidden; for a month
// starting in the first column with 29 days this gives 0 to 28.
QList<int> visibleDays(const ctlCalendar& calendar)
{
    QList<int> shown;
    for (int i = 0; i < 42; ++i) {
        if (!calendar.dayLabel(i)->isHidden())
            shown << i;
    }
    return shown;
}

} // namespace

// The date and time chooser: the lists, the text it writes back and reads again, the month view, and
// the boxes and windows it belongs to.
class tst_frmDate : public QObject
{
    Q_OBJECT

private:
    // The fallbacks to today expected below assume this instant: 1 March 2026, which is a Sunday.
    FakeTimeSource m_now{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    // Default settings, handed to every chooser this class opens.
    Settings m_settings;

private Q_SLOTS:
    // Runs after every test function, so the next one starts without a shared chooser.
    void cleanup()
    {
        if (frmDate* chooser = frmDate::shared())
            chooser->close();
        // Windows that deleted themselves with deleteLater are only freed once their
        // deferred-delete events run; this forces that now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // roundTrip and monthGrid change the default locale, which would otherwise leak into later
        // tests.
        QLocale::setDefault(QLocale::c());
    }

    void hours_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("text");
        // The list shows 12-hour captions, so hour 0 is "12 AM" and hour 12 is "12 PM".
        QTest::newRow("midnight") << 0 << "12 AM";
        QTest::newRow("1") << 1 << "1 AM";
        QTest::newRow("11") << 11 << "11 AM";
        QTest::newRow("noon") << 12 << "12 PM";
        QTest::newRow("13") << 13 << "1 PM";
        QTest::newRow("23") << 23 << "11 PM";
    }
    void hours()
    {
        QFETCH(int, hour);
        QFETCH(QString, text);
        Owner owner;
        // Minute 7 and second 9 are single digits, to check that the lists pad them to "07" and
        // "09".
        owner.box->setText(TextForms::generalDate(DateTimes::naive(2026, 5, 4, hour, 7, 9)));
        frmDate* chooser = frmDate::GetDateAndTime(owner.box, &owner.window, m_settings);
        QCOMPARE(chooser->cboHour->count(), 24);
        QCOMPARE(chooser->cboHour->currentText(), text);
        // The caption is 12-hour but the item's data keeps the 24-hour value, so "1 PM" carries
        // 13.
        QCOMPARE(chooser->cboHour->currentData().toInt(), hour);
        QCOMPARE(chooser->cboMin->currentText(), QStringLiteral("07"));
        QCOMPARE(chooser->cboSecs->currentText(), QStringLiteral("09"));
        QCOMPARE(chooser->cboMin->count(), 60);
        QCOMPARE(chooser->cboSecs->itemText(59), QStringLiteral("59"));
    }

    // What the chooser writes, the editor's reader reads back as the same instant, four-digit year and all.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("en_GB") << "en_GB";
        QTest::newRow("de_DE") << "de_DE";
    }
    void roundTrip()
    {
        QFETCH(QString, locale);
        // Set before any text is formatted, so generalDate, shortDate and the chooser all use the
        // same locale.
        QLocale::setDefault(QLocale(locale));
        const QDateTime instant = DateTimes::naive(2004, 12, 24, 15, 30, 5);
        Owner owner;
        owner.box->setText(TextForms::generalDate(instant));
        frmDate* chooser = frmDate::GetDateAndTime(owner.box, &owner.window, m_settings);
        QVERIFY(chooser && chooser->isVisible());
        // The calendar opens on the month of the box's date, shown as the first of that month.
        QCOMPARE(chooser->Cal->shownMonth(), QDate(2004, 12, 1));
        QCOMPARE(chooser->Cal->Value(), QDate(2004, 12, 24));
        QCOMPARE(chooser->cboHour->currentText(), QStringLiteral("3 PM"));
        QCOMPARE(chooser->cboMin->currentText(), QStringLiteral("30"));
        QCOMPARE(chooser->cboSecs->currentText(), QStringLiteral("05"));
        chooser->save();
        // The saved text is the locale's short date, a blank and the time in 24-hour form, so 3 PM
        // becomes 15:30:05.
        QCOMPARE(owner.box->text(), TextForms::shortDate(QDate(2004, 12, 24)) + QStringLiteral(" 15:30:05"));
        // The year must appear with all four digits in every locale, not shortened.
        QVERIFY(owner.box->text().contains(QStringLiteral("2004")));
        // value() throws if readDate gives no date, so this also checks that the text parses at
        // all.
        QCOMPARE(TextForms::readDate(owner.box->text()).value(), instant);
        // Saving also hides the chooser.
        QVERIFY(!chooser->isVisible());
    }

    void textThatIsNoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("N/A") << "N/A";
        QTest::newRow("words") << "next Tuesday";
        // The zero date counts as no date, just like text that does not parse.
        QTest::newRow("the zero date") << "1899-12-30 00:00:00";
    }
    void textThatIsNoDate()
    {
        QFETCH(QString, text);
        Owner owner;
        owner.box->setText(text);
        frmDate* chooser = frmDate::GetDateAndTime(owner.box, &owner.window, m_settings);
        // With no date to show, the calendar falls back to today from the fake clock.
        QCOMPARE(chooser->Cal->Value(), QDate(2026, 3, 1));
        // The time falls back to midnight.
        QCOMPARE(chooser->cboHour->currentText(), QStringLiteral("12 AM"));
        chooser->save();
        // The hour is written without a leading zero, so midnight becomes "0:00:00".
        QCOMPARE(owner.box->text(), TextForms::shortDate(QDate(2026, 3, 1)) + QStringLiteral(" 0:00:00"));
    }

    // A date at or before the zero date opens on today; the lists take its time all the same.
    void datesUpToTheZeroDate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::newRow("the day before") << DateTimes::naive(1899, 12, 29, 15, 30, 5) << "3 PM"
                                        << "30";
        QTest::newRow("a century before") << DateTimes::naive(1800, 1, 1, 9, 7, 0) << "9 AM"
                                          << "07";
    }
    void datesUpToTheZeroDate()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        Owner owner;
        owner.box->setText(TextForms::date(date));
        // The text itself reads back as the date, so falling back to today below is the chooser's
        // choice and not a parse failure.
        QCOMPARE(TextForms::readDate(owner.box->text()), std::optional<QDateTime>(date));
        frmDate* chooser = frmDate::GetDateAndTime(owner.box, &owner.window, m_settings);
        QCOMPARE(chooser->Cal->Value(), QDate(2026, 3, 1));
        // The shown month follows the fallback, not the box's old month.
        QCOMPARE(chooser->Cal->shownMonth(), QDate(2026, 3, 1));
        // Although the date is replaced, the lists still take the hour and minute from the box.
        QCOMPARE(chooser->cboHour->currentText(), hour);
        QCOMPARE(chooser->cboMin->currentText(), minute);
    }

    void dateWithoutTime()
    {
        Owner owner;
        owner.box->setText(TextForms::generalDate(DateTimes::naive(2024, 2, 29, 8, 0, 0)));
        // GetDate opens the same chooser for a date with no time.
        frmDate* chooser = frmDate::GetDate(owner.box, &owner.window, m_settings);
        // The time lists are disabled rather than hidden.
        QVERIFY(!chooser->cboHour->isEnabled());
        QVERIFY(!chooser->cboSecs->isEnabled());
        chooser->save();
        // Only the short date is written back; the 08:00:00 from the box is dropped.
        QCOMPARE(owner.box->text(), TextForms::shortDate(QDate(2024, 2, 29)));
    }

    // From the first of the shown month: never a month skipped or shown twice.
    void monthNavigation_data()
    {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("31 January, next") << QDate(2026, 1, 31) << 1 << QDate(2026, 2, 1);
        QTest::newRow("31 March, next") << QDate(2026, 3, 31) << 1 << QDate(2026, 4, 1);
        QTest::newRow("31 March, previous") << QDate(2026, 3, 31) << -1 << QDate(2026, 2, 1);
        QTest::newRow("31 December, next") << QDate(2025, 12, 31) << 1 << QDate(2026, 1, 1);
        QTest::newRow("1 January, previous") << QDate(2026, 1, 1) << -1 << QDate(2025, 12, 1);
        QTest::newRow("31 January, twelve on") << QDate(2026, 1, 31) << 12 << QDate(2027, 1, 1);
    }
    void monthNavigation()
    {
        QFETCH(QDate, selected);
        QFETCH(int, steps);
        QFETCH(QDate, shown);
        ctlCalendar calendar;
        calendar.setValue(selected);
        // Steps go one month at a time, in the direction of the sign of steps.
        for (int i = 0; i < qAbs(steps); ++i)
            steps > 0 ? calendar.nextMonth() : calendar.previousMonth();
        // From 31 January one step lands on 1 February, because stepping starts from the first of
        // the shown month, not the selected day.
        QCOMPARE(calendar.shownMonth(), shown);
        // Stepping changes only the shown month; the selection stays.
        QCOMPARE(calendar.Value(), selected);
        // The caption above the grid follows the shown month.
        QCOMPARE(calendar.monthYearText(), TextForms::monthAndYear(shown));
    }

    void monthGrid()
    {
        // A fixed locale, so the month caption is the English "February 2004".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ctlCalendar calendar;
        // Shown so the mouse click at the end lands on a visible label.
        calendar.show();
        // February 2004 begins on a Sunday and has 29 days.
        calendar.setValue(QDate(2004, 2, 10));
        QCOMPARE(calendar.monthYearText(), QStringLiteral("February 2004"));
        QList<int> expected;
        for (int i = 0; i < 29; ++i)
            expected << i;
        // Because February 2004 starts on a Sunday, day 1 sits in cell 0 and the 29 days fill
        // cells 0 to 28.
        QCOMPARE(visibleDays(calendar), expected);
        QCOMPARE(calendar.dayLabel(28)->text(), QStringLiteral("29"));
        // The selected day alone is in the highlight colours.
        QVERIFY(calendar.dayLabel(9)->autoFillBackground());
        QCOMPARE(calendar.dayLabel(9)->palette().color(QPalette::Window),
                 calendar.palette().color(QPalette::Highlight));
        QCOMPARE(visibleDays(calendar).size(), 29);
        int highlighted = 0;
        // Counts the cells that fill their background; exactly one may.
        for (int i = 0; i < 42; ++i)
            highlighted += calendar.dayLabel(i)->autoFillBackground() ? 1 : 0;
        QCOMPARE(highlighted, 1);
        // May 2004 begins on a Saturday; the selection is not in it.
        calendar.nextMonth();
        calendar.nextMonth();
        calendar.nextMonth();
        // May 2004 starts on a Saturday, so its first day is in cell 6; the columns therefore run
        // from Sunday to Saturday.
        QCOMPARE(visibleDays(calendar).first(), 6);
        QCOMPARE(visibleDays(calendar).size(), 31);
        for (int i = 0; i < 42; ++i)
            QVERIFY(!calendar.dayLabel(i)->autoFillBackground());
        // Today (1 March 2026, a Sunday) is bold in its own month only.
        calendar.setValue(QDate(2026, 3, 20));
        // 1 March 2026 is a Sunday, so today is in cell 0.
        QVERIFY(calendar.dayLabel(0)->font().bold());
        QVERIFY(!calendar.dayLabel(1)->font().bold());
        calendar.nextMonth();
        for (int i = 0; i < 42; ++i)
            QVERIFY(!calendar.dayLabel(i)->font().bold());
        // A click on a day selects it.
        calendar.previousMonth();
        // March 2026 starts in cell 0, so cell 4 is the 5th.
        QTest::mouseClick(calendar.dayLabel(4), Qt::LeftButton);
        QCOMPARE(calendar.Value(), QDate(2026, 3, 5));
    }

    // Each weekday caption has room for its text, with at least a blank between neighbours, in the desktop's
    // font or a larger one, also when the font changes while the chooser is open; the month's widest day
    // number in bold fits its cell.
    void weekdayCaptionsHaveRoom_data()
    {
        QTest::addColumn<int>("pointSize"); // 0: the desktop's font
        QTest::addColumn<bool>("changedWhileShown");
        QTest::newRow("desktop font") << 0 << false;
        QTest::newRow("12 pt") << 12 << false;
        QTest::newRow("16 pt") << 16 << false;
        QTest::newRow("16 pt, changed while shown") << 16 << true;
    }
    void weekdayCaptionsHaveRoom()
    {
        QFETCH(int, pointSize);
        QFETCH(bool, changedWhileShown);
        // The scope guard puts the desktop font back even when a check below returns early.
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        QFont font = desktop;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        // Set before the chooser is created, unless this row tests a change made while it is open.
        if (!changedWhileShown)
            QApplication::setFont(font);
        Owner owner;
        frmDate::GetDateAndTime(owner.box, &owner.window, m_settings);
        // Read back through shared() to check that the call registered the single chooser.
        frmDate* chooser = frmDate::shared();
        QVERIFY(chooser);
        ctlCalendar& calendar = *chooser->findChild<ctlCalendar*>(QStringLiteral("Cal"));
        // Waits until the window is shown, so the layout has given every label its final geometry.
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        // As a change of the desktop's font reaches an open window (the application's own propagation
        // runs only inside its event loop's exec).
        if (changedWhileShown)
            chooser->setFont(font);
        calendar.setValue(QDate(2026, 1, 28)); // 28 in the bottom row's widest cell

        QRect previous;
        for (int i = 0; i < 7; ++i) {
            const QLabel* caption = calendar.weekdayLabel(i);
            QCOMPARE(caption->font().pointSize(), font.pointSize());
            const QFontMetrics metrics(caption->font());
            // One blank in the caption's own font is the least room allowed.
            const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
            const QSize textSize(metrics.horizontalAdvance(caption->text()), metrics.height());
            // The text's rectangle, centred in the label and moved into calendar coordinates, so
            // neighbouring captions can be compared.
            const QRect text = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, textSize,
                                                   caption->contentsRect().translated(caption->pos()));
            QVERIFY2(caption->contentsRect().width() >= textSize.width() + blank,
                     qPrintable(QStringLiteral("%1: %2 < %3 + %4")
                                    .arg(caption->text())
                                    .arg(caption->contentsRect().width())
                                    .arg(textSize.width())
                                    .arg(blank)));
            // Each caption must also lie wholly inside the calendar.
            QVERIFY(calendar.rect().contains(caption->geometry()));
            // The gap from the previous caption's text to this one's must be wider than a blank.
            if (i > 0)
                QVERIFY2(text.left() - previous.right() > blank,
                         qPrintable(QStringLiteral("%1 starts at %2, %3 ends at %4")
                                        .arg(caption->text())
                                        .arg(text.left())
                                        .arg(calendar.weekdayLabel(i - 1)->text())
                                        .arg(previous.right())));
            previous = text;
        }
        for (int i = 0; i < 42; ++i) {
            const QLabel* day = calendar.dayLabel(i);
            if (day->isHidden())
                continue;
            // Measured in bold, because selected and today's days are drawn bold and must still
            // fit.
            QFont bold = day->font();
            bold.setBold(true);
            QVERIFY(day->contentsRect().width() >= QFontMetrics(bold).horizontalAdvance(day->text()));
            QVERIFY(calendar.rect().contains(day->geometry()));
        }
        // The chooser holds the whole calendar.
        QVERIFY(chooser->rect().contains(calendar.geometry()));
    }

    void lockedBoxGetsNoChooser()
    {
        Owner owner;
        owner.box->setReadOnly(true);
        // A read-only box gets no chooser, and none is created.
        QVERIFY(!frmDate::GetDateAndTime(owner.box, &owner.window, m_settings));
        QVERIFY(!frmDate::shared());
    }

    void oneChooserThatFollowsItsOwner()
    {
        Owner first;
        // A second box in the same window.
        QLineEdit* other = new QLineEdit(&first.window);
        // QPointer clears itself if the chooser is deleted, which later checks rely on.
        QPointer<frmDate> chooser = frmDate::GetDateAndTime(first.box, &first.window, m_settings);
        // The same window re-targets to another box of its owner.
        QCOMPARE(frmDate::GetDateAndTime(other, &first.window, m_settings), chooser.data());
        // Save writes only to the box the chooser currently targets.
        chooser->save();
        QVERIFY(first.box->text().isEmpty());
        QVERIFY(!other->text().isEmpty());

        // A box gone while the chooser is open: saving writes nowhere.
        chooser = frmDate::GetDateAndTime(first.box, &first.window, m_settings);
        // The box is deleted while the chooser still targets it.
        delete first.box;
        chooser->save();
        // Saving with no box left closes the chooser.
        QVERIFY(!frmDate::shared());

        // The owner's window closing or starting over closes the chooser.
        Owner second;
        chooser = frmDate::GetDateAndTime(second.box, &second.window, m_settings);
        // Closing the owner's window closes the chooser.
        second.window.close();
        QVERIFY(!frmDate::shared());
        second.window.show();
        chooser = frmDate::GetDateAndTime(second.box, &second.window, m_settings);
        // release for the owner's window closes it too.
        frmDate::release(&second.window);
        QVERIFY(!frmDate::shared());

        // Another window's box takes the chooser over; the first window's box is left alone.
        Owner third;
        QPointer<frmDate> old = frmDate::GetDateAndTime(second.box, &second.window, m_settings);
        chooser = frmDate::GetDateAndTime(third.box, &third.window, m_settings);
        QVERIFY(chooser != old);
        // The earlier chooser is either deleted, clearing the QPointer, or hidden.
        QVERIFY(!old || !old->isVisible());
        chooser->save();
        QVERIFY(!third.box->text().isEmpty());
        // The box in the earlier window is left alone.
        QVERIFY(second.box->text().isEmpty());
        // Gone with its owner.
        QPointer<frmDate> owned = frmDate::GetDateAndTime(third.box, &third.window, m_settings);
        delete third.box;
        third.window.close();
        // Runs the pending deletions so the chooser goes away with its owner before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!owned);
    }
};

// Creates the QApplication that the widgets need and runs each private slot as a test.
QTEST_MAIN(tst_frmDate)
#include "tst_frmDate.moc"
