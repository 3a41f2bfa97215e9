// SPDX-License-Identifier: MIT
// Program names in the windows, by the model's one name rule.
#pragma once

#include <QString>
#include <string>

#include "model/name_text.h"

namespace orbelune::ui {

// A name's stored bytes as the windows show it.
inline QString shownName(const std::string& nameBytes) { return QString::fromStdString(model::shownName(nameBytes)); }

// The library keeps each name byte as the Unicode character of its value, so
// Latin-1 gives the stored bytes back exactly.
inline std::string nameBytesOfLibraryName(const std::string& utf8) {
    return QString::fromStdString(utf8).toLatin1().toStdString();
}

}  // namespace orbelune::ui
