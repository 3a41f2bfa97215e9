// SPDX-License-Identifier: MIT
// Program names in the windows, by the model's one name rule.
#pragma once

#include <QString>
#include <string>

#include "model/name_text.h"

namespace orbelune::ui {

// A name's stored bytes as the windows show it.
inline QString shownName(const std::string& nameBytes) { return QString::fromStdString(model::shownName(nameBytes)); }

// The library keeps each name byte as the Unicode character of its value.
inline std::string nameBytesOfLibraryName(const std::string& utf8) { return model::nameFromUtf8(utf8); }

}  // namespace orbelune::ui
