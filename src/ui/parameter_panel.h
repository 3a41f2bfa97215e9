// SPDX-License-Identifier: MIT
// A program's sound in a side pane: every parameter by section, or two
// programs side by side where they differ. Read-only, with a filter field;
// the texts are the model's, as the command line's show prints them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <span>

namespace orbelune::ui {

class ParameterPanel : public QWidget {
    Q_OBJECT
public:
    enum Column { ParameterColumn, NumberColumn, ValueColumn, OtherValueColumn };

    explicit ParameterPanel(QWidget* parent = nullptr);

    // One program's data bytes.
    void showProgram(const QString& title, std::span<const std::uint8_t> data);
    // What differs between two programs' data bytes.
    void showComparison(const QString& titleA, const QString& titleB, std::span<const std::uint8_t> a,
                        std::span<const std::uint8_t> b);
    // Nothing to show, and why.
    void showNothing(const QString& why);

    QString title() const { return parameterTitle->text(); }
    // The parameters shown under the filter, as "section/parameter" texts.
    QStringList visibleParameters() const;

private:
    QTreeWidgetItem* sectionItem(const QString& section);
    void applyFilter();

    QLabel* parameterTitle = nullptr;
    QLineEdit* parameterFilter = nullptr;
    QTreeWidget* parameterTree = nullptr;
};

}  // namespace orbelune::ui
