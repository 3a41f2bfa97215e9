// SPDX-License-Identifier: MIT
#include "ui/window_settings.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "ui/path_text.h"

namespace orbelune::ui {

namespace {

// Keeps window layouts and the recent-file list in one INI file, opened anew through QSettings at
// each call. An empty path makes the reads return nothing and the writes do nothing. Changes go
// through writeTo, while the reads open the file themselves. Layout keys begin with the window's
// name, so each name has its own values beside the shared recent list.
const QString kRecentKey = QStringLiteral("bankEditor/recentFiles");

void writeTo(const std::filesystem::path& file, const std::function<void(QSettings&)>& write) {
    if (file.empty()) return;
    std::error_code ignored;
    // QSettings needs a folder to write in. An error here is dropped, since a layout that is not
    // kept must not stop the caller.
    std::filesystem::create_directories(file.parent_path(), ignored);
    QSettings stored(toText(file), QSettings::IniFormat);
    write(stored);
    stored.sync();
}

}  // namespace

WindowLayout rememberedLayout(const std::filesystem::path& file, const QString& window) {
    if (file.empty()) return {};
    const QSettings stored(toText(file), QSettings::IniFormat);
    return {stored.value(window + QStringLiteral("/geometry")).toByteArray(),
            stored.value(window + QStringLiteral("/columns")).toByteArray(),
            stored.value(window + QStringLiteral("/panes")).toByteArray()};
}

void rememberLayout(const std::filesystem::path& file, const QString& window, const WindowLayout& layout) {
    writeTo(file, [&](QSettings& stored) {
        stored.setValue(window + QStringLiteral("/geometry"), layout.geometry);
        stored.setValue(window + QStringLiteral("/columns"), layout.columns);
        stored.setValue(window + QStringLiteral("/panes"), layout.panes);
    });
}

std::vector<std::filesystem::path> recentFiles(const std::filesystem::path& file) {
    if (file.empty()) return {};
    const QSettings stored(toText(file), QSettings::IniFormat);
    std::vector<std::filesystem::path> recent;
    for (const QString& path : stored.value(kRecentKey).toStringList()) {
        // The limit holds on reading too, so a longer list in the file still comes back as ten.
        if (recent.size() == kRecentFiles) break;
        if (!path.isEmpty()) recent.push_back(toPath(path));
    }
    return recent;
}

void rememberRecentFile(const std::filesystem::path& file, const std::filesystem::path& openedAsNamed) {
    // The same file however it was reached, from whatever folder.
    std::error_code failed;
    // This works on the text of the path: from /home/u, "banks/../a.syx" becomes "/home/u/a.syx".
    // Symbolic links are not resolved, so a file reached through a link counts as another entry.
    const std::filesystem::path opened = std::filesystem::absolute(openedAsNamed, failed).lexically_normal();
    if (failed || opened.empty()) return;
    std::vector<std::filesystem::path> recent = recentFiles(file);
    // Taking the old entry out first moves a reopened file to the front without a duplicate: a, b,
    // c with c opened becomes c, a, b. A full list then loses no other entry.
    std::erase(recent, opened);
    recent.insert(recent.begin(), opened);
    if (recent.size() > kRecentFiles) recent.resize(kRecentFiles);
    QStringList paths;
    for (const std::filesystem::path& path : recent) paths << toText(path);
    writeTo(file, [&](QSettings& stored) { stored.setValue(kRecentKey, paths); });
}

void forgetRecentFiles(const std::filesystem::path& file) {
    writeTo(file, [](QSettings& stored) { stored.remove(kRecentKey); });
}

}  // namespace orbelune::ui
