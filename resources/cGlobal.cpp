#include "cGlobal.h"

#include "NetDetector.h"
#include "ResourcesLog.h"
#include "ResumeNext.h"
#include "TimeSource.h"
#include "WidgetMessageBoxSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPaintDevice>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <dlfcn.h>
#include <unistd.h>

namespace {

cGlobal::Launcher& launcher()
{
    static cGlobal::Launcher installed;
    return installed;
}

QStringList& browserFolders()
{
    static QStringList folders;
    return folders;
}

// An address with a scheme opens as it stands; anything else, or a file of that name, as a local file.
QUrl targetOf(const QString& sFile)
{
    const QUrl address(sFile, QUrl::TolerantMode);
    return !address.scheme().isEmpty() && !QFileInfo::exists(sFile)
               ? address
               : QUrl::fromLocalFile(QFileInfo(sFile).absoluteFilePath());
}

MessageBoxSink*& failureBoxes()
{
    static MessageBoxSink* sink = nullptr;
    return sink;
}

// How long the desktop's opener is listened to: it exits at once when it finds no program, but may
// stay until the browser it started ends, whose exit status says nothing about the page any more.
constexpr int desktopAnswerMs = 30000;

// Starts the program's own browser on the page; empty when it started, else why not.
QString startOwnBrowser(const QString& sFile)
{
    const QString browser = cGlobal::BrowserProgram();
    if (browser.isEmpty())
        return QStringLiteral("orvbrowser is not installed beside the program.");
    QProcess process;
    process.setProgram(browser);
    // An argument list, never a command line: the address reaches the browser as one argument whatever
    // it holds.
    process.setArguments({QStringLiteral("--"), sFile});
    if (process.startDetached())
        return QString();
    qCWarning(lcResources) << "could not start" << browser << process.errorString();
    return browser + QStringLiteral(" could not be started: ") + process.errorString();
}

// One page being opened: the first way, then the other one when the first cannot, then the box. It
// lives until the desktop's opener has answered (or has been listened to long enough) and ended.
class Opening : public QObject
{
public:
    Opening(const QString& sFile, bool browserFirst)
        : QObject(QCoreApplication::instance()), m_file(sFile), m_browserTried(browserFirst)
    {
    }

    void start()
    {
        if (m_browserTried) {
            const QString why = startOwnBrowser(m_file);
            if (why.isEmpty())
                return finish();
            m_reasons << QStringLiteral("Auction Orv Browser: ") + why;
        }
        const QUrl target = targetOf(m_file);
        if (launcher()) {
            if (launcher()(target))
                return finish();
            return desktopFailed(QStringLiteral("it has no program for this address."));
        }
        runDesktopOpener(target);
    }

private:
    void runDesktopOpener(const QUrl& target)
    {
        // Its reasons go to a file rather than a pipe: a browser it starts inherits them and may outlive
        // this program.
        m_errors = new QTemporaryFile(this);
        m_process = new QProcess(this);
        m_process->setProgram(QStringLiteral("xdg-open"));
        m_process->setArguments(
            {target.isLocalFile() ? target.toLocalFile() : QString::fromUtf8(target.toEncoded())});
        m_process->setStandardInputFile(QProcess::nullDevice());
        m_process->setStandardOutputFile(QProcess::nullDevice());
        if (m_errors->open())
            m_process->setStandardErrorFile(m_errors->fileName());
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                desktopFailed(QStringLiteral("its opener xdg-open could not be started: ") +
                              m_process->errorString());
        });
        connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && exitCode == 0)
                return finish();
            const QString said = QString::fromLocal8Bit(m_errors->readAll()).trimmed();
            desktopFailed(!said.isEmpty()
                              ? said
                              : QStringLiteral("its opener xdg-open ended with status %1.").arg(exitCode));
        });
        QTimer::singleShot(desktopAnswerMs, this, [this] { m_listening = false; });
        m_process->start();
    }

    void desktopFailed(const QString& why)
    {
        if (m_done || !m_listening)
            return finish();
        m_reasons << QStringLiteral("The desktop: ") + why;
        if (!m_browserTried) {
            m_browserTried = true;
            const QString browserWhy = startOwnBrowser(m_file);
            if (browserWhy.isEmpty())
                return finish();
            m_reasons << QStringLiteral("Auction Orv Browser: ") + browserWhy;
        }
        qCWarning(lcResources).noquote() << "could not open" << m_file << m_reasons;
        m_done = true;
        MessageBoxSink* boxes = failureBoxes();
        WidgetMessageBoxSink ownBoxes;
        (boxes ? boxes : &ownBoxes)
            ->show(MessageBoxSink::Exclamation, QStringLiteral("Could Not Open Page"),
                   QStringLiteral("Could not open ") + m_file + QStringLiteral("\n\n") +
                       m_reasons.join(QLatin1Char('\n')));
        finish();
    }

    // Done with the page; the object goes once the opener it may have started has ended.
    void finish()
    {
        m_done = true;
        if (!m_process || m_process->state() == QProcess::NotRunning)
            deleteLater();
    }

    QString m_file;
    QStringList m_reasons;
    bool m_browserTried;
    bool m_listening = true;
    bool m_done = false;
    QProcess* m_process = nullptr;
    QTemporaryFile* m_errors = nullptr;
};

Registry stringSetting(const QString& Section, const QString& Key, ERegistryClassConstants Root)
{
    Registry registry;
    registry.ClassKey = Root;
    registry.SectionKey = QLatin1Char('\\') + Section;
    registry.ValueType = REG_SZ;
    registry.ValueKey = Key;
    return registry;
}

} // namespace

QString cGlobal::GetTempFile()
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("TMPXXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

void cGlobal::SleepWait(qint32 lMilliseconds)
{
    if (lMilliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(lMilliseconds));
}

QString cGlobal::FileData(const QString& sFileName)
{
    QFile file(sFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

bool cGlobal::FileExists(const QString& sSource)
{
    if (sSource.isEmpty())
        return false;
    const QFileInfo info(sSource);
    const QString name = info.fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return !info.dir()
                    .entryList({name}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty();
    return info.exists();
}

qint32 cGlobal::TimeZoneBias()
{
    return TimeSource::current().biasMinutes();
}

bool cGlobal::FolderExists(QString& sFolder)
{
    sFolder = sFolder.trimmed();
    // "/" is the root folder itself, not a name with a separator after it.
    if (sFolder.size() > 1 && sFolder.endsWith(QLatin1Char('/')))
        sFolder.chop(1);
    return !sFolder.isEmpty() && QFileInfo(sFolder).isDir();
}

void cGlobal::ReportErr(qint32 Number, const QString& Source, const QString& Description)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Warning,
                    QStringLiteral("Error ") + QString::number(Number) + QStringLiteral(": ") + Source,
                    Description, QMessageBox::Ok);
    box.exec();
}

void cGlobal::AlwaysOnTop(QWidget* window, bool bTop)
{
    if (!window)
        return;
    QWidget* top = window->window();
    const Qt::WindowFlags flags = top->windowFlags().setFlag(Qt::WindowStaysOnTopHint, bTop);
    if (QWindow* handle = top->windowHandle()) {
        // Setting the widget's flags would re-create and hide a shown window: the hint goes to the
        // window itself, and the widget only records it.
        handle->setFlag(Qt::WindowStaysOnTopHint, bTop);
        top->overrideWindowFlags(flags);
    } else {
        top->setWindowFlags(flags);
    }
}

void cGlobal::fnShowWindow(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void cGlobal::LaunchFile(const QString& sFile)
{
    LaunchPage(sFile, false);
}

QString cGlobal::BrowserProgram()
{
    const QString name = QStringLiteral("orvbrowser");
    QStringList folders = browserFolders();
    if (folders.isEmpty()) {
        folders.append(QCoreApplication::applicationDirPath());
#ifdef ORV_INSTALL_BINDIR
        folders.append(QStringLiteral(ORV_INSTALL_BINDIR));
#endif
    }
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}

bool cGlobal::LaunchPage(const QString& sFile, bool bForceBrowser)
{
    if (sFile.isEmpty() || !QCoreApplication::instance())
        return false;
    (new Opening(sFile, bForceBrowser))->start();
    return true;
}

void cGlobal::setBrowserFolders(const QStringList& folders)
{
    browserFolders() = folders;
}

void cGlobal::setMessageBoxSink(MessageBoxSink* sink)
{
    failureBoxes() = sink;
}

void cGlobal::setLauncher(Launcher launcher)
{
    ::launcher() = std::move(launcher);
}

QString cGlobal::GetSystemDirectory()
{
    // The folder of the C library that this process runs on.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&::getpid), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

qint32 cGlobal::GetColorBits(const QPaintDevice* device)
{
    return device ? device->depth() : 0;
}

void cGlobal::NetDetected(QObject* context, std::function<void(bool)> onResult)
{
    auto* detector = new NetDetector(context);
    QObject::connect(detector, &NetDetector::finished, context ? context : detector,
                     [detector, onResult = std::move(onResult)](bool detected) {
                         detector->deleteLater();
                         if (onResult)
                             onResult(detected);
                     });
    detector->start();
}

QString cGlobal::SFGetSetting(const QString& Section, const QString& Key, const QString& Default,
                              ERegistryClassConstants Root)
{
    QString result = Default;
    resumeNext(lcResources, [&] {
        Registry registry = stringSetting(Section, Key, Root);
        if (registry.KeyExists()) {
            const QString text = registry.Value().toString();
            if (!text.isEmpty())
                result = text;
        }
    });
    return result;
}

void cGlobal::SFSetSetting(const QString& Section, const QString& Key, const QString& Value,
                           ERegistryClassConstants Root)
{
    resumeNext(lcResources, [&] { stringSetting(Section, Key, Root).setValue(Value); });
}
