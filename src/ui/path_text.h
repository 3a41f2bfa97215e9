// SPDX-License-Identifier: MIT
// File names travel as QString in the window and as paths in the core.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace orbelune::ui {

inline std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

inline QString toText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// What the tools show of a file: its last path component, never its folder.
inline QString fileNameOf(const std::filesystem::path& path) { return toText(path.filename()); }

// A folder's own name, also when its path ends with a separator.
inline QString folderNameOf(const std::filesystem::path& folder) {
    const std::filesystem::path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    return name.empty() ? toText(folder) : toText(name);
}

}  // namespace orbelune::ui
