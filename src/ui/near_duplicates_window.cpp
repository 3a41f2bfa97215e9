// SPDX-License-Identifier: MIT
#include "ui/near_duplicates_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "library/near_duplicates_of_search.h"
#include "ui/background_job.h"
#include "ui/window_services.h"

namespace orbelune::ui {
namespace {

// What a look through the search came to: nothing when it was stopped.
struct Looked {
    // Written inside the job and read by the finished handler; both hold the struct through one
    // shared pointer, so it outlives whichever lets go first.
    std::optional<library::NearDuplicates> near;
};

}  // namespace

NearDuplicatesWindow::NearDuplicatesWindow(const WindowServices& services, std::filesystem::path libraryFile,
                                           library::ProgramQuery among, const QString& amongText, QWidget* parent)
    : QWidget(parent, Qt::Window), libraryFile_(std::move(libraryFile)), among_(std::move(among)),
      view_(new NearSoundsView(services, this)), job_(new BackgroundJob(this)) {
    setObjectName(QStringLiteral("nearDuplicatesWindow"));
    // Closing the window deletes it, so a close in mid-search goes through the destructor, which
    // stops the job.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Near duplicates in %1").arg(amongText));
    nearWithin = new QDoubleSpinBox(this);
    nearWithin->setObjectName(QStringLiteral("nearWithin"));
    nearWithin->setRange(0.0, 0.2);
    nearWithin->setDecimals(3);
    // Four steps lead from 0 to the default of 0.02, and forty from 0 to the upper end of 0.2.
    nearWithin->setSingleStep(0.005);
    nearWithin->setValue(kDefaultWithin);
    nearWithin->setToolTip(tr("How near two sounds are to be near duplicates: 0 is the same sound"));
    findButton = new QPushButton(tr("Find"), this);
    findButton->setObjectName(QStringLiteral("findButton"));
    findProgress = new QProgressBar(this);
    findProgress->setObjectName(QStringLiteral("findProgress"));
    cancelFindButton = new QPushButton(tr("Cancel"), this);
    cancelFindButton->setObjectName(QStringLiteral("cancelFindButton"));
    auto* within = new QLabel(tr("Sounds no farther apart than"), this);
    within->setBuddy(nearWithin);
    auto* tools = new QHBoxLayout;
    tools->addWidget(within);
    tools->addWidget(nearWithin);
    tools->addWidget(findButton);
    tools->addWidget(findProgress, 1);
    tools->addWidget(cancelFindButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(view_, 1);
    resize(960, 560);

    connect(findButton, &QPushButton::clicked, this, &NearDuplicatesWindow::find);
    connect(cancelFindButton, &QPushButton::clicked, job_, &BackgroundJob::cancel);
    // The window is the context of this connection, so the lambda runs in the window's thread even
    // when the signal comes from another.
    connect(job_, &BackgroundJob::progressed, this, [this](std::size_t done, std::size_t total) {
        findProgress->setRange(0, static_cast<int>(total));
        findProgress->setValue(static_cast<int>(done));
    });
    // Comes last because find() reads the distance box, starts the job and switches the widgets
    // made above.
    find();
}

// The job is stopped before the members and child widgets go, while everything its signals reach
// still exists.
NearDuplicatesWindow::~NearDuplicatesWindow() { job_->stop(); }

bool NearDuplicatesWindow::searching() const { return job_->running(); }

void NearDuplicatesWindow::find() {
    // A second call during a search is dropped, not queued.
    if (job_->running()) return;
    const double within = nearWithin->value();
    auto looked = std::make_shared<Looked>();
    // The closure takes copies of the file, the query and the distance and does not capture the
    // window, so the job never touches a widget or a member that may change.
    const bool started = job_->start([looked, file = libraryFile_, among = among_, within](
                                         const BackgroundJob::Progress& progress, const std::atomic<bool>& cancel) {
        library::Library index(file, library::Access::ReadOnly);
        looked->near = library::nearDuplicatesOf(index, among, within, kMostCompared,
                                                 [&](std::size_t done, std::size_t total) {
                                                     // Progress is passed on first, then the answer says
                                                     // whether to go on: false once cancel is set, which
                                                     // ends the comparison early.
                                                     progress(done, total);
                                                     return !cancel;
                                                 });
    });
    if (!started) return;
    findButton->setEnabled(false);
    // The distance stays locked until the end, so the value on show is the one being searched
    // with.
    nearWithin->setEnabled(false);
    findProgress->show();
    cancelFindButton->show();
    view_->say(tr("Comparing every sound with every other\u2026"));
    // Each search makes its own connection, bound to its own result. Were it not single-shot, the
    // third search would also run the handlers of the first two, with their old results.
    connect(job_, &BackgroundJob::finished, this, [this, looked](const JobEnd& end) {
        findButton->setEnabled(true);
        nearWithin->setEnabled(true);
        findProgress->hide();
        cancelFindButton->hide();
        // Failure is asked about first, because a job that failed before its result was assigned
        // also leaves it empty and would otherwise be reported as stopped.
        if (end.failure) {
            view_->say(QString::fromStdString(messageFor(*end.failure).text));
        } else if (!looked->near) {
            view_->say(tr("Stopped: nothing was looked through to the end."));
        } else if (looked->near->tooMany) {
            // Too many programs empties the table, whereas a failure or a stop changes only the
            // message and leaves the earlier list in place.
            view_->list({});
            view_->say(tr("Near duplicates are looked for among %1 programs at most, and the search finds %2: "
                          "narrow it in the Library window (a name, a category) and look again.")
                           .arg(kMostCompared)
                           .arg(looked->near->found));
        } else {
            // One list, each program with its group's number.
            std::vector<library::NearProgram> found;
            // Runs index for index with found: groups of 2 and 3 programs give 1, 1, 2, 2, 2. With
            // no groups it stays empty, which hides the Group column.
            std::vector<std::size_t> groupOf;
            for (std::size_t g = 0; g < looked->near->groups.size(); ++g) {
                for (library::NearProgram& program : looked->near->groups[g]) {
                    found.push_back(std::move(program));
                    groupOf.push_back(g + 1);
                }
            }
            const std::size_t groups = looked->near->groups.size();
            const std::size_t compared = looked->near->found;
            view_->list(std::move(found), std::move(groupOf));
            const QString said = groups == 1 ? tr("1 group of near duplicates") : tr("%1 groups of near duplicates").arg(groups);
            view_->say(groups == 0 ? tr("No near duplicates among the %1 programs.").arg(compared)
                                   : tr("%1 among the %2 programs, each program's distance from its group's first; "
                                        "Space plays one, a drag puts it in a bank editor.")
                                         .arg(said)
                                         .arg(compared));
        }
        // Sent at every end, whether failed, stopped, too many or listed, and after the view and
        // buttons are up to date.
        emit searched();
    }, Qt::SingleShotConnection);
}

}  // namespace orbelune::ui
