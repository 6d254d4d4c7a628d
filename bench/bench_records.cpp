// The records that travel, alone: 100,000 auctions packed one by one (as the program packs each after a
// change), laid out as one list and read back straight, read back by name (a list of another layout), and
// taken to maps and back (as reports and answers travel). Each figure is the best of seven rounds. Run by
// hand: build/bench/bench_records
#include "BusAuctionRecord.h"
#include "RecordPack.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using Bus::AuctionRecord;

namespace {

constexpr int recordCount = 100000;
constexpr int rounds = 7;

QList<AuctionRecord> auctions()
{
    QList<AuctionRecord> list;
    list.reserve(recordCount);
    for (int i = 0; i < recordCount; ++i) {
        AuctionRecord record;
        record.Item = QString::number(110000000000LL + i);
        record.Description = QStringLiteral("Item number %1 with a title of ordinary length & marks").arg(i);
        record.EndTime = QDateTime(QDate(2099, 3, 1 + i % 28), QTime(18, 30), Qt::UTC);
        record.StartTime = QDateTime(QDate(2099, 2, 25), QTime(18, 30), Qt::UTC);
        record.Price = 10 + i * 0.25;
        record.Shipping = 6.95;
        record.Quantity = 1;
        record.Bids = i % 40;
        record.HighBidder = QStringLiteral("b***r");
        record.Seller = QStringLiteral("seller%1").arg(i % 40);
        record.Comments = QStringLiteral("a comment");
        record.Category = i % 3 ? QStringLiteral("Default") : QStringLiteral("Books");
        record.CurrencyTxt = QStringLiteral("US $");
        list << record;
    }
    return list;
}

struct Best
{
    double ms = 1e300;
    void take(const QElapsedTimer& timer) { ms = std::min(ms, timer.nsecsElapsed() / 1e6); }
};

} // namespace

int main()
{
    const QList<AuctionRecord> list = auctions();
    Best pack, straight, byName, maps;
    qsizetype listBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QList<QByteArray> parts;
        parts.reserve(list.size());
        for (const AuctionRecord& record : list)
            parts << record.packed();
        pack.take(timer);

        timer.restart();
        const QByteArray packed = AuctionRecord::packList(parts);
        const QList<AuctionRecord> read = AuctionRecord::unpackList(packed);
        straight.take(timer);
        listBytes = packed.size();

        timer.restart();
        QList<AuctionRecord> named;
        named.reserve(list.size());
        for (const QVariant& map : RecordPack::unpackList(packed))
            named << AuctionRecord::fromMap(map.toMap());
        byName.take(timer);

        timer.restart();
        QList<AuctionRecord> mapped;
        mapped.reserve(list.size());
        for (const AuctionRecord& record : list)
            mapped << AuctionRecord::fromMap(record.toMap());
        maps.take(timer);

        if (read != list || named != list || mapped != list) {
            std::printf("the records did not travel whole\n");
            return 1;
        }
    }
    std::printf("%d auctions, a list of %.1f MB:\n", recordCount, listBytes / 1e6);
    std::printf("  each packed: %.1f ms\n", pack.ms);
    std::printf("  laid out and read straight: %.1f ms\n", straight.ms);
    std::printf("  read by name: %.1f ms\n", byName.ms);
    std::printf("  to a map and back: %.1f ms\n", maps.ms);
    return 0;
}
