// SPDX-License-Identifier: MIT
#include "ui/similar_sounds_window.h"

#include <QAction>
#include <QHeaderView>
#include <QVBoxLayout>
#include <memory>

#include "ui/audition.h"
#include "ui/background_job.h"
#include "ui/library_audition.h"
#include "ui/window_services.h"

namespace orbelune::ui {

SimilarSoundsWindow::SimilarSoundsWindow(const WindowServices& services, std::filesystem::path libraryFile,
                                         const QString& title, const model::SoundBytes& sound,
                                         std::optional<tools::ProgramPlace> itself, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), model_(new NearSoundsModel(this)),
      search_(new BackgroundJob(this)), audition_(new Audition(services.synthSession(), this)) {
    setObjectName(QStringLiteral("similarSoundsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Sounds like %1").arg(title));
    nearTable = new QTableView(this);
    nearTable->setObjectName(QStringLiteral("nearTable"));
    nearTable->setModel(model_);
    nearTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    nearTable->setDragEnabled(true);
    nearTable->setDragDropMode(QAbstractItemView::DragOnly);
    nearTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    nearTable->setWordWrap(false);
    nearTable->verticalHeader()->hide();
    nearTable->horizontalHeader()->setSectionResizeMode(NearSoundsModel::FileColumn, QHeaderView::Stretch);
    nearTable->setColumnWidth(NearSoundsModel::NameColumn,
                              fontMetrics().horizontalAdvance(QString(16, QLatin1Char('n'))) + 24);
    statusLabel = new QLabel(tr("Looking through the library\u2026"), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nearTable, 1);
    layout->addWidget(statusLabel);
    resize(900, 480);

    auto* audition = new QAction(tr("Audition"), this);
    audition->setObjectName(QStringLiteral("similarAudition"));
    audition->setShortcut(QKeySequence(Qt::Key_Space));
    audition->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    nearTable->addAction(audition);
    nearTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(audition, &QAction::triggered, this, &SimilarSoundsWindow::auditionCurrent);
    connect(audition_, &Audition::told, statusLabel, &QLabel::setText);

    // The library is opened beside the window, for this search alone: the
    // window never waits for it.
    auto found = std::make_shared<std::vector<library::NearProgram>>();
    connect(search_, &BackgroundJob::finished, this, [this, found](const JobEnd& end) {
        if (end.failure) {
            statusLabel->setText(QString::fromStdString(messageFor(*end.failure).text));
        } else {
            model_->show(std::move(*found));
            const int shown = model_->rowCount();
            statusLabel->setText(shown == 0 ? tr("The library holds no other sound.")
                                            : tr("The %1 nearest sounds in the library; Space plays the one selected, "
                                                 "and a drag puts it in a bank editor.").arg(shown));
            if (shown > 0) nearTable->selectRow(0);
        }
        emit searched();
    });
    (void)search_->start([found, libraryFile = std::move(libraryFile), sound, itself = std::move(itself)](
                             const BackgroundJob::Progress&, const std::atomic<bool>&) {
        library::Library index(libraryFile, library::Access::ReadOnly);
        *found = index.nearest(sound, kListed, std::nullopt, itself);
    });
}

SimilarSoundsWindow::~SimilarSoundsWindow() { search_->stop(); }

bool SimilarSoundsWindow::searching() const { return search_->running(); }

void SimilarSoundsWindow::auditionCurrent() {
    const library::NearProgram* near = model_->at(nearTable->currentIndex().row());
    if (!near) return statusLabel->setText(tr("Select a program to hear it."));
    if (const std::optional<QString> why = auditionLibraryProgram(services_, *audition_, near->row)) {
        statusLabel->setText(*why);
    }
}

void showSoundsLike(const WindowServices& services, const std::filesystem::path& libraryFile, const QString& title,
                    const model::SoundBytes& sound, std::optional<tools::ProgramPlace> itself, QWidget* over) {
    auto* window = new SimilarSoundsWindow(services, libraryFile, title, sound, std::move(itself), over);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace orbelune::ui
