// SPDX-License-Identifier: MIT
// Programs on the clipboard and in drags: content as the bytes they hold, for
// a paste into any bank editor, and their names as text for anything else.
#pragma once

#include <QMimeData>
#include <optional>
#include <vector>

#include "model/bank_document.h"
#include "tools/tool_failure.h"

namespace orbelune::ui {

inline constexpr const char* kProgramsMimeType = "application/x-orbelune-programs";

// The content, empty ones included, with their names as plain text.
QMimeData* mimeOfSlots(const std::vector<model::Slot>& content);
// The content the data carry; nothing when they carry none or are damaged.
std::optional<std::vector<model::Slot>> slotsOfMime(const QMimeData* data);

// The first program that cannot be a record of a bank, named by its own
// name: pasted or opened as a bank, it would break every program after it.
std::optional<tools::reason::NotABankRecord> refusalToJoinABank(const std::vector<model::Slot>& content);

}  // namespace orbelune::ui
