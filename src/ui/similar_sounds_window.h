// SPDX-License-Identifier: MIT
// Sounds like this one: the library's programs nearest a sound, nearest
// first with their distance, found beside the window. Space plays the one
// at the cursor through the synth session every window shares; rows drag
// onto a bank editor as programs.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>

#include "library/search_scope.h"
#include "model/sound_distance.h"
#include "tools/duplicates.h"
#include "ui/near_sounds_view.h"

namespace orbelune::ui {

class BackgroundJob;
class WindowServices;

class SimilarSoundsWindow : public QWidget {
    Q_OBJECT
public:
    // How many programs are listed.
    static constexpr std::size_t kListed = 25;

    // title: the sound's name as the window names it. itself: where the
    // library holds the program asked about, left out of the list. scope:
    // the programs looked among, the hidden sounds out unless it asks.
    SimilarSoundsWindow(const WindowServices& services, std::filesystem::path libraryFile, const QString& title,
                        const model::SoundBytes& sound, std::optional<tools::ProgramPlace> itself,
                        library::SearchScope scope = {}, QWidget* parent = nullptr);
    ~SimilarSoundsWindow() override;

    NearSoundsModel* model() const { return view_->model(); }
    bool searching() const;

signals:
    void searched();

private:
    NearSoundsView* view_ = nullptr;
    BackgroundJob* search_ = nullptr;
};

// Opens the window for a sound, over the window asking; a library that
// cannot be searched is said in the window.
void showSoundsLike(const WindowServices& services, const std::filesystem::path& libraryFile, const QString& title,
                    const model::SoundBytes& sound, std::optional<tools::ProgramPlace> itself,
                    const library::SearchScope& scope, QWidget* over);

}  // namespace orbelune::ui
