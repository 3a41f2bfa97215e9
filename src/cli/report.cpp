// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <algorithm>

#include "tools/messages.h"

namespace orbelune::cli {

void printMessage(std::ostream& stream, const tools::Message& message, const std::string& about) {
    if (!message.detail.empty()) {
        stream << "orbelune-cli: " << message.detail << "\n";
        return;
    }
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (!about.empty()) stream << about << ": ";
    stream << message.title << ": " << text << "\n";
}

int reportOutcome(const tools::Message& outcome, Console& console, const std::string& about) {
    if (outcome.kind != tools::MessageKind::Success) {
        printMessage(console.err, outcome, about);
        return kExitRefused;
    }
    if (!console.quiet) console.out << outcome.text << "\n";
    return 0;
}

int reportOutcome(const tools::Outcome& outcome, Console& console, const std::string& about) {
    return reportOutcome(tools::messageFor(outcome), console, about);
}

int reportOutcome(const model::Failure& failure, Console& console, const std::string& about) {
    printMessage(console.err, tools::messageFor(failure), about);
    return kExitRefused;
}

}  // namespace orbelune::cli
