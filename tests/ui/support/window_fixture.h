// SPDX-License-Identifier: MIT
// A main window on scripted seams, with helpers to find and drive its controls.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "ui/app.h"
#include "support/dumps.h"
#include "support/scripted_seams.h"
#include "ui/main_window.h"
#include "ui/tab_panel.h"

namespace orbelune::testing {

struct WindowFixture {
    App app;
    ScriptedSeams seams;
    ui::MainWindow window{app, seams.release()};
    ScratchFolder folder;

    // What the synth windows remember stays in the test's folder.
    WindowFixture() {
        app.synthSettingsFile = folder.path() / "synth.ini";
        app.windowSettingsFile = folder.path() / "windows.ini";
    }

    template <typename Control = QWidget>
    Control* control(const char* name) {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }

    QString text(const char* labelName) { return control<QLabel>(labelName)->text(); }
    bool enabled(const char* name) { return control(name)->isEnabled(); }
    void click(const char* buttonName) { QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton); }

    // The user's next answers to the file dialogs, in order; nothing cancels.
    void answer(std::initializer_list<OptionalPath> answers) {
        seams.prompts->answers.insert(seams.prompts->answers.end(), answers);
    }

    std::vector<ShownMessage>& messages() { return seams.messages->shown; }
    bool showedOnly(const ShownMessage& message) { return messages() == std::vector<ShownMessage>{message}; }
};

inline const ShownMessage kCancelledWithFullStop{"Operation aborted", "You haven't selected anything.", 2};
inline const ShownMessage kSameFile{"Error",
                                    "You cannot overwrite the same file.\nPlease, choose a different save file", 3};
inline const ShownMessage kCannotWrite{"Error", "Cannot write to destination folder", 3};

}  // namespace orbelune::testing

Q_DECLARE_METATYPE(orbelune::model::Bytes)
