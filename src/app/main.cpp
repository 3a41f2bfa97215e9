// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ui/app.h"
#include "sysex/private_temp_folder.h"
#include "ui/artwork.h"
#include "ui/main_window.h"
#include "ui/path_text.h"

namespace {

// What the command line asks for: a file to open, in its tab or in a bank
// editor. --help and --version are answered before any window exists, so
// that they work without a display.
struct Opening {
    std::optional<QString> file;
    bool inBankEditor = false;
};

Opening whatToOpen(int argc, char** argv) {
    QCoreApplication arguments(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orbelune"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orbelune::App::kVersion));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Orbelune: program and bank dumps of the Behringer DeepMind 6, 12 and 12D, in a window.\n"
        "A program or edit-buffer dump opens in the Program Changer, a bank in the Bank List."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption edit(QStringLiteral("edit"),
                                  QStringLiteral("Open FILE in a bank editor; a new, empty bank without FILE."));
    parser.addOption(edit);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A SysEx dump (.syx) to open."),
                                 QStringLiteral("[FILE]"));
    // A usage error exits with 2, as orbelune-cli's do; Qt's own parsing
    // would exit with 1.
    if (!parser.parse(arguments.arguments())) {
        std::fprintf(stderr, "orbelune: %s see orbelune --help\n", qPrintable(parser.errorText()));
        std::exit(2);
    }
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("orbelune: one file at a time; see orbelune --help\n", stderr);
        std::exit(2);
    }
    Opening opening;
    opening.inBankEditor = parser.isSet(edit);
    if (!files.isEmpty()) opening.file = files.constFirst();
    return opening;
}

}  // namespace

int main(int argc, char** argv) {
    orbelune::sysex::removeOnSignals();
    const Opening opening = whatToOpen(argc, argv);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbelune"));
    QApplication::setApplicationVersion(QString::fromLatin1(orbelune::App::kVersion));
    QApplication::setDesktopFileName(QStringLiteral("orbelune"));
    QApplication::setWindowIcon(QIcon(orbelune::ui::applicationIcon(QSize(256, 256))));

    orbelune::App app;
    orbelune::ui::MainWindow mainWindow(app);
    mainWindow.show();
    // Once the window is up, so that a message about the file has its parent.
    if (opening.inBankEditor) {
        QTimer::singleShot(0, &mainWindow, [&] {
            if (opening.file) {
                mainWindow.openBankEditor(orbelune::ui::toPath(*opening.file));
            } else {
                mainWindow.openBankEditor();
            }
        });
    } else if (opening.file) {
        QTimer::singleShot(0, &mainWindow, [&] { mainWindow.openFile(orbelune::ui::toPath(*opening.file)); });
    }
    return QApplication::exec();
}
