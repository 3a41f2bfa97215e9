// SPDX-License-Identifier: MIT
#include "ui/qt_seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>

#include "ui/message_window.h"
#include "ui/path_text.h"

namespace orbelune::ui {
namespace {

OptionalPath chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return toPath(path);
}

}  // namespace

OptionalPath DialogFilePrompts::openFile(const QString& title, const QString& filter) {
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter));
}

OptionalPath DialogFilePrompts::saveFile(const QString& title, const QString& filter,
                                         const QString& proposedName) {
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposedName, filter));
}

OptionalPath DialogFilePrompts::chooseFolder(const QString& title) {
    return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), title));
}

void MessageWindowDisplay::showMessage(const QString& title, const QString& text, int kind) {
    // A fresh window for every message: nothing of one message survives into the next.
    MessageWindow window(QApplication::activeWindow());
    window.setMessage(title, text, kind);
    window.exec();
}

void SystemDesktop::openUrl(const QUrl& address) { QDesktopServices::openUrl(address); }

void SystemDesktop::openFile(const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(toText(file)));
}

Seams systemSeams() {
    return {std::make_unique<DialogFilePrompts>(), std::make_unique<MessageWindowDisplay>(),
            std::make_unique<SystemDesktop>()};
}

}  // namespace orbelune::ui
