// SPDX-License-Identifier: MIT
#include "ui/window_services.h"

#include "library/messages.h"
#include "midi/messages.h"
#include "tools/messages.h"

namespace orbelune::ui {

// Turns each kind of result into a message and picks how it is shown: over a given window when one
// is set, by the plain calls of MessageDisplay otherwise. The showMessage overloads all end in the
// one taking title, text and kind, and the layers' outcomes and failures first pass through their
// own messageFor. App, prompts and messages are held by reference, so they must outlive this
// object and each copy that over() makes.
WindowServices::WindowServices(App& app, FilePrompts& prompts, MessageDisplay& messages, Doors doors)
    : app_(app), prompts_(prompts), messages_(messages), doors_(std::move(doors)) {}

QString WindowServices::sysExFilter() const { return app_.myTypes.front().dialogFilter(); }

// The copy shares the same app, prompts and messages, and the original keeps its own window_. The
// pointer is not owned and nothing here clears it, so the window must outlive the copy's use.
WindowServices WindowServices::over(QWidget* window) const {
    WindowServices services = *this;
    services.window_ = window;
    return services;
}

bool WindowServices::confirm(const QString& title, const QString& text) const {
    return window_ ? messages_.confirmOver(window_, title, text) : messages_.confirm(title, text);
}

void WindowServices::showMessage(const QString& title, const QString& text, int kind) const {
    if (window_) return messages_.showMessageOver(window_, title, text, static_cast<tools::MessageKind>(kind));
    messages_.showMessage(title, text, static_cast<tools::MessageKind>(kind));
}

void WindowServices::showMessage(const tools::Message& message) const {
    showMessage(QString::fromStdString(message.title), QString::fromStdString(message.text),
                static_cast<int>(message.kind));
}

void WindowServices::showMessage(const tools::Outcome& outcome) const { showMessage(tools::messageFor(outcome)); }
void WindowServices::showMessage(const midi::MidiOutcome& outcome) const { showMessage(midi::messageFor(outcome)); }
void WindowServices::showMessage(const library::LibraryOutcome& outcome) const {
    showMessage(library::messageFor(outcome));
}
void WindowServices::showMessage(const tools::ToolFailure& failure) const { showMessage(tools::messageFor(failure)); }
void WindowServices::showMessage(const midi::MidiFailure& failure) const { showMessage(midi::messageFor(failure)); }
void WindowServices::showMessage(const library::LibraryFailure& failure) const {
    showMessage(library::messageFor(failure));
}

}  // namespace orbelune::ui
