// SPDX-License-Identifier: MIT
#include "ui/preferences_window.h"

#include "model/dump_layout.h"
#include "ui/controls.h"

namespace orbelune::ui {

// Lets the user pick a MIDI channel and writes it straight into the shared App. The constructor
// adds the first entry, and Event_Open adds the rest and selects the current channel. The change
// handler is connected only after that, so filling the list does not write to the App.
PreferencesWindow::PreferencesWindow(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
    setObjectName(QStringLiteral("preferencesWindow"));
    setWindowTitle(tr("Untitled"));
    setFixedSize(326, 127);
    setWindowModality(Qt::ApplicationModal);

    addLabel(this, "Label1", tr("Choose MIDI receive channel:"), QRect(20, 20, 194, 20), 12);
    gui_MIDIChannel = new QComboBox(this);
    gui_MIDIChannel->setObjectName(QStringLiteral("gui_MIDIChannel"));
    gui_MIDIChannel->setGeometry(226, 18, 80, 20);
    gui_MIDIChannel->addItem(QStringLiteral("1"));
    PushButton1 = new QPushButton(tr("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(226, 87, 80, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);

    Event_Open();
    connect(gui_MIDIChannel, &QComboBox::currentIndexChanged, this, &PreferencesWindow::gui_MIDIChannel_Change);
}

void PreferencesWindow::Event_Open() {
    // Starts one above the lowest channel because the constructor has already added the entry "1".
    for (int channel = model::kLowestChannel + 1; channel <= model::kHighestChannel; ++channel) {
        gui_MIDIChannel->addItem(QString::number(channel));
    }
    // Indexes count from 0 and the entries from 1, so channel 5 is at index 4.
    gui_MIDIChannel->setCurrentIndex(app_.CanaleMIDI - 1);
}

void PreferencesWindow::gui_MIDIChannel_Change() {
    // Takes the number from the entry's text, so no index offset is needed here.
    app_.CanaleMIDI = static_cast<std::int8_t>(gui_MIDIChannel->currentText().toInt());
}

}  // namespace orbelune::ui
