#pragma once

#include "BusFields.h"
#include "DateTimes.h"
#include "RecordPack.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <tuple>
#include <type_traits>

namespace Bus {

// How a field travels: its value in a record's map (a{sv}), how it is read back leniently (Fields), and,
// for a field of a packed list (RecordPack), its type letter and its bytes.
namespace Form {

struct Text
{
    static constexpr char letter = 's';
    static QVariant value(const QString& field) { return field; }
    static void take(const Fields& fields, const QString& key, QString& field) { fields.text(key, field); }
    static void write(QDataStream& stream, const QString& field) { RecordPack::writeText(stream, field); }
    static void read(QDataStream& stream, QString& field)
    {
        QByteArray bytes;
        stream >> bytes;
        field = QString::fromUtf8(bytes);
    }
};

struct Flag
{
    static constexpr char letter = 'b';
    static QVariant value(bool field) { return field; }
    static void take(const Fields& fields, const QString& key, bool& field) { fields.flag(key, field); }
    static void write(QDataStream& stream, bool field) { stream << field; }
    static void read(QDataStream& stream, bool& field) { stream >> field; }
};

// A naive date-time as seconds since 1970-01-01 00:00 (int64).
struct Date
{
    static constexpr char letter = 'x';
    static QVariant value(const QDateTime& field) { return DateTimes::toSeconds(field); }
    static void take(const Fields& fields, const QString& key, QDateTime& field) { fields.date(key, field); }
    static void write(QDataStream& stream, const QDateTime& field) { stream << DateTimes::toSeconds(field); }
    static void read(QDataStream& stream, QDateTime& field)
    {
        qint64 seconds = 0;
        stream >> seconds;
        field = DateTimes::fromSeconds(seconds);
    }
};

template <typename Number> struct Plain
{
    // No letter (0) for a number that no packed list carries.
    static constexpr char letter = std::is_same_v<Number, double>   ? 'd'
                                   : std::is_same_v<Number, qint32> ? 'i'
                                   : std::is_same_v<Number, qint64> ? 'x'
                                                                    : 0;
    static QVariant value(Number field) { return QVariant::fromValue(field); }
    static void take(const Fields& fields, const QString& key, Number& field) { fields.number(key, field); }
    static void write(QDataStream& stream, Number field) { stream << field; }
    static void read(QDataStream& stream, Number& field) { stream >> field; }
};

// An enumeration as int32, taken only from `first` to `last`: any other number keeps a new record's value.
template <auto first, auto last> struct Choice
{
    using Enum = decltype(first);
    static constexpr char letter = 'i';
    static QVariant value(Enum field) { return qint32(field); }
    static void take(const Fields& fields, const QString& key, Enum& field)
    {
        fields.choice(key, field, first, last);
    }
    static void write(QDataStream& stream, Enum field) { stream << qint32(field); }
    static void read(QDataStream& stream, Enum& field)
    {
        qint32 value = 0;
        stream >> value;
        if (value >= qint32(first) && value <= qint32(last))
            field = Enum(value);
    }
};

// Bytes, taken only when the value is bytes.
struct Bytes
{
    static QVariant value(const QByteArray& field) { return field; }
    static void take(const Fields& fields, const QString& key, QByteArray& field)
    {
        if (const QVariant* found = fields.find(key); found && found->userType() == QMetaType::QByteArray)
            field = found->toByteArray();
    }
};

// Another record, as its own map.
template <typename Record> struct Nested
{
    static QVariant value(const Record& field) { return field.toMap(); }
    static void take(const Fields& fields, const QString& key, Record& field)
    {
        if (const QVariant* found = fields.find(key))
            field = Record::fromMap(found->toMap());
    }
};

// A list of other records, each as its own map.
template <typename Record> struct List
{
    static QVariant value(const QList<Record>& field)
    {
        QVariantList list;
        list.reserve(field.size());
        for (const Record& each : field)
            list << each.toMap();
        return list;
    }
    static void take(const Fields& fields, const QString& key, QList<Record>& field)
    {
        const QVariant* found = fields.find(key);
        if (!found)
            return;
        const QVariantList list = found->toList();
        field.clear();
        field.reserve(list.size());
        for (const QVariant& each : list)
            field << Record::fromMap(each.toMap());
    }
};

// The form of a member by its type; an enumeration names its range with choice().
template <typename Member> struct Of
{
    static_assert(!std::is_enum_v<Member>, "an enumeration's field names its range: choice<first, last>()");
    using type = Nested<Member>;
};
template <> struct Of<QString>
{
    using type = Text;
};
template <> struct Of<bool>
{
    using type = Flag;
};
template <> struct Of<QDateTime>
{
    using type = Date;
};
template <> struct Of<QByteArray>
{
    using type = Bytes;
};
template <> struct Of<double>
{
    using type = Plain<double>;
};
template <> struct Of<qint32>
{
    using type = Plain<qint32>;
};
template <> struct Of<qint64>
{
    using type = Plain<qint64>;
};
template <> struct Of<quint64>
{
    using type = Plain<quint64>;
};
template <typename Record> struct Of<QList<Record>>
{
    using type = List<Record>;
};

} // namespace Form

// One row of a record's table of fields: its key, its member and its form; `within` names the map, inside
// the record's map, that holds it (none for most fields).
template <typename Record, typename Member, typename How> struct Field
{
    using FormType = How;
    const QString* key;
    Member Record::*member;
    const QString* within = nullptr;
};

template <typename Record, typename Member> constexpr auto field(const QString& key, Member Record::*member)
{
    return Field<Record, Member, typename Form::Of<Member>::type>{&key, member};
}

// An enumeration's field, read only from `first` to `last`.
template <auto first, auto last, typename Record>
constexpr auto choice(const QString& key, decltype(first) Record::*member)
{
    return Field<Record, decltype(first), Form::Choice<first, last>>{&key, member};
}

// The field inside the map under `outer`.
template <typename Record, typename Member, typename How>
constexpr auto inside(const QString& outer, Field<Record, Member, How> row)
{
    row.within = &outer;
    return row;
}

// What a record's table of fields (a std::tuple of Field rows) gives: the record as a map and back, and,
// for a record of packed lists, the names and type letters of its fields and its part of a list, in the
// table's order. Packed fields are never inside another map.
namespace FieldTable {

template <typename Record, typename Table> QVariantMap toMap(const Record& record, const Table& table)
{
    QVariantMap map;
    const auto put = [&map, &record](const auto& row) {
        using How = typename std::remove_cvref_t<decltype(row)>::FormType;
        const QVariant value = How::value(record.*row.member);
        if (!row.within) {
            map.insert(*row.key, value);
            return;
        }
        QVariantMap inner = map.value(*row.within).toMap();
        inner.insert(*row.key, value);
        map.insert(*row.within, inner);
    };
    std::apply([&put](const auto&... rows) { (put(rows), ...); }, table);
    return map;
}

// Missing or unreadable fields keep the value of a new record.
template <typename Record, typename Table> Record fromMap(const QVariantMap& map, const Table& table)
{
    Record record;
    const Fields fields(map);
    const auto take = [&map, &fields, &record](const auto& row) {
        using How = typename std::remove_cvref_t<decltype(row)>::FormType;
        if (!row.within) {
            How::take(fields, *row.key, record.*row.member);
            return;
        }
        const QVariantMap inner = map.value(*row.within).toMap();
        How::take(Fields(inner), *row.key, record.*row.member);
    };
    std::apply([&take](const auto&... rows) { (take(rows), ...); }, table);
    return record;
}

template <typename Table> QStringList packedNames(const Table& table)
{
    return std::apply([](const auto&... rows) { return QStringList{*rows.key...}; }, table);
}

template <typename Table> QByteArray packedTypes(const Table& table)
{
    return std::apply(
        [](const auto&... rows) {
            static_assert(((std::remove_cvref_t<decltype(rows)>::FormType::letter != 0) && ...),
                          "every field of a packed list has a type letter");
            const char letters[] = {std::remove_cvref_t<decltype(rows)>::FormType::letter...};
            return QByteArray(letters, qsizetype(sizeof(letters)));
        },
        table);
}

template <typename Record, typename Table>
void writePacked(QDataStream& stream, const Record& record, const Table& table)
{
    std::apply(
        [&stream, &record](const auto&... rows) {
            (std::remove_cvref_t<decltype(rows)>::FormType::write(stream, record.*rows.member), ...);
        },
        table);
}

template <typename Record, typename Table> Record readPacked(QDataStream& stream, const Table& table)
{
    Record record;
    std::apply(
        [&stream, &record](const auto&... rows) {
            (std::remove_cvref_t<decltype(rows)>::FormType::read(stream, record.*rows.member), ...);
        },
        table);
    return record;
}

} // namespace FieldTable

} // namespace Bus
