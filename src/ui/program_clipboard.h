// SPDX-License-Identifier: MIT
// Programs on the clipboard and in drags: content as the bytes they hold, for
// a paste into any bank editor, and their names as text for anything else.
#pragma once

#include <QMimeData>
#include <optional>
#include <vector>

#include "model/bank_document.h"

namespace orbelune::ui {

inline constexpr const char* kProgramsMimeType = "application/x-orbelune-programs";

// The content, empty ones included, with their names as plain text.
QMimeData* mimeOfSlots(const std::vector<model::Slot>& content);
// The content the data carry; nothing when they carry none or are damaged.
std::optional<std::vector<model::Slot>> slotsOfMime(const QMimeData* data);

}  // namespace orbelune::ui
