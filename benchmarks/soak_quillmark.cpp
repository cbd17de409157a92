// Soak driver: 10,000 mixed user actions in one process (clicks on tree rows, expand and
// collapse, language switches, the preview opened and closed with a print to PDF now
// and then, the About box opened and closed), printing the resident memory every 1,000
// actions and the growth after the first 1,000. Run by hand, headless:
//     QT_QPA_PLATFORM=offscreen build/benchmarks/soak_quillmark [actions [--pixmap-cache-kib N]]
// Qt's pixmap cache (10 MiB by default) fills up over the first several thousand
// actions; --pixmap-cache-kib sets its limit, to tell its growth from the program's.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "printing/Form4.h"
#include "platform/testing/ModalPoller.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPixmapCache>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

long ResidentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
}

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs `open`, which shows a modal window, and lets `inside` act on it once it is up.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
{
    platform::testing::ModalPoller poller([](QWidget*) { return true; }, inside, 5000);
    open();
    if (!poller.Seen()) {
        std::fprintf(stderr, "a modal window never came\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int actions = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (argc > 2 && qstrcmp(argv[2], "--pixmap-cache-kib") == 0 && argc > 3)
        QPixmapCache::setCacheLimit(std::atoi(argv[3]));
    QTemporaryDir dir;
    const QString soakPdf = dir.filePath(QStringLiteral("soak.pdf"));
    Form4::Printer().setOutputFileName(soakPdf);

    Module1::LangueActive = 1;
    auto* form = new Form1;
    form->show();
    Settle();
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    auto* francais = form->findChild<QAction*>(QStringLiteral("mnufrancais"));
    auto* english = form->findChild<QAction*>(QStringLiteral("mnuenglish"));
    auto* print = form->findChild<QAction*>(QStringLiteral("mnuimpression"));
    auto* about = form->findChild<QAction*>(QStringLiteral("mnuApropos"));
    if (!tree || !francais || !english || !print || !about) {
        std::fprintf(stderr, "the main window lacks a control\n");
        return 1;
    }

    QRandomGenerator random(9);
    long atFirstThousand = 0;
    long start = ResidentKiB();
    std::printf("actions %6d  rss %7ld KiB\n", 0, start);
    for (int done = 1; done <= actions; ++done) {
        // SOAK_KIND fixes one kind of action (0 click, 50 expand, 75 language, 85 preview,
        // 95 About), to see which one memory follows.
        const int kind = qEnvironmentVariableIsSet("SOAK_KIND") ? qEnvironmentVariableIntValue("SOAK_KIND")
                                                                : int(random.bounded(100));
        if (kind < 45) {
            // A click on a row that shows.
            QList<QTreeWidgetItem*> shown;
            for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::NotHidden); *it; ++it)
                if (!tree->visualItemRect(*it).isEmpty())
                    shown << *it;
            if (!shown.isEmpty()) {
                QTreeWidgetItem* item = shown[int(random.bounded(int(shown.size())))];
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            }
        } else if (kind < 70) {
            QList<QTreeWidgetItem*> parents;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->childCount() > 0)
                    parents << *it;
            QTreeWidgetItem* item = parents[int(random.bounded(int(parents.size())))];
            item->setExpanded(!item->isExpanded());
        } else if (kind < 80) {
            (random.bounded(2) ? francais : english)->trigger();
        } else if (kind < 90) {
            const bool printing = random.bounded(10) == 0;
            WithModal([&] { print->trigger(); },
                      [&](QWidget* preview) {
                          if (printing) {
                              // The dialog would ask before it overwrites the last print.
                              QFile::remove(soakPdf);
                              WithModal([&] {
                                  QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("Command1")),
                                                    Qt::LeftButton);
                              },
                                        [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
                          }
                          preview->close();
                      });
        } else {
            WithModal([&] { about->trigger(); },
                      [](QWidget* box) {
                          QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
                      });
        }
        Settle();
        if (done % 1000 == 0) {
            const long now = ResidentKiB();
            if (done == 1000)
                atFirstThousand = now;
            std::printf("actions %6d  rss %7ld KiB\n", done, now);
            std::fflush(stdout);
        }
    }
    if (actions >= 2000)
        std::printf("growth after the first 1000 actions: %ld KiB\n", ResidentKiB() - atFirstThousand);
    delete form;
    return 0;
}
