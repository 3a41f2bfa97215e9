// SPDX-License-Identifier: MIT
#include "library/packed_rows.h"

#include "library/packed_sounds.h"

namespace orbelune::library {

// Packs a file's sounds from its program rows, in order of position, into one buffer that each
// call empties and fills again; a row whose data are too short adds nothing.
PackedRows::PackedRows(Connection& db)
    : programs_(db.prepare("SELECT position, data FROM programs WHERE file_id = ?1 ORDER BY position")) {}

const std::vector<std::uint8_t>& PackedRows::ofFile(std::int64_t fileId) {
    packed_.clear();
    programs_.bind(1, fileId);
    while (programs_.step()) {
        appendPackedSound(packed_, static_cast<std::size_t>(programs_.integer(0)), programs_.blobView(1));
    }
    programs_.reset();
    return packed_;
}

}  // namespace orbelune::library
