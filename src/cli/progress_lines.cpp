// SPDX-License-Identifier: MIT
#include "cli/progress_lines.h"

#include <optional>
#include <utility>

namespace orbelune::cli {

midi::Progress progressLines(std::ostream& err, bool terminal, std::string doing, ProgressClock now) {
    if (terminal) {
        return [&err, doing = std::move(doing)](std::size_t done, std::size_t total) {
            err << "\r" << doing << " " << done << "/" << total << (done == total ? "\n" : "") << std::flush;
        };
    }
    return [&err, doing = std::move(doing), now = std::move(now),
            last = std::optional<std::chrono::steady_clock::time_point>()](std::size_t done, std::size_t total) mutable {
        const auto at = now();
        if (!last) {
            last = at;
            return;
        }
        if (at - *last < kProgressLogged) return;
        last = at;
        err << doing << " " << done << "/" << total << "\n" << std::flush;
    };
}

}  // namespace orbelune::cli
