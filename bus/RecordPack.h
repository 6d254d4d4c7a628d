#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// A whole list of records as it travels in one answer, a Qt data stream (version Qt_6_0): the field
// names (QStringList), their types (QByteArray, one letter per field: 's' text as UTF-8 bytes, 'x'
// qint64, 'i' qint32, 'd' double, 'b' bool), the number of records (quint32), then each record's values
// in the names' order. Each record's part is made once per change and kept; a list is those parts laid
// end to end, which costs the program no more than copying them.
namespace RecordPack {

inline constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

inline void writeText(QDataStream& stream, const QString& text)
{
    stream << text.toUtf8();
}

// The list of `records` (parts written field by field in the order of `names` and `types`).
inline QByteArray packList(const QStringList& names, const QByteArray& types,
                           const QList<QByteArray>& records)
{
    QByteArray head;
    QDataStream stream(&head, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    stream << names << types << quint32(records.size());
    qsizetype size = head.size();
    for (const QByteArray& record : records)
        size += record.size();
    QByteArray packed;
    packed.reserve(size);
    packed += head;
    for (const QByteArray& record : records)
        packed += record;
    return packed;
}

// The least number of bytes a value of the type takes in a record's part; 0 for a letter that names no
// type.
inline constexpr qsizetype leastBytes(char type)
{
    switch (type) {
    case 's': // its length, then its bytes
    case 'i':
        return 4;
    case 'x':
    case 'd':
        return 8;
    case 'b':
        return 1;
    default:
        return 0;
    }
}

// Reads the head of a packed list: its field names, their types and the number of records. False when
// the head does not read, names no field, names a type that is not known, or counts more records than
// the bytes after it can hold: a peer's count is believed only as far as its bytes bear it out.
inline bool readHead(QDataStream& stream, QStringList& names, QByteArray& types, quint32& count)
{
    const QIODevice* bytes = stream.device();
    quint32 nameCount = 0;
    stream >> nameCount;
    // Each name takes at least its length.
    if (stream.status() != QDataStream::Ok || nameCount == 0 || nameCount > bytes->bytesAvailable() / 4)
        return false;
    names.clear();
    names.reserve(nameCount);
    for (quint32 i = 0; i < nameCount && stream.status() == QDataStream::Ok; ++i) {
        QString name;
        stream >> name;
        names << name;
    }
    stream >> types >> count;
    if (stream.status() != QDataStream::Ok || types.size() != names.size())
        return false;
    qsizetype recordBytes = 0;
    for (const char type : std::as_const(types)) {
        if (leastBytes(type) == 0)
            return false;
        recordBytes += leastBytes(type);
    }
    return count <= bytes->bytesAvailable() / recordBytes;
}

// Whether a list's records were read to the last byte: nothing cut short and nothing left over.
inline bool readWhole(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok && stream.atEnd();
}

// The records of a packed list, each as a map by field name; empty, and `ok` false, when the list does
// not read.
inline QVariantList unpackList(const QByteArray& packed, bool* ok = nullptr)
{
    if (ok)
        *ok = false;
    QDataStream stream(packed);
    stream.setVersion(streamVersion);
    QStringList names;
    QByteArray types;
    quint32 count = 0;
    if (!readHead(stream, names, types, count))
        return {};
    QVariantList records;
    records.reserve(count);
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QVariantMap record;
        for (qsizetype field = 0; field < names.size(); ++field) {
            QVariant value;
            switch (types.at(field)) {
            case 's': {
                QByteArray text;
                stream >> text;
                value = QString::fromUtf8(text);
                break;
            }
            case 'x': {
                qint64 number = 0;
                stream >> number;
                value = number;
                break;
            }
            case 'i': {
                qint32 number = 0;
                stream >> number;
                value = number;
                break;
            }
            case 'd': {
                double number = 0;
                stream >> number;
                value = number;
                break;
            }
            case 'b': {
                bool flag = false;
                stream >> flag;
                value = flag;
                break;
            }
            }
            record.insert(names.at(field), value);
        }
        records << record;
    }
    if (!readWhole(stream))
        return {};
    if (ok)
        *ok = true;
    return records;
}

} // namespace RecordPack
