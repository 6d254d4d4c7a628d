#include "DataFolder.h"

#include "ItemLinks.h"
#include "OwnerOnlyFile.h"
#include "ResourcesLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace DataFolder {

QString path()
{
    QString folder = qEnvironmentVariable("AUCTIONORV_HOME");
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QStringLiteral("auction-orv"));
    // Whatever is stored there later fails and is reported on its own; this says why.
    if (!OwnerOnlyFile::makeFolder(folder))
        qCWarning(lcResources).noquote() << "Cannot create the data folder" << folder;
    return QDir(folder).absolutePath();
}

QString stateFile()
{
    return QDir(path()).filePath(QStringLiteral("auctions.xml"));
}

QString lockFile()
{
    return QDir(path()).filePath(QStringLiteral("auctions.xml.lock"));
}

QString sentSnipesFolder()
{
    return QDir(path()).filePath(QStringLiteral("Sent Snipes"));
}

bool isStateFileName(const QString& fileName)
{
    // In step with cApp::writeStateFile (".bak") and UnreadableFile::keepCopyAside (".original-").
    static const QRegularExpression names(
        QStringLiteral("^auctions\\.xml(\\.bak|\\.original-[0-9]{8}-[0-9]{6}(-[0-9]+)?)?$"));
    return names.match(fileName).hasMatch();
}

bool isSentPageName(const QString& fileName)
{
    // In step with BidSender::pageFilePath.
    static const QString extension = QStringLiteral(".html");
    return fileName.endsWith(extension) && ItemLinks::isValidItem(fileName.chopped(extension.size()));
}

int removeLeftovers()
{
    return OwnerOnlyFile::removeTemporaryFiles(path(), isStateFileName) +
           OwnerOnlyFile::removeTemporaryFiles(sentSnipesFolder(), isSentPageName);
}

} // namespace DataFolder
