// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <filesystem>
#include <vector>

namespace orbelune::ui {

// The look shared by the four program lists: one column, no heading, and
// every other row tinted, starting with the first; a selected row shows the
// selection highlight instead of the tint.
class ProgramList : public QListWidget {
    Q_OBJECT
public:
    explicit ProgramList(QWidget* parent = nullptr);

    static const QColor kTint;
};

// A program list that takes SysEx files dropped on it. Only ".syx" files and
// folders (which the receiver refuses itself) are accepted; other items are
// left out of the drop.
class FileDropList : public ProgramList {
    Q_OBJECT
public:
    explicit FileDropList(QWidget* parent = nullptr);

signals:
    // The accepted items in the order of the drag.
    void filesDropped(const std::vector<std::filesystem::path>& items);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace orbelune::ui
