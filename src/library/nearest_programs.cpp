// SPDX-License-Identifier: MIT
#include "library/nearest_programs.h"

#include <exception>
#include <thread>

#include "library/packed_sounds.h"
#include "library/schema.h"
#include "library/scoped_sql.h"
#include "model/nearest_sounds.h"

namespace orbelune::library {
namespace {

// The nearest among the programs of the files whose ids are in [first, last]
// and in the scope. Each sound is measured roughly first, and exactly only
// when it could be among the nearest: most are far.
void scanForNearest(Connection& db, std::int64_t first, std::int64_t last, const model::DistanceFrom& from,
                    const PlacesInScope& inScope, std::optional<std::uint64_t> leftOut, model::NearestSounds& kept) {
    Statement scan = db.prepare("SELECT file_id, sounds FROM packed_sounds WHERE file_id BETWEEN ?1 AND ?2");
    scan.bind(1, first).bind(2, last);
    while (scan.step()) {
        const std::int64_t file = scan.integer(0);
        const std::span<const std::uint8_t> sounds = scan.blobView(1);
        // A tail shorter than one record is not read.
        for (std::size_t at = 0; at + kPackedSoundSize <= sounds.size(); at += kPackedSoundSize) {
            const std::uint8_t* sound = sounds.data() + at + kPackedPositionSize;
            // The rough distance less its margin is the least the exact one can be: if even that
            // would not be kept, the place need not be worked out.
            if (!kept.wouldKeep(from.roughlyTo(sound) - model::DistanceFrom::kRoughness)) continue;
            const std::uint64_t place =
                placeKey(file, static_cast<std::int64_t>(positionOfPacked(sounds.data() + at)));
            // An empty leftOut equals no place, so nothing is dropped then.
            if (place == leftOut || !inScope.holds(place)) continue;
            kept.consider(place, from.to(sound));
        }
    }
}

}  // namespace

// Two threads each scan a range of file ids into a collection of their own; the two are merged,
// and only the places that remain are read as rows.
std::vector<NearProgram> nearest(Library& library, const model::SoundBytes& sound, const SearchScope& scope,
                                 std::size_t count, std::optional<double> within,
                                 const std::optional<tools::ProgramPlace>& leftOut) {
    Connection& db = library.connection();
    requireHeld(db, reason::OlderLacks::PackedSounds);
    std::optional<std::uint64_t> leftOutPlace;
    // A file the library does not hold leaves leftOutPlace empty, and no program is left out.
    if (leftOut) {
        Statement place = db.prepare("SELECT id FROM files WHERE path = ?1");
        place.bind(1, keptPath(leftOut->file).string());
        if (place.step()) leftOutPlace = placeKey(place.integer(0), static_cast<std::int64_t>(leftOut->position));
    }
    std::int64_t lastFile = 0;
    {
        // max over no files is null, which coalesce makes 0.
        Statement files = db.prepare("SELECT coalesce(max(id), 0) FROM files");
        if (files.step()) lastFile = files.integer(0);
    }
    const PlacesInScope inScope(db, scope);
    const model::DistanceFrom from(sound);
    model::NearestSounds kept(count, within);
    // Half the files on another core, through a connection of its own.
    const std::int64_t middle = lastFile / 2;
    // Split by id, not by number of programs: with a last id of 7, ids 0 to 3 are scanned here and
    // 4 to 7 there. With no files the other range is 1 to 0, which is empty.
    model::NearestSounds keptThere(count, within);
    std::exception_ptr failedThere;
    std::thread there([&] {
        // An exception that left a thread's function would end the process, so it is carried over
        // and thrown again after the join.
        try {
            Connection other(library.file(), Access::ReadOnly);
            scanForNearest(other, middle + 1, lastFile, from, inScope, leftOutPlace, keptThere);
        } catch (...) {
            failedThere = std::current_exception();
        }
    });
    try {
        scanForNearest(db, 0, middle, from, inScope, leftOutPlace, kept);
    } catch (...) {
        // Destroying a thread not yet joined ends the process too, and it still uses this
        // function's locals by reference.
        there.join();
        throw;
    }
    there.join();
    if (failedThere) std::rethrow_exception(failedThere);
    kept.merge(keptThere);

    std::vector<NearProgram> found;
    Statement rowAt = rowAtPlace(db);
    for (const model::NearSound& near : kept.nearest()) {
        rowAt.reset();
        // The order is the place key, file id above and position in the low 32 bits: 12884901893
        // is file 3, position 5.
        rowAt.bind(1, static_cast<std::int64_t>(near.order >> 32))
            .bind(2, static_cast<std::int64_t>(near.order & 0xFFFFFFFF));
        // A place without a row is passed over, so fewer than count may come back.
        if (rowAt.step()) found.push_back({rowOf(rowAt), near.distance});
    }
    return found;
}

}  // namespace orbelune::library
