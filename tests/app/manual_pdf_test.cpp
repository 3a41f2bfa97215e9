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
    // The pictures (the bank editor's, the sounds like one) are drawn in,
    // not left as holes.
    std::size_t pictures = 0;
    for (std::size_t at = pdf.find("/Subtype /Image"); at != std::string::npos; at = pdf.find("/Subtype /Image", at + 1)) {
        ++pictures;
    }
    EXPECT_GE(pictures, 2u);
}

}  // namespace
