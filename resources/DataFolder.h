#pragma once

#include <QString>

// The one folder that holds "auctions.xml" and "Sent Snipes": $AUCTIONORV_HOME when set, otherwise the
// per-user data folder. The main program, the bid sender and the debug tool all use it.
namespace DataFolder {

QString path();             // created when missing, made owner-only
QString stateFile();        // path()/auctions.xml
QString sentSnipesFolder(); // path()/Sent Snipes, not created here
QString lockFile();         // path()/auctions.xml.lock, held by the instance that uses the folder

// Whether the program writes a file of this name in path(): the state file, the copy of it kept before
// the first save replaces it (".bak"), and the copy of one that loaded in part
// (".original-<yyyyMMdd-HHmmss>", a number added when that name is taken).
bool isStateFileName(const QString& fileName);
// Whether the program writes a file of this name in sentSnipesFolder(): a bid's page, "<item>.html".
bool isSentPageName(const QString& fileName);
// Removes the temporary files that saves killed half-way left in path() and sentSnipesFolder(), those of
// the files named above and no other; returns how many. Only for the instance that holds lockFile().
int removeLeftovers();

} // namespace DataFolder
