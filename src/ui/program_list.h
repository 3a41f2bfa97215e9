// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>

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

}  // namespace orbelune::ui
