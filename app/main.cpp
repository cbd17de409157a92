#include "main_window/Form1.h"
#include "platform/Display.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    const QString problem = platform::DisplayProblem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    QApplication app(argc, argv);
    (new Form1)->show();
    return app.exec();
}
