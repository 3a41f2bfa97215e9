// SPDX-License-Identifier: MIT
#include "midi/change_pacing.h"

#include <algorithm>

namespace orbelune::midi {

// Spaces out the sends of each parameter by at least the pause and keeps only its latest value.
// set holds one waiting entry per parameter, due hands over those whose time has come and notes
// when they went, and the next set reckons from that note. A newer value keeps the waiting entry's
// place and time, so a steady drag cannot put the send off.
void ChangePacing::set(const ParameterSet& change, Clock::time_point now) {
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                      [&](const Waiting& w) { return w.change.number == change.number; });
    if (waiting != waiting_.end()) {
        waiting->change.value = change.value;
        return;
    }
    // Due a pause after this parameter last went, or at once.
    const auto sent = std::find_if(sent_.begin(), sent_.end(), [&](const Sent& s) { return s.number == change.number; });
    // With a pause of 5 ms and a send at 100, a change at 102 is due at 105, one at 110 at once.
    const Clock::time_point due = sent == sent_.end() ? now : std::max(now, sent->at + pause_);
    waiting_.push_back({change, due});
}

std::vector<ParameterSet> ChangePacing::due(Clock::time_point now) {
    std::vector<ParameterSet> going;
    std::vector<Waiting> still;
    for (const Waiting& w : waiting_) {
        if (w.due > now) {
            still.push_back(w);
            continue;
        }
        going.push_back(w.change);
        const auto sent = std::find_if(sent_.begin(), sent_.end(), [&](const Sent& s) { return s.number == w.change.number; });
        if (sent == sent_.end()) {
            sent_.push_back({w.change.number, now});
        } else {
            sent->at = now;
        }
    }
    waiting_ = std::move(still);
    // What went longer than a pause ago no longer holds its parameter back.
    std::erase_if(sent_, [&](const Sent& s) { return now - s.at >= pause_; });
    return going;
}

std::optional<ChangePacing::Clock::time_point> ChangePacing::nextDue() const {
    if (waiting_.empty()) return std::nullopt;
    return std::min_element(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) {
               return a.due < b.due;
           })->due;
}

}  // namespace orbelune::midi
