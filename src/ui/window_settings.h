// SPDX-License-Identifier: MIT
// How the windows were left, for the next run: a window's size and place,
// its columns and panes, and the files the bank editors opened last. Kept in
// a file of Orbelune's own; with none, nothing is remembered.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <vector>

namespace orbelune::ui {

// Each as Qt saves it (saveGeometry, saveState); empty when not remembered.
struct WindowLayout {
    QByteArray geometry;
    QByteArray columns;
    QByteArray panes;
};

WindowLayout rememberedLayout(const std::filesystem::path& file, const QString& window);
// A file that cannot be written is no harm: the window opens as at first.
void rememberLayout(const std::filesystem::path& file, const QString& window, const WindowLayout& layout);

// The files opened or saved last, the newest first, at most kRecentFiles.
inline constexpr std::size_t kRecentFiles = 10;
std::vector<std::filesystem::path> recentFiles(const std::filesystem::path& file);
void rememberRecentFile(const std::filesystem::path& file, const std::filesystem::path& opened);
void forgetRecentFiles(const std::filesystem::path& file);

}  // namespace orbelune::ui
