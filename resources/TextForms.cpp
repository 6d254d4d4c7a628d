/*
 * Converts flags, numbers and dates to text and reads them back, in two families: stored forms
 * that ignore the user's locale, and regional or typed forms for display and dialog boxes. Each
 * reader tries the strictest stored form first and falls back step by step to looser regional
 * ones. The helpers in the first anonymous namespace serve readDate, readDecimal and readLong, and
 * regionalMark serves the typed forms. Regional forms follow QLocale's default at the moment of
 * each call, and two-digit years follow the current time from TimeSource.
 */
#include "TextForms.h"

#include "DateTimes.h"
#include "TimeSource.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

namespace TextForms {

namespace {

const QString storedDate = QStringLiteral("yyyy-MM-dd");
const QString storedTime = QStringLiteral("HH:mm:ss");
const QString storedDateFormat = storedDate + QLatin1Char(' ') + storedTime;

// Qt's short formats carry two-digit years; widen them so a date is never written or read as "yy".
QString fourDigitYear(QString format)
{
    // Only a format with no four-digit year is widened: "dd/MM/yy" becomes "dd/MM/yyyy", while one
    // that already has "yyyy" is returned unchanged, so its year is not doubled again.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString withoutZone(QString format)
{
    // Removes every 't' (Qt's zone letter) and trims the blank it leaves, so "HH:mm:ss t" becomes
    // "HH:mm:ss"; a naive date-time has no zone to print or read.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

// The date and the time are read apart: read as one, Qt takes the value as local time, which has no
// value for a time that a summer-time switch skips, and a naive date-time must always read.
std::optional<QDateTime> tryFormat(const QString& text, const QString& dateFormat, const QString& timeFormat,
                                   const QLocale& locale)
{
    if (timeFormat.isEmpty()) {
        const QDate date = locale.toDate(text, dateFormat);
        if (date.isValid())
            return DateTimes::naive(date);
        return std::nullopt;
    }
    // Each blank is tried in turn as the split between date and time, so a date format that holds
    // blanks still splits right: for text shaped "d MMM yyyy HH:mm:ss", the first two blanks leave
    // a date part that does not read, and the third succeeds.
    for (qsizetype space = text.indexOf(QLatin1Char(' ')); space > 0;
         space = text.indexOf(QLatin1Char(' '), space + 1)) {
        const QDate date = locale.toDate(text.left(space), dateFormat);
        const QTime time = date.isValid() ? locale.toTime(text.mid(space + 1), timeFormat) : QTime();
        if (time.isValid())
            return DateTimes::naive(date, time);
    }
    return std::nullopt;
}

// Qt reads "yy" as 19yy; a two-digit year is taken as the one within fifty years of today, so a date
// written with one never lands a century early.
std::optional<QDateTime> tryTwoDigitYear(const QString& text, const QString& dateFormat,
                                         const QString& timeFormat, const QLocale& locale)
{
    std::optional<QDateTime> value = tryFormat(text, dateFormat, timeFormat, locale);
    if (!value)
        return value;
    // The parsed year's last two digits (5 for 1905) and this year go to
    // DateTimes::yearWithinFifty, and addYears shifts the value by the difference, keeping month,
    // day and time.
    const int thisYear = TimeSource::current().localNow().date().year();
    const int year = DateTimes::yearWithinFifty(value->date().year() % 100, thisYear);
    return value->addYears(year - value->date().year());
}

// The stored forms, read directly: a state file holds thousands of them, and the general readers
// below take many times longer. Each gives nothing unless the text is exactly of its form, and then
// the value that the general reader gives.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool hasShape(QStringView text, QLatin1StringView shape)
{
    // A '9' in the shape stands for any ASCII digit, every other character must match exactly, and
    // the lengths must agree.
    if (text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shape.at(i) == QLatin1Char('9') ? !isDigit(text.at(i)) : text.at(i) != shape.at(i))
            return false;
    }
    return true;
}

int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    return value;
}

std::optional<QDateTime> storedDateTime(QStringView text)
{
    // The date alone is accepted too and then reads as midnight.
    const bool withTime = hasShape(text, QLatin1StringView("9999-99-99 99:99:99"));
    if (!withTime && !hasShape(text, QLatin1StringView("9999-99-99")))
        return std::nullopt;
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const QTime time =
        withTime ? QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)) : QTime(0, 0);
    // A well-shaped but impossible value, such as month 13 or hour 24, gives nothing here and is
    // left to the general readers.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return DateTimes::naive(date, time);
}

// Digits with an optional leading "-" and at most `maxDigits` of them; `point` allows one decimal point
// with digits on both sides.
bool isPlainNumber(QStringView text, bool point, qsizetype maxDigits)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype first = i;
    qsizetype pointAt = -1;
    for (; i < text.size(); ++i) {
        // A point counts only once, only when allowed and only after a digit, so ".5" and "1.2.3"
        // are refused; "-12.5" gives first 1, pointAt 3 and digits 5 - 1 - 1 = 3.
        if (point && pointAt < 0 && text.at(i) == QLatin1Char('.') && i > first)
            pointAt = i;
        else if (!isDigit(text.at(i)))
            return false;
    }
    const qsizetype digits = text.size() - first - (pointAt < 0 ? 0 : 1);
    // The last test refuses a trailing point such as "7."; a lone "-" has no digits and is refused
    // too.
    return digits >= 1 && digits <= maxDigits && pointAt != text.size() - 1;
}

std::optional<double> storedDecimal(QStringView text)
{
    // At most 30 digits plus a sign and a point make 32 characters, the size of the buffer below;
    // the checked text is ASCII, so each character narrows to one char.
    if (!isPlainNumber(text, true, 30))
        return std::nullopt;
    char ascii[32];
    for (qsizetype i = 0; i < text.size(); ++i)
        ascii[i] = char(text.at(i).unicode());
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + text.size(), value);
    if (error != std::errc() || end != ascii + text.size())
        return std::nullopt;
    return value;
}

} // namespace

QString flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> readFlag(const QString& text)
{
    // Surrounding blanks are ignored, and any number readDecimal accepts counts too: "0" is false,
    // "-1" and "0.5" true.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = readDecimal(t))
        return *number != 0.0;
    return std::nullopt;
}

QString whole(qint64 value)
{
    return QString::number(value);
}

QString decimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The fewest digits that read back as this very number; plain digits where fifteen significant ones
    // were written before, an exponent beyond.
    const double magnitude = std::abs(value);
    // Zero and magnitudes from 0.0001 to below 1e15 get fixed notation (0.1 gives "0.1"); 1e15 and
    // 0.00001 take the scientific form.
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    char text[64];
    // With a format and no precision, to_chars gives the shortest text that reads back to the same
    // double.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value,
                                            plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (error != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(text, end - text);
}

QString addressDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString date(const QDateTime& value)
{
    return DateTimes::asNaive(value).toString(storedDateFormat);
}

std::optional<double> readDecimal(const QString& text)
{
    const QString t = text.trimmed();
    // The fast path takes plain digits with an optional sign and point; an exponent or other text
    // goes on to the slower readers.
    if (const std::optional<double> stored = storedDecimal(t))
        return stored;
    bool ok = false;
    // Neither form accepts grouping: a grouped reading of a decimal written elsewhere ("12,125" as
    // twelve thousand) would make a stored maximum bid a thousand times too large.
    QLocale stored = QLocale::c();
    stored.setNumberOptions(QLocale::RejectGroupSeparator);
    // In the C locale a comma can only group, so with grouping rejected "12,5" fails here and
    // reaches the next step.
    double value = stored.toDouble(t, &ok);
    if (ok && std::isfinite(value))
        return value;
    // A comma without a point is a decimal mark, whatever the locale of the reader.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) {
        value = stored.toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (ok && std::isfinite(value))
            return value;
    }
    QLocale regional;
    regional.setNumberOptions(regional.numberOptions() | QLocale::RejectGroupSeparator);
    value = regional.toDouble(t, &ok);
    if (ok && std::isfinite(value))
        return value;
    return std::nullopt;
}

std::optional<QDateTime> readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (std::optional<QDateTime> stored = storedDateTime(t))
        return stored;
    const QLocale c = QLocale::c();
    if (auto v = tryFormat(t, storedDate, storedTime, c))
        return v;
    if (auto v = tryFormat(t, storedDate, QString(), c))
        return v;

    const QLocale regional;
    const QString shortDate = regional.dateFormat(QLocale::ShortFormat);
    const QString longTime = withoutZone(regional.timeFormat(QLocale::LongFormat));
    const QString shortTime = withoutZone(regional.timeFormat(QLocale::ShortFormat));
    // The widened short date is tried first; only a raw format without "yyyy" makes the second
    // pass a two-digit one, with its century set by tryTwoDigitYear.
    for (const QString& dateFormat : QStringList{fourDigitYear(shortDate), shortDate}) {
        const bool twoDigit = !dateFormat.contains(QLatin1String("yyyy"));
        for (const QString& timeFormat :
             QStringList{longTime, shortTime, QStringLiteral("H:mm:ss"), QString()}) {
            if (auto v = twoDigit ? tryTwoDigitYear(t, dateFormat, timeFormat, regional)
                                  : tryFormat(t, dateFormat, timeFormat, regional))
                return v;
        }
    }
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString usDate = QStringLiteral("M/d/yyyy");
    // A last fallback independent of the user's locale: US order with English AM/PM markers, with
    // seconds, without them, or the date alone.
    for (const QString& timeFormat : {QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"), QString()}) {
        if (auto v = tryFormat(t, usDate, timeFormat, us))
            return v;
    }
    return std::nullopt;
}

QString generalDate(const QDateTime& value)
{
    const QDateTime naive = DateTimes::asNaive(value);
    if (!naive.isValid())
        return QString();
    const QLocale regional;
    const QString time = withoutZone(regional.timeFormat(QLocale::LongFormat));
    // The zero-date test comes first, so midnight on the zero date still shows the time alone.
    if (naive.date() == DateTimes::zero().date())
        return regional.toString(naive.time(), time);
    const QString date = fourDigitYear(regional.dateFormat(QLocale::ShortFormat));
    if (naive.time() == QTime(0, 0))
        return regional.toString(naive.date(), date);
    return regional.toString(naive, date + QLatin1Char(' ') + time);
}

QString twoDecimals(double value)
{
    QLocale regional;
    regional.setNumberOptions(regional.numberOptions() | QLocale::OmitGroupSeparator);
    // Non-finite values show as 0.00; 1234.5 gives "1234.50" in a locale whose mark is a point.
    return regional.toString(std::isfinite(value) ? value : 0.0, 'f', 2);
}

QString plainNumber(double value)
{
    QLocale regional;
    regional.setNumberOptions(regional.numberOptions() | QLocale::OmitGroupSeparator);
    return regional.toString(std::isfinite(value) ? value : 0.0, 'g', 15);
}

QString timeLeft(const QDateTime& endTime, const QDateTime& now)
{
    if (DateTimes::isZero(endTime))
        return QStringLiteral("N/A");
    const qint64 seconds = DateTimes::secondsBetween(now, endTime);
    if (seconds < 0)
        return QStringLiteral("OVER");
    // 90000 seconds is one whole day and reads "1 Days +", so the hours below never reach 24.
    const qint64 days = seconds / 86400;
    if (days >= 1)
        return QString::number(days) + QStringLiteral(" Days +");
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // The leading "00:" is a fixed day field: 3725 seconds give "00:01:02:05", and an end exactly
    // now gives "00:00:00:00", since only a negative count is OVER.
    return QStringLiteral("00:") + two(seconds / 3600) + QLatin1Char(':') + two(seconds % 3600 / 60) +
           QLatin1Char(':') + two(seconds % 60);
}

QString shortDate(const QDate& value)
{
    const QLocale regional;
    return regional.toString(value, fourDigitYear(regional.dateFormat(QLocale::ShortFormat)));
}

QString monthAndYear(const QDate& value)
{
    return QLocale().toString(value, QStringLiteral("MMMM yyyy"));
}

namespace {

// The regional decimal mark when it is one character, else the point.
QChar regionalMark()
{
    const QString mark = QLocale().decimalPoint();
    // A mark longer than one character falls back to a point, which readTypedNumber accepts
    // anyway.
    return mark.size() == 1 ? mark.at(0) : QLatin1Char('.');
}

} // namespace

QString typedNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    // QString::number writes a point and no grouping in any locale, and the point is then swapped
    // for the regional mark; with -1 the shortest round-trip digits are used.
    QString text = QString::number(value, 'f', decimals < 0 ? QLocale::FloatingPointShortest : decimals);
    text.replace(QLatin1Char('.'), regionalMark());
    return text;
}

QString typedAmount(double value)
{
    if (!std::isfinite(value))
        value = 0;
    const QString shortest = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    // The shortest text gives the places the amount needs: 12.345 has 3, 12.5 has 1 and 18 none;
    // at least two are written, giving "12.345", "12.50" and "18.00".
    const int places = point < 0 ? 0 : int(shortest.size() - point - 1);
    return typedNumber(value, qMax(2, places));
}

std::optional<double> readTypedNumber(const QString& text)
{
    const QString t = text.trimmed();
    const QChar mark = regionalMark();
    const QString group = QLocale().groupSeparator();
    QByteArray ascii;
    ascii.reserve(t.size());
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ascii += char(t.at(i++).unicode());
    qsizetype digits = 0;
    for (; i < t.size() && isDigit(t.at(i)); ++i, ++digits)
        ascii += char(t.at(i).unicode());
    if (i < t.size() && (t.at(i) == QLatin1Char('.') || t.at(i) == mark)) {
        // Where the group separator is '.' and the mark ',', "1.000" is refused below, while
        // "1.0005", "1,000" and "1.000e3" are taken.
        const QChar used = t.at(i++);
        ascii += '.';
        qsizetype fraction = 0;
        for (; i < t.size() && isDigit(t.at(i)); ++i, ++fraction)
            ascii += char(t.at(i).unicode());
        // "1.000" where the point groups thousands: a thousand or one? Neither is taken.
        if (group.size() == 1 && used == group.at(0) && fraction == 3 && i == t.size())
            return std::nullopt;
        digits += fraction;
    }
    // No digit on either side of the mark: "", "-", "." and "e5" give nothing, while ".5" is
    // taken.
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ascii += char(t.at(i++).unicode());
        qsizetype exponent = 0;
        for (; i < t.size() && isDigit(t.at(i)); ++i, ++exponent)
            ascii += char(t.at(i).unicode());
        if (exponent == 0)
            return std::nullopt;
    }
    // A second mark, letters or inner blanks are left unread here and refuse the whole text.
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double leadingNumber(const QString& text)
{
    // Compiled once; it takes blanks, a sign, digits with an optional point (".5" too) and an
    // exponent only with digits: "  12abc" gives 12, "1e" gives 1, "abc" no match and 0.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    const double value = match.captured(1).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

qint64 roundHalfEven(double value)
{
    // NaN and infinities give 0; 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (!std::isfinite(value))
        return 0;
    // The largest qint64 as a double rounds up to 2^63, so values at or above it are clamped
    // before the cast, which could not hold them; -2^63 is exactly the minimum.
    const double limit = static_cast<double>(std::numeric_limits<qint64>::max());
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(
        std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

std::optional<qint32> readLong(const QString& text)
{
    // Up to nine digits with an optional '-' and no blanks always fit 32 bits and are read
    // directly; longer or padded text goes through leadingNumber.
    if (isPlainNumber(text, false, 9))
        return static_cast<qint32>(text.toInt());
    // "2.5" gives 2, "3.5" gives 4 and "abc" gives 0, not nothing; only a value outside 32 bits,
    // such as "3000000000", gives nullopt.
    const qint64 value = roundHalfEven(leadingNumber(text));
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace TextForms
