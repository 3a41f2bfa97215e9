// SPDX-License-Identifier: MIT
#include <QApplication>

#include "app/app.h"
#include "sysex/private_temp_folder.h"
#include "ui/artwork.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    orbelune::sysex::removeOnSignals();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbelune"));
    QApplication::setApplicationVersion(QString::fromLatin1(orbelune::App::kVersion));
    QApplication::setDesktopFileName(QStringLiteral("orbelune"));
    QApplication::setWindowIcon(QIcon(orbelune::ui::applicationIcon(QSize(256, 256))));

    orbelune::App app;
    orbelune::ui::MainWindow mainWindow(app);
    mainWindow.show();
    return QApplication::exec();
}
