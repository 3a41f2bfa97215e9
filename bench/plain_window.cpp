// SPDX-License-Identifier: MIT
// The least a Qt program does to show Orbelune's frame: a fixed-size window
// with the Infos menu and six tabs, nothing drawn, nothing loaded.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* infos = window.menuBar()->addMenu(QStringLiteral("Infos"));
    infos->addAction(QStringLiteral("About..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    infos->addAction(QStringLiteral("Open manual"));
    infos->addAction(QStringLiteral("Preferences\u2026"));
    infos->addSeparator();
    infos->addAction(QStringLiteral("Esci"));

    auto* tabs = new QTabWidget;
    for (const char* title : {"Program Changer", "Bank Changer", "SysEx-tractor", "Bank Splitter", "Bank List",
                              "Bank Creator"}) {
        tabs->addTab(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
    }
    tabs->setFixedSize(752, 415);
    window.setCentralWidget(tabs);
    window.show();
    return QApplication::exec();
}
