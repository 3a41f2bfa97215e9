// SPDX-License-Identifier: MIT
#include "ui/program_list.h"

#include "ui/controls.h"
#include "ui/path_text.h"
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace orbelune::ui {
namespace {

// gui_listProg_CellBackgroundPaint: the tint goes under the row before the
// list draws it as usual, so the selection highlight still covers it.
class TintedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Rows count from 0, so the first, third and fifth rows (0, 2, 4) get the tint.
        if (index.row() % 2 == 0) painter->fillRect(option.rect, ProgramList::kTint);
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// The one filter behind the enter, move and drop handlers, so that they agree on what may land. It
// keeps the order of the drag; an empty result, also for null data, means the drag is refused.
std::vector<std::filesystem::path> acceptedItems(const QMimeData* data) {
    std::vector<std::filesystem::path> items;
    if (!data || !data->hasUrls()) return items;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const std::filesystem::path item = toPath(url.toLocalFile());
        // With an error code a path that cannot be looked up gives false instead of throwing, and
        // is then judged by its suffix.
        std::error_code error;
        const bool folder = std::filesystem::is_directory(item, error);
        // extension() keeps its dot, and "BANK.SYX" passes as "bank.syx" does.
        if (folder || QString::fromStdString(item.extension().string()).compare(".syx", Qt::CaseInsensitive) == 0) {
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace

const QColor ProgramList::kTint(232, 239, 255);

ProgramList::ProgramList(QWidget* parent) : QListWidget(parent) {
    // The view does not own its delegate; the parent given here deletes it.
    setItemDelegate(new TintedRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextSize(this, 11);
}

// Accepting drops comes after the base constructor, whose NoDragDrop mode turns them off.
FileDropList::FileDropList(QWidget* parent) : ProgramList(parent) { setAcceptDrops(true); }

void FileDropList::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptedItems(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// Overridden as well as the enter event, since the item view's own handler would judge the move by
// its drag-and-drop mode.
void FileDropList::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptedItems(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void FileDropList::dropEvent(QDropEvent* event) {
    const std::vector<std::filesystem::path> items = acceptedItems(event->mimeData());
    if (items.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(items);
}

}  // namespace orbelune::ui
