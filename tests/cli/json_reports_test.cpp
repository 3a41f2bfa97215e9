// SPDX-License-Identifier: MIT
// Every --json report is JSON, as Python's own reader reads it.
#include <gtest/gtest.h>

#include "json_forms.h"

namespace orbelune::cli {
namespace {

using testing::JsonForm;
using testing::runCli;

// The forms that need no synth here; the others run against the simulated
// DeepMind with the MIDI tests.
TEST(JsonReports, EveryCommandWithJsonPrintsWhatAJsonReaderTakes) {
    const testing::JsonFormFiles files;
    const std::set<std::string> withJson = testing::commandsWithJson();
    std::set<std::string> formed;
    std::size_t read = 0;
    for (const JsonForm& form : files.forms()) {
        EXPECT_TRUE(withJson.count(form.command)) << form.command << ": no such command with --json";
        formed.insert(form.command);
        if (form.synth != JsonForm::Synth::NotNeeded) continue;
        const auto result = runCli(form.words, form.input);
        EXPECT_EQ(result.status, 0) << ::testing::PrintToString(form.words) << "\n" << result.err;
        EXPECT_EQ(testing::refusalOfJson(result.out, form.lines, files.folder.path()), "")
            << ::testing::PrintToString(form.words) << "\n" << result.out;
        ++read;
    }
    for (const std::string& command : withJson) {
        EXPECT_TRUE(formed.count(command)) << command << " has --json but no line in json_forms.h";
    }
    EXPECT_GT(read, 20u);
}

}  // namespace
}  // namespace orbelune::cli
