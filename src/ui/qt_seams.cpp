// SPDX-License-Identifier: MIT
#include "ui/qt_seams.h"

#include <QApplication>
#include <QMessageBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

#include "ui/message_window.h"
#include "ui/path_text.h"

namespace orbelune::ui {
// Puts the program's questions to the user through Qt dialogs and message windows, and hands
// addresses and files to the desktop. The file prompts each set up a fresh QFileDialog, start it
// in the remembered folder and leave the rest to answer, which runs it and remembers the folder of
// an accepted choice. systemSeams hands out one object for each kind of question.
QString defaultSuffixOf(const QString& filter) {
    // A filter without such a pattern, as "All files (*)", has no match, and the captured text is
    // then empty.
    static const QRegularExpression firstPattern(QStringLiteral(R"(\*\.(\w+))"));
    return firstPattern.match(filter).captured(1);
}

// Until a first choice is accepted the folder is empty, and the dialog keeps its own starting
// place.
void DialogFilePrompts::startInLastFolder(QFileDialog& dialog) const {
    if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);
}

OptionalPath DialogFilePrompts::answer(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.constFirst().isEmpty()) return std::nullopt;
    const QString chosen = files.constFirst();
    // A chosen folder is remembered itself, a chosen file by the folder around it: after
    // "/a/b/out.syx" the next dialog opens in "/a/b". Cancelling has returned above, so it leaves
    // the memory as it was.
    lastFolder_ = dialog.fileMode() == QFileDialog::Directory ? chosen : QFileInfo(chosen).absolutePath();
    return toPath(chosen);
}

OptionalPath DialogFilePrompts::openFile(const QString& title, const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    startInLastFolder(dialog);
    return answer(dialog);
}

OptionalPath DialogFilePrompts::saveFile(const QString& title, const QString& filter,
                                         const QString& proposedName) {
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without it a typed "out" is written as "out", which the .syx filter then hides.
    dialog.setDefaultSuffix(defaultSuffixOf(filter));
    startInLastFolder(dialog);
    if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
    return answer(dialog);
}

OptionalPath DialogFilePrompts::chooseFolder(const QString& title) {
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    startInLastFolder(dialog);
    return answer(dialog);
}

void MessageWindowDisplay::showMessage(const QString& title, const QString& text, tools::MessageKind kind) {
    // A fresh window for every message: nothing of one message survives into the next.
    MessageWindow window(QApplication::activeWindow());
    window.setMessage(title, text, static_cast<int>(kind));
    window.exec();
}

void MessageWindowDisplay::showMessageOver(QWidget* over, const QString& title, const QString& text,
                                           tools::MessageKind kind) {
    MessageWindow window(over);
    window.centreOver(over);
    window.setMessage(title, text, static_cast<int>(kind));
    window.exec();
}

bool MessageWindowDisplay::confirm(const QString& title, const QString& text) {
    return confirmOver(QApplication::activeWindow(), title, text);
}

bool MessageWindowDisplay::confirmOver(QWidget* over, const QString& title, const QString& text) {
    // No is the default: Return alone does not write into the synth.
    return QMessageBox::question(over, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

MessageDisplay::Unsaved MessageWindowDisplay::askAboutUnsaved(const QString& title, const QString& text) {
    const auto answer =
        QMessageBox::warning(QApplication::activeWindow(), title, text,
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Escape counts as Cancel in this box, and whatever is neither Save nor Discard is returned as
    // Cancel, so changes are given up only on an explicit Discard.
    if (answer == QMessageBox::Save) return Unsaved::Save;
    return answer == QMessageBox::Discard ? Unsaved::Discard : Unsaved::Cancel;
}

void SystemDesktop::openUrl(const QUrl& address) { QDesktopServices::openUrl(address); }

void SystemDesktop::openFile(const std::filesystem::path& file) {
    // Built as a local file, not parsed as an address, so a "#" or "%" in the name stays part of
    // the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(toText(file)));
}

// The remembered folder lives in the prompts object made here; a second call would start without
// it.
Seams systemSeams() {
    return {std::make_unique<DialogFilePrompts>(), std::make_unique<MessageWindowDisplay>(),
            std::make_unique<SystemDesktop>()};
}

}  // namespace orbelune::ui
