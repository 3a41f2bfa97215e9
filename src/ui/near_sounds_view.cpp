// SPDX-License-Identifier: MIT
#include "ui/near_sounds_view.h"

#include <QAction>
#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/audition.h"
#include "ui/library_audition.h"
#include "ui/window_services.h"

namespace orbelune::ui {

// Shows found programs in a table above a status line and lets the user play or drag them. list()
// hands the programs to the model and selects the first; the audition action then plays whichever
// row is current. The status line is shared by say() and the audition's own messages, so the
// latest text replaces the one before. The services are kept by reference and must outlive the
// view.
NearSoundsView::NearSoundsView(const WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services), model_(new NearSoundsModel(this)),
      audition_(new Audition(services.synthSession(), this)) {
    nearTable = new QTableView(this);
    nearTable->setObjectName(QStringLiteral("nearTable"));
    nearTable->setModel(model_);
    // Whole rows are selected, since a row stands for one program both when played and when
    // dragged.
    nearTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    nearTable->setDragEnabled(true);
    nearTable->setDragDropMode(QAbstractItemView::DragOnly);
    nearTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    nearTable->setWordWrap(false);
    nearTable->verticalHeader()->hide();
    nearTable->horizontalHeader()->setSectionResizeMode(NearSoundsModel::FileColumn, QHeaderView::Stretch);
    nearTable->setColumnWidth(NearSoundsModel::NameColumn,
                              fontMetrics().horizontalAdvance(QString(16, QLatin1Char('n'))) + 24);
    // Hidden until list() is given groups.
    nearTable->setColumnHidden(NearSoundsModel::GroupColumn, true);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(nearTable, 1);
    layout->addWidget(statusLabel);

    auto* audition = new QAction(tr("Audition"), this);
    audition->setObjectName(QStringLiteral("nearAudition"));
    audition->setShortcut(QKeySequence(Qt::Key_Space));
    // The shortcut works only while the table or a child of it has the focus, so Space keeps its
    // usual meaning elsewhere in the window.
    audition->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    nearTable->addAction(audition);
    // The table's own actions form its context menu, which offers the audition by mouse too.
    nearTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(audition, &QAction::triggered, this, &NearSoundsView::auditionCurrent);
    connect(audition_, &Audition::told, statusLabel, &QLabel::setText);
}

void NearSoundsView::list(std::vector<library::NearProgram> found, std::vector<std::size_t> groups) {
    // Must come before the next line, which moves groups away and would leave nothing to test.
    nearTable->setColumnHidden(NearSoundsModel::GroupColumn, groups.empty());
    model_->show(std::move(found), std::move(groups));
    // The model's reset drops the current row. Selecting the first sets it again, so Space has a
    // program to play at once.
    if (model_->rowCount() > 0) nearTable->selectRow(0);
}

void NearSoundsView::auditionCurrent() {
    // With no current row the index gives -1, at() returns null, and the user is asked to select.
    const library::NearProgram* near = model_->at(nearTable->currentIndex().row());
    if (!near) return say(tr("Select a program to hear it."));
    if (const std::optional<QString> why = auditionLibraryProgram(services_, *audition_, near->row)) say(*why);
}

}  // namespace orbelune::ui
