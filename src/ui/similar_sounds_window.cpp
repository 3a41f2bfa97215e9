// SPDX-License-Identifier: MIT
#include "ui/similar_sounds_window.h"

#include <QVBoxLayout>
#include <memory>

#include "library/nearest_programs.h"
#include "ui/background_job.h"
#include "ui/window_services.h"

namespace orbelune::ui {

// Builds a window that opens with an empty list and fills it from a library search run on a
// background job. The search writes its rows into a vector held by shared pointer, which the job
// and the finished handler both keep, and the handler reads it once the job reports its end. On
// success the rows go to the view and the status line is worded from the model's row count; on
// failure the failure's text stands there instead. Either way searched is emitted last, when the
// window already shows the outcome.
SimilarSoundsWindow::SimilarSoundsWindow(const WindowServices& services, std::filesystem::path libraryFile,
                                         const QString& title, const model::SoundBytes& sound,
                                         std::optional<tools::ProgramPlace> itself, library::SearchScope scope,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window), view_(new NearSoundsView(services, this)), search_(new BackgroundJob(this)) {
    setObjectName(QStringLiteral("similarSoundsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Sounds like %1").arg(title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    resize(900, 480);
    view_->say(tr("Looking through the library\u2026"));

    // The library is opened beside the window, for this search alone: the
    // window never waits for it.
    auto found = std::make_shared<std::vector<library::NearProgram>>();
    connect(search_, &BackgroundJob::finished, this, [this, found](const JobEnd& end) {
        if (end.failure) {
            view_->say(QString::fromStdString(messageFor(*end.failure).text));
        } else {
            view_->list(std::move(*found));
            // Counted from the model, since a small library can give fewer rows than the kListed
            // asked for.
            const int shown = model()->rowCount();
            view_->say(shown == 0 ? tr("The library holds no other sound.")
                                  : tr("The %1 nearest sounds in the library; Space plays the one selected, and a "
                                       "drag puts it in a bank editor.").arg(shown));
        }
        emit searched();
    });
    (void)search_->start([found, libraryFile = std::move(libraryFile), sound, itself = std::move(itself),
                          scope = std::move(scope)](const BackgroundJob::Progress&, const std::atomic<bool>&) {
        // Path, sound, place and scope were captured by value, so the search reads no member of
        // the window from the job's thread.
        library::Library index(libraryFile, library::Access::ReadOnly);
        *found = library::nearest(index, sound, scope, kListed, std::nullopt, itself);
    });
}

// The job is a child, destroyed only later by the QWidget base, so it still exists here to be
// stopped.
SimilarSoundsWindow::~SimilarSoundsWindow() { search_->stop(); }

bool SimilarSoundsWindow::searching() const { return search_->running(); }

void showSoundsLike(const WindowServices& services, const std::filesystem::path& libraryFile, const QString& title,
                    const model::SoundBytes& sound, std::optional<tools::ProgramPlace> itself,
                    const library::SearchScope& scope, QWidget* over) {
    // No pointer is kept: the window deletes itself when closed, or goes with the window it was
    // opened over.
    auto* window = new SimilarSoundsWindow(services, libraryFile, title, sound, std::move(itself), scope, over);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace orbelune::ui
