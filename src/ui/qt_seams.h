// SPDX-License-Identifier: MIT
// The seams as a user meets them: Qt's dialogs, the message window and the
// desktop's launcher. Dialogs belong to the window that is active when they open.
#pragma once

#include <QFileDialog>

#include "ui/seams.h"

namespace orbelune::ui {

// Each dialog opens in the folder of the last answer given in this run; a
// saved name typed without a suffix gets the first one of the filter.
class DialogFilePrompts : public FilePrompts {
public:
    OptionalPath openFile(const QString& title, const QString& filter) override;
    OptionalPath saveFile(const QString& title, const QString& filter, const QString& proposedName) override;
    OptionalPath chooseFolder(const QString& title) override;

private:
    void startInLastFolder(QFileDialog& dialog) const;
    OptionalPath answer(QFileDialog& dialog);

    QString lastFolder_;
};

// "syx" for "SysEx (*.syx)", "html" for "Web page (*.html *.htm)"; empty without one.
QString defaultSuffixOf(const QString& filter);

class MessageWindowDisplay : public MessageDisplay {
public:
    void showMessage(const QString& title, const QString& text, tools::MessageKind kind) override;
    bool confirm(const QString& title, const QString& text) override;
    Unsaved askAboutUnsaved(const QString& title, const QString& text) override;
    void showMessageOver(QWidget* window, const QString& title, const QString& text, tools::MessageKind kind) override;
    bool confirmOver(QWidget* window, const QString& title, const QString& text) override;
};

class SystemDesktop : public Desktop {
public:
    void openUrl(const QUrl& address) override;
    void openFile(const std::filesystem::path& file) override;
};

Seams systemSeams();

}  // namespace orbelune::ui
