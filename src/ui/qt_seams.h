// SPDX-License-Identifier: MIT
// The seams as a user meets them: Qt's dialogs, the message window and the
// desktop's launcher. Dialogs belong to the window that is active when they open.
#pragma once

#include "ui/seams.h"

namespace orbelune::ui {

class DialogFilePrompts : public FilePrompts {
public:
    OptionalPath openFile(const QString& title, const QString& filter) override;
    OptionalPath saveFile(const QString& title, const QString& filter, const QString& proposedName) override;
    OptionalPath chooseFolder(const QString& title) override;
};

class MessageWindowDisplay : public MessageDisplay {
public:
    void showMessage(const QString& title, const QString& text, int kind) override;
};

class SystemDesktop : public Desktop {
public:
    void openUrl(const QUrl& address) override;
    void openFile(const std::filesystem::path& file) override;
};

Seams systemSeams();

}  // namespace orbelune::ui
