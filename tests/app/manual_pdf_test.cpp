// SPDX-License-Identifier: MIT
// The manual the build renders is a whole PDF document.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

std::string manual() {
    std::ifstream in(ORBELUNE_MANUAL, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Manual, IsAPdfOfSeveralPages) {
    const std::string pdf = manual();
    ASSERT_GT(pdf.size(), 10'000u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
    std::smatch count;
    ASSERT_TRUE(std::regex_search(pdf, count, std::regex("/Type /Pages[^>]*/Count (\\d+)")));
    EXPECT_GE(std::stoi(count[1]), 4);
    // The bank editor's picture is drawn in, not left as a hole.
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
}

}  // namespace
