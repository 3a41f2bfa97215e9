// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>

#include "sysex/message.h"
#include "sysex/private_temp_folder.h"

namespace orbelune::cli {

enum class Expected { Program, Bank };

struct AcceptedSource {
    // The file to read: the source itself, or its repaired copy.
    std::optional<std::filesystem::path> readable;
    // Why the source was refused, as the window would say it.
    std::optional<sysex::Message> refusal;
};

// Takes a source in as the window's loads do: the gate, the load rules of
// the kind expected, and the repair of a padded dump into the temporary folder.
AcceptedSource acceptSource(const std::filesystem::path& source, Expected kind, sysex::PrivateTempFolder& temp);

}  // namespace orbelune::cli
