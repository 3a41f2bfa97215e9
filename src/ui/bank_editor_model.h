// SPDX-License-Identifier: MIT
// A bank document as a table of its 128 slots: every change goes through the
// document, as one step its history can undo.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "model/bank_document.h"
#include "model/result.h"
#include "tools/tool_failure.h"

namespace orbelune::ui {

class BankEditorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { SlotColumn, NameColumn, CategoryColumn, StateColumn, ColumnCount };
    // What a drag inside the table carries beside the programs: the rows it
    // came from, so that a drop in the same table moves them.
    static constexpr const char* kRowsMimeType = "application/x-orbelune-bank-rows";

    BankEditorModel(model::BankDocument& document, QObject* parent = nullptr);
    ~BankEditorModel() override;

    model::BankDocument& document() { return document_; }
    // The bank letter the slots are named by, "A-1" .. "H-128".
    void setBankLetter(char letter);
    char bankLetter() const { return letter_; }
    std::uint8_t bankByte() const { return model::bankByteForLetter(std::string_view(&letter_, 1)).value_or(0); }
    // The slots as they are now count as unchanged.
    void markSaved();
    bool changedSinceSaved(int row) const;
    // How each slot differs from the synth's, as a comparison found it; an
    // empty text for a slot that is the same. The slots are marked until
    // the next comparison or the bank's next change, which no comparison
    // has seen.
    void markDifferences(std::vector<QString> differences);
    bool marksDifference(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A new name, by the model's rule; a refused one is told by `refused`.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // The bank changed after a comparison: its marks are gone.
    void differencesOutdated();
    void refused(const tools::reason::BadName& why);
    // A drop of programs that cannot be records of a bank; nothing was put in.
    void cannotJoin(const tools::reason::NotABankRecord& why);

private:
    model::BankDocument& document_;
    char letter_ = 'A';
    std::vector<model::Slot> saved_;
    std::vector<QString> differences_;
};

// The programs of .syx files dropped from a file manager, in order; a file
// the gate refuses is left out. A program that cannot be a record of a bank
// refuses them all, named by its file.
struct DroppedPrograms {
    std::vector<model::Slot> programs;
    std::optional<tools::reason::NotABankRecord> refusal;
};
DroppedPrograms programsOfFiles(const QList<QUrl>& urls);

}  // namespace orbelune::ui
