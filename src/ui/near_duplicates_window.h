// SPDX-License-Identifier: MIT
// Near duplicates: the programs of the Library window's search whose sounds
// are no farther apart than a distance the user sets, in groups joined by
// such pairs, found beside the window with its progress and a cancel. Every
// pair is measured, so a search of up to kMostCompared programs is looked
// through; a larger one asks to be narrowed.
#pragma once

#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "library/search.h"
#include "ui/near_sounds_view.h"

namespace orbelune::ui {

class BackgroundJob;
class WindowServices;

class NearDuplicatesWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kMostCompared = 20000;
    static constexpr double kDefaultWithin = 0.02;

    // among: the search whose programs are compared; amongText how the
    // window names it ("the whole library", "“pad”").
    NearDuplicatesWindow(const WindowServices& services, std::filesystem::path libraryFile,
                         library::ProgramQuery among, const QString& amongText, QWidget* parent = nullptr);
    ~NearDuplicatesWindow() override;

    NearSoundsModel* model() const { return view_->model(); }
    bool searching() const;
    // Looks again, within the distance shown.
    void find();

signals:
    void searched();

private:
    std::filesystem::path libraryFile_;
    library::ProgramQuery among_;
    QDoubleSpinBox* nearWithin = nullptr;
    QPushButton* findButton = nullptr;
    QProgressBar* findProgress = nullptr;
    QPushButton* cancelFindButton = nullptr;
    NearSoundsView* view_ = nullptr;
    BackgroundJob* job_ = nullptr;
};

}  // namespace orbelune::ui
