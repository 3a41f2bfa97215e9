// SPDX-License-Identifier: MIT
// Programs found by their sounds, each with its distance (and, among near
// duplicates, its group), as a table: each row can be dragged onto a bank
// editor as the program its file holds.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "library/nearest_programs.h"

namespace orbelune::ui {

class NearSoundsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { GroupColumn, DistanceColumn, NameColumn, CategoryColumn, FileColumn, PositionColumn, ColumnCount };

    explicit NearSoundsModel(QObject* parent = nullptr);

    // groups: each row's group, from 1, or none.
    void show(std::vector<library::NearProgram> found, std::vector<std::size_t> groups = {});
    const library::NearProgram* at(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The rows' programs as their files hold them; a row whose file changed
    // since it was added is left out.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    std::vector<library::NearProgram> found_;
    std::vector<std::size_t> groups_;
};

}  // namespace orbelune::ui
