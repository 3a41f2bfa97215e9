// SPDX-License-Identifier: MIT
#include "support/three_sounds.h"

namespace orbelune::testing {

// Makes three records by listing data byte and value pairs for programOfSettings, which zeroes the
// rest of the sound.
Bytes choirRecord() {
    return programOfSettings(0, "Choir",
                             {{0, 101}, {2, 1}, {39, 101}, {46, 1}, {85, 0}, {95, 201}, {166, 10}, {179, 17}, {241, 128}},
                             2);
}

// Byte 95 at 128 is amount 0, as the choir's 201 is 201 - 128 = +73.
Bytes synthBassRecord() {
    return programOfSettings(1, "Synth Bass I", {{0, 133}, {2, 1}, {5, 1}, {14, 0}, {39, 52}, {85, 4}, {95, 128}}, 1);
}

Bytes snareDrumRecord() {
    return programOfSettings(2, "Snare Drum",
                             {{39, 216}, {85, 10}, {119, 14}, {123, 128}, {157, 120}, {218, 100}, {239, ' '}}, 10);
}

}  // namespace orbelune::testing
