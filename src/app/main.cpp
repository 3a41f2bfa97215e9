// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/app.h"
#include "sysex/private_temp_folder.h"
#include "ui/artwork.h"
#include "ui/main_window.h"
#include "ui/path_text.h"

namespace {

// The file to open, from the command line. --help and --version are answered
// before any window exists, so that they work without a display.
std::optional<QString> fileToOpen(int argc, char** argv) {
    QCoreApplication arguments(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orbelune"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orbelune::App::kVersion));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Orbelune: program and bank dumps of the Behringer DeepMind 6, 12 and 12D, in a window.\n"
        "A program or edit-buffer dump opens in the Program Changer, a bank in the Bank List."));
    const QCommandLineOption help = parser.addHelpOption();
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
    if (files.isEmpty()) return std::nullopt;
    return files.constFirst();
}

}  // namespace

int main(int argc, char** argv) {
    orbelune::sysex::removeOnSignals();
    const std::optional<QString> file = fileToOpen(argc, argv);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbelune"));
    QApplication::setApplicationVersion(QString::fromLatin1(orbelune::App::kVersion));
    QApplication::setDesktopFileName(QStringLiteral("orbelune"));
    QApplication::setWindowIcon(QIcon(orbelune::ui::applicationIcon(QSize(256, 256))));

    orbelune::App app;
    orbelune::ui::MainWindow mainWindow(app);
    mainWindow.show();
    // Once the window is up, so that a message about the file has its parent.
    if (file) QTimer::singleShot(0, &mainWindow, [&] { mainWindow.openFile(orbelune::ui::toPath(*file)); });
    return QApplication::exec();
}
