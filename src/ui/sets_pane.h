// SPDX-License-Identifier: MIT
// The library's sets beside its table: a set's sounds in order, filled by
// dragging programs in (or with the programs selected), reordered by
// dragging or with Alt+Up and Alt+Down, and opened or sent as a bank.
#pragma once

#include <QListWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/library.h"
#include "model/bank_document.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orbelune::ui {

class WindowServices;

// Takes programs dragged in from anywhere that drags them (the library's
// table, a bank editor), and its own sounds dragged to another place.
class SetSoundsList : public QListWidget {
    Q_OBJECT
public:
    explicit SetSoundsList(QWidget* parent = nullptr);

signals:
    void programsDropped(const std::vector<model::Slot>& programs);
    void moveAsked(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class SetsPane : public QWidget {
    Q_OBJECT
public:
    // reader and writer give the window's connections to the library, the
    // one that only reads and the one that writes, or nothing after saying
    // why: looking at sets never opens the library for writing. selected
    // gives the programs selected in the table.
    SetsPane(const WindowServices& services, std::function<library::Library*()> reader,
             std::function<library::Library*()> writer, std::function<std::vector<model::Slot>()> selected,
             QWidget* parent = nullptr);

    // The sets as the library holds them now, the one shown kept.
    void reload();
    QString currentSet() const;
    void showSet(const QString& name);
    // Puts the programs' sounds at the end of the set shown.
    void addPrograms(const std::vector<model::Slot>& programs);

signals:
    // What a change did or why it did not, for the window's status line.
    void said(const QString& text);

private:
    void showSounds();
    void makeSet();
    void deleteSet();
    void removeSelected();
    void move(int from, int to);
    void moveSelected(int by);
    void openInBankEditor();
    void sendToSynth();
    // The set shown as a new bank editor, lettered when asked; nothing,
    // after saying why, when there is no set or no sound of it in any file.
    class BankEditorWindow* openAsBank(std::optional<std::uint8_t> bankByte);

    const WindowServices& services_;
    std::function<library::Library*()> reader_;
    std::function<library::Library*()> writer_;
    std::function<std::vector<model::Slot>()> selected_;

    QComboBox* setChooser = nullptr;
    QLineEdit* newSetField = nullptr;
    QPushButton* deleteSetButton = nullptr;
    SetSoundsList* setSounds = nullptr;
    QPushButton* addSelectedButton = nullptr;
    QPushButton* removeSoundButton = nullptr;
    QPushButton* openSetButton = nullptr;
    QComboBox* sendBankLetter = nullptr;
    QPushButton* sendSetButton = nullptr;
};

}  // namespace orbelune::ui
