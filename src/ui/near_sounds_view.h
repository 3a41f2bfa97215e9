// SPDX-License-Identifier: MIT
// A list of programs found by their sounds, with their distance: what the
// windows of sounds like one and of near duplicates show. Space plays the
// program at the cursor through the synth session every window shares;
// rows drag onto a bank editor as programs.
#pragma once

#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <vector>

#include "library/nearest_programs.h"
#include "ui/near_sounds_model.h"

namespace orbelune::ui {

class Audition;
class WindowServices;

class NearSoundsView : public QWidget {
    Q_OBJECT
public:
    NearSoundsView(const WindowServices& services, QWidget* parent);

    NearSoundsModel* model() const { return model_; }
    // groups: each program's group, from 1, for a list of groups; none for
    // one list, which hides the column.
    void list(std::vector<library::NearProgram> found, std::vector<std::size_t> groups = {});
    void say(const QString& text) { statusLabel->setText(text); }

private:
    void auditionCurrent();

    const WindowServices& services_;
    NearSoundsModel* model_ = nullptr;
    QTableView* nearTable = nullptr;
    QLabel* statusLabel = nullptr;
    Audition* audition_ = nullptr;
};

}  // namespace orbelune::ui
