#pragma once
// PrintServer: a private CUPS print server for one test process. It runs Debian's cupsd
// on a socket in a temporary folder, with its own spool, cache, state and log folders,
// and one queue, the default, whose filters are the system's (so page ranges, page sets
// and copies are applied by the server as on a real printer) and whose backend, a
// script of ours, drops each finished job as a PDF file into Jobs(). CUPS_SERVER points
// this process at it while it runs; the destructor stops it. Nothing outside is reached.
// A test may remove the queue and make it again, or freeze the server and thaw it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform::testing {

class PrintServer {
public:
    static constexpr const char* Queue = "QuillmarkPDF";

    PrintServer()
    {
        if (!m_dir.isValid()) {
            fail(QStringLiteral("no temporary folder"));
            return;
        }
        // The filters run as the server's own user: they must be able to walk in.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                | QFile::ExeOther);
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo(cupsd).isExecutable()) {
            fail(QStringLiteral("cupsd is not installed (cups-daemon)"));
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
            fail(QStringLiteral("lpadmin is not installed (cups-client)"));
            return;
        }
        if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf"))) {
            fail(QStringLiteral("pdftopdf is not installed (cups-filters)"));
            return;
        }

        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "etc/ppd", "bin/backend", "jobs"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        for (const char* shared : {"filter", "daemon", "cgi-bin", "driver", "notifier", "monitor"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(shared),
                        path("bin/") + QLatin1String(shared));

        // Mode 0700 makes cupsd run the backend as root, the owner of the jobs folder.
        const QString backend = path("bin/backend/quillmarkjobs");
        write(backend, "#!/bin/sh\n"
                       "# Lists itself when asked, else copies the finished job into the folder of its URI.\n"
                       "[ $# -eq 0 ] && { echo 'direct quillmarkjobs \"Unknown\" \"Quillmark jobs\"'; exit 0; }\n"
                       "dir=${DEVICE_URI#quillmarkjobs:}\n"
                       "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi > \"$dir/.job-$1\" || exit 1\n"
                       "mv \"$dir/.job-$1\" \"$dir/job-$1.pdf\"\n");
        QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(path("queue.ppd"), Ppd());

        const QByteArray user = ::geteuid() == 0 ? "lp" : qgetenv("USER");
        write(path("cups-files.conf"),
              "ServerRoot " + path("etc").toUtf8() + "\nRequestRoot " + path("spool").toUtf8()
                  + "\nTempDir " + path("spool/tmp").toUtf8() + "\nCacheDir " + path("cache").toUtf8()
                  + "\nStateDir " + path("state").toUtf8() + "\nServerBin " + path("bin").toUtf8()
                  + "\nAccessLog " + path("log/access_log").toUtf8() + "\nErrorLog "
                  + path("log/error_log").toUtf8() + "\nPageLog " + path("log/page_log").toUtf8()
                  + "\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
                  + (user.isEmpty() ? QByteArray() : "User " + user + "\n")
                  + "Group " + (::geteuid() == 0 ? "lp" : "nogroup") + "\nSystemGroup root\n");
        write(path("cupsd.conf"),
              "Listen " + socket().toUtf8()
                  + "\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");

        m_daemon.setProgram(cupsd);
        m_daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"),
                               QStringLiteral("-s"), path("cups-files.conf")});
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        // A test killed on a timeout must not leave its server behind, even a frozen one.
        // In a session of its own: left in the test's process group, a frozen server gets
        // SIGHUP then SIGCONT from the kernel as soon as that group is orphaned (the shell
        // or job that started the test ends first), and wakes up reloading under a test
        // that counts on its silence.
        m_daemon.setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000)) {
            fail(QStringLiteral("cupsd does not start"));
            return;
        }
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket()) && !deadline.hasExpired()) {
            if (m_daemon.state() != QProcess::Running) {
                fail(QStringLiteral("cupsd stopped: ") + QString::fromLocal8Bit(m_daemon.readAll()) + log());
                return;
            }
            QThread::msleep(20);
        }
        qputenv("CUPS_SERVER", socket().toUtf8());
        m_ready = AddQueue();
    }

    ~PrintServer()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            signal(SIGCONT);
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(5000);
            }
        }
        qunsetenv("CUPS_SERVER");
    }
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    bool Ready() const { return m_ready; }
    bool Running() const { return m_daemon.state() == QProcess::Running; }

    // Makes the queue, the default, again after RemoveQueue().
    bool AddQueue()
    {
        return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QLatin1String(Queue), QStringLiteral("-E"),
                                                QStringLiteral("-v"), QStringLiteral("quillmarkjobs:") + path("jobs"),
                                                QStringLiteral("-P"), path("queue.ppd")})
               && run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QLatin1String(Queue)});
    }
    bool RemoveQueue() { return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QLatin1String(Queue)}); }

    // Freezes the server (SIGSTOP): its socket still takes connections, and nothing answers.
    bool Freeze() { return signal(SIGSTOP); }
    bool Thaw() { return signal(SIGCONT); }
    QString Why() const { return m_why; }

    // The finished jobs, oldest first, once `count` of them are there (or the timeout).
    QStringList Jobs(int count, int timeoutMs = 30000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        QStringList jobs;
        do {
            jobs = QDir(path("jobs")).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
            // By job number, which the server hands out in order.
            std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) {
                const auto number = [](const QString& name) {
                    return name.mid(4).section(QLatin1Char('.'), 0, 0).toInt();
                };
                return number(a) < number(b);
            });
            if (jobs.size() >= count)
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        for (QString& job : jobs)
            job = path("jobs/") + job;
        return jobs;
    }

    QString log() const
    {
        QFile file(path("log/error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString socket() const { return path("cups.sock"); }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }

    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            fail(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(process.readAll()) + log());
            return false;
        }
        return true;
    }

    void fail(const QString& why) { m_why = why; }

    bool signal(int number)
    {
        return m_daemon.state() == QProcess::Running && ::kill(pid_t(m_daemon.processId()), number) == 0;
    }

    // A PDF printer: the server's pdftopdf turns the job into the pages to print.
    static QByteArray Ppd()
    {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
               "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"QMJOBS.PPD\"\n"
               "*Manufacturer: \"Quillmark\"\n*Product: \"(Quillmark jobs)\"\n*ModelName: \"Quillmark jobs\"\n"
               "*ShortNickName: \"Quillmark jobs\"\n*NickName: \"Quillmark jobs\"\n*PSVersion: \"(3010.000) 0\"\n"
               "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n"
               "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
               "*cupsManualCopies: True\n"
               "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Page Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
               "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
               "*ImageableArea Letter/Letter: \"18 18 594 774\"\n*DefaultPaperDimension: A4\n"
               "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/Letter: \"612 792\"\n";
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    bool m_ready = false;
    QString m_why;
};

} // namespace platform::testing
