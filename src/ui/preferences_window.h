// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "ui/app.h"

namespace orbelune::ui {

// preferencesWindow: the MIDI receive channel written into the dumps the tools
// produce. A choice takes effect at once; "OK" only closes the window.
class PreferencesWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesWindow(App& app, QWidget* parent = nullptr);

private:
    void Event_Open();
    void gui_MIDIChannel_Change();

    App& app_;
    QComboBox* gui_MIDIChannel;
    QPushButton* PushButton1;
};

}  // namespace orbelune::ui
