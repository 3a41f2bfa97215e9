// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

namespace orbelune::ui {

enum class Icon {
    Open,
    Save,
    FindReplace,
    Undo,
    Up,
    Down,
    Add,
    Remove,
    Warning,
    Error,
    Ok,
};

// The desktop theme's icon of that name, or Qt's own standard icon when the
// theme has none.
QIcon icon(Icon which);

// The theme name of the icon, which the window also keeps on each control
// that shows it.
QString iconName(Icon which);

}  // namespace orbelune::ui
