// SPDX-License-Identifier: MIT
// Seams that play a user's scripted answers and record what the window showed
// and opened.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "ui/seams.h"

namespace orbelune::testing {

using ui::OptionalPath;

struct PromptCall {
    QString kind;  // "open", "save" or "folder"
    QString title;
    QString filter;
    QString proposedName;
};

class ScriptedPrompts : public ui::FilePrompts {
public:
    // The answers, in the order the window will ask; nothing means cancel.
    std::deque<OptionalPath> answers;
    std::vector<PromptCall> calls;

    OptionalPath openFile(const QString& title, const QString& filter) override {
        return answer({QStringLiteral("open"), title, filter, QString()});
    }
    OptionalPath saveFile(const QString& title, const QString& filter, const QString& proposedName) override {
        return answer({QStringLiteral("save"), title, filter, proposedName});
    }
    OptionalPath chooseFolder(const QString& title) override {
        return answer({QStringLiteral("folder"), title, QString(), QString()});
    }

private:
    OptionalPath answer(PromptCall call) {
        calls.push_back(std::move(call));
        if (answers.empty()) return std::nullopt;
        OptionalPath next = answers.front();
        answers.pop_front();
        return next;
    }
};

struct ShownMessage {
    QString title;
    QString text;
    int kind;

    bool operator==(const ShownMessage&) const = default;
};

class RecordingMessages : public ui::MessageDisplay {
public:
    std::vector<ShownMessage> shown;
    // Runs while the message is up, before the user presses "OK".
    std::function<void(const ShownMessage&)> whileShown;

    void showMessage(const QString& title, const QString& text, tools::MessageKind kind) override {
        shown.push_back({title, text, static_cast<int>(kind)});
        if (whileShown) whileShown(shown.back());
    }

    // The window each message and question was shown over, where a window
    // asked for its own; nothing for the window active then.
    std::vector<const QWidget*> shownOver;
    std::vector<const QWidget*> askedOver;
    void showMessageOver(QWidget* window, const QString& title, const QString& text, tools::MessageKind kind) override {
        shownOver.resize(shown.size());
        shownOver.push_back(window);
        showMessage(title, text, kind);
    }
    bool confirmOver(QWidget* window, const QString& title, const QString& text) override {
        askedOver.resize(asked.size());
        askedOver.push_back(window);
        return confirm(title, text);
    }

    // The questions asked, and the user's answer to the next ones.
    std::vector<ShownMessage> asked;
    bool answersYes = true;
    bool confirm(const QString& title, const QString& text) override {
        asked.push_back({title, text, 0});
        return answersYes;
    }
    Unsaved unsavedAnswer = Unsaved::Cancel;
    Unsaved askAboutUnsaved(const QString& title, const QString& text) override {
        asked.push_back({title, text, 0});
        return unsavedAnswer;
    }
};

class RecordingDesktop : public ui::Desktop {
public:
    QStringList openedUrls;
    std::vector<std::filesystem::path> openedFiles;
    // Runs as a file is opened.
    std::function<void(const std::filesystem::path&)> whenOpened;

    void openUrl(const QUrl& address) override { openedUrls << address.toString(); }
    void openFile(const std::filesystem::path& file) override {
        openedFiles.push_back(file);
        if (whenOpened) whenOpened(file);
    }
};

// A main window on scripted seams, which stay reachable through the pointers.
struct ScriptedSeams {
    ScriptedPrompts* prompts = new ScriptedPrompts;
    RecordingMessages* messages = new RecordingMessages;
    RecordingDesktop* desktop = new RecordingDesktop;

    ui::Seams release() {
        return {std::unique_ptr<ui::FilePrompts>(prompts), std::unique_ptr<ui::MessageDisplay>(messages),
                std::unique_ptr<ui::Desktop>(desktop)};
    }
};

}  // namespace orbelune::testing
