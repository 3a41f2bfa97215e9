// SPDX-License-Identifier: MIT
// What a window beside the main one needs of Orbelune: the dialogs and the
// messages, the state the tabs share, the one synth session, and the ways to
// open another window or hand a file to the tabs. The main window makes it;
// a window holds it instead of the main window itself.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "library/library_failure.h"
#include "midi/midi_failure.h"
#include "model/bank_document.h"
#include "tools/message.h"
#include "tools/outcome.h"
#include "ui/app.h"
#include "ui/seams.h"

namespace orbelune::ui {

class BankEditorWindow;
class SynthSession;

class WindowServices {
public:
    // The doors to the rest of the program, each opened by the main window.
    struct Doors {
        std::function<std::shared_ptr<SynthSession>()> synthSession;
        std::function<BankEditorWindow*(const std::optional<std::filesystem::path>&)> openBankFile;
        std::function<BankEditorWindow*(std::vector<model::Slot>)> openBankOf;
        // The file into the tab that takes it, the main window brought forward.
        std::function<void(const std::filesystem::path&)> openInTabs;
    };

    WindowServices(App& app, FilePrompts& prompts, MessageDisplay& messages, Doors doors);
    // The same services, whose messages and questions come up over that
    // window whichever window is active then.
    WindowServices over(QWidget* window) const;

    App& app() const { return app_; }
    FilePrompts& prompts() const { return prompts_; }
    MessageDisplay& messages() const { return messages_; }
    // The one connection to the synth every window shares.
    std::shared_ptr<SynthSession> synthSession() const { return doors_.synthSession(); }
    BankEditorWindow* openBankEditor(const std::optional<std::filesystem::path>& file = std::nullopt) const {
        return doors_.openBankFile(file);
    }
    BankEditorWindow* openBankEditor(std::vector<model::Slot> programs) const {
        return doors_.openBankOf(std::move(programs));
    }
    void openInTabs(const std::filesystem::path& file) const { doors_.openInTabs(file); }
    // The filter of every SysEx open and save dialog.
    QString sysExFilter() const;

    // True only when the user said yes; No is the default.
    bool confirm(const QString& title, const QString& text) const;
    // Returns once the user has closed the message.
    void showMessage(const QString& title, const QString& text, int kind) const;
    void showMessage(const tools::Message& message) const;
    // Each layer's outcome, or its failure alone.
    void showMessage(const tools::Outcome& outcome) const;
    void showMessage(const midi::MidiOutcome& outcome) const;
    void showMessage(const library::LibraryOutcome& outcome) const;
    void showMessage(const tools::ToolFailure& failure) const;
    void showMessage(const midi::MidiFailure& failure) const;
    void showMessage(const library::LibraryFailure& failure) const;
    // A file's or a parameter's failure, or a tool's reason, as the tool's failure.
    template <typename Why>
        requires(std::is_constructible_v<tools::ToolFailure, const Why&> && !std::is_same_v<Why, tools::ToolFailure>)
    void showMessage(const Why& why) const {
        showMessage(tools::ToolFailure(why));
    }

private:
    App& app_;
    FilePrompts& prompts_;
    MessageDisplay& messages_;
    Doors doors_;
    QWidget* window_ = nullptr;
};

}  // namespace orbelune::ui
