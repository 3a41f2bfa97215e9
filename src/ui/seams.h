// SPDX-License-Identifier: MIT
// What the window asks of the user and of the desktop, one narrow interface
// per kind of question, so that tests can script the answers.
#pragma once

#include <QString>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <optional>

#include "tools/message.h"

class QWidget;

namespace orbelune::ui {

using OptionalPath = std::optional<std::filesystem::path>;

class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // filter as file dialogs take it, e.g. "SysEx (*.syx)". Nothing when cancelled.
    virtual OptionalPath openFile(const QString& title, const QString& filter) = 0;
    virtual OptionalPath saveFile(const QString& title, const QString& filter, const QString& proposedName) = 0;
    virtual OptionalPath chooseFolder(const QString& title) = 0;
};

class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    // Returns once the user has closed the message.
    virtual void showMessage(const QString& title, const QString& text, tools::MessageKind kind) = 0;
    // A yes-or-no question before something that cannot be undone; true
    // only when the user said yes.
    virtual bool confirm(const QString& title, const QString& text) = 0;
    // Before closing what has unsaved changes.
    enum class Unsaved { Save, Discard, Cancel };
    virtual Unsaved askAboutUnsaved(const QString& title, const QString& text) = 0;
    // The same, over the window named rather than the one active: a window
    // whose work ends while the user is in another says so over itself.
    virtual void showMessageOver(QWidget* window, const QString& title, const QString& text, tools::MessageKind kind) {
        (void)window;
        showMessage(title, text, kind);
    }
    virtual bool confirmOver(QWidget* window, const QString& title, const QString& text) {
        (void)window;
        return confirm(title, text);
    }
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openUrl(const QUrl& address) = 0;
    virtual void openFile(const std::filesystem::path& file) = 0;
};

struct Seams {
    std::unique_ptr<FilePrompts> prompts;
    std::unique_ptr<MessageDisplay> messages;
    std::unique_ptr<Desktop> desktop;
};

}  // namespace orbelune::ui
