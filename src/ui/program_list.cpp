// SPDX-License-Identifier: MIT
#include "ui/program_list.h"

#include "ui/controls.h"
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
        if (index.row() % 2 == 0) painter->fillRect(option.rect, ProgramList::kTint);
        QStyledItemDelegate::paint(painter, option, index);
    }
};

}  // namespace

const QColor ProgramList::kTint(232, 239, 255);

ProgramList::ProgramList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TintedRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextSize(this, 11);
}

}  // namespace orbelune::ui
