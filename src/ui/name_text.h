// SPDX-License-Identifier: MIT
// Program names, and the texts a user types to keep, in the windows, by the
// model's rules of them.
#pragma once

#include <QString>
#include <string>

#include "model/name_text.h"
#include "model/utf8.h"

namespace orbelune::ui {

// A name's stored bytes as the windows show it.
inline QString shownName(const std::string& nameBytes) { return QString::fromStdString(model::shownName(nameBytes)); }

// The library keeps each name byte as the Unicode character of its value.
inline std::string nameBytesOfLibraryName(const std::string& utf8) { return model::nameFromUtf8(utf8); }

// A text as typed, shown with "?" for each control character in it.
inline QString shownText(const QString& typed) { return QString::fromStdString(model::shownText(typed.toStdString())); }

}  // namespace orbelune::ui
