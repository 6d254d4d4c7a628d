#pragma once

#include "BusAuctionRecord.h"

#include <QDateTime>

// An auction record whose every field differs from a new record's, so that a field lost or mixed up on
// its way over the bus shows.
inline Bus::AuctionRecord auctionWithEveryField()
{
    using namespace OrvEnums;
    Bus::AuctionRecord record;
    record.Item = QStringLiteral("123");
    record.Description = QStringLiteral("Lamp & shade");
    record.EndTime = QDateTime(QDate(2099, 3, 4), QTime(18, 30, 5), Qt::UTC);
    record.StartTime = QDateTime(QDate(1950, 1, 2), QTime(0, 0, 1), Qt::UTC);
    record.Price = 41.5;
    record.Shipping = 6.95;
    record.Quantity = 3;
    record.Bids = 12;
    record.HighBidder = QStringLiteral("b***r");
    record.Seller = QStringLiteral("seller");
    record.LastUpdated = QDateTime(QDate(2024, 6, 1), QTime(12, 0, 59), Qt::UTC);
    record.Comments = QStringLiteral("note");
    record.Category = QStringLiteral("Books");
    record.CurrencyTxt = QStringLiteral("US $");
    record.SysComments = QStringLiteral("Waiting.");
    record.Deleted = true;
    record.SnipeBid = 57.25;
    record.SnipeSeconds = 8;
    record.SnipeQuantity = 2;
    record.SnipeState = OR2BidCancelled;
    record.LastTimeLeftLevel = OR2Caution;
    record.TimeLeftLevel = OR2Warning;
    return record;
}
