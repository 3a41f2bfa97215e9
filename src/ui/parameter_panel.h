// SPDX-License-Identifier: MIT
// A program's sound in a side pane: every parameter by section, or two
// programs side by side where they differ, with a filter field; the texts
// are the model's, as the command line's show prints them. Where the sound
// may be edited, each of its parameters has a control.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>

namespace orbelune::ui {

class ParameterPanel : public QWidget {
    Q_OBJECT
public:
    enum Column { ParameterColumn, NumberColumn, ValueColumn, OtherValueColumn };

    explicit ParameterPanel(QWidget* parent = nullptr);

    // One program's data bytes; with `editable`, a control for each of the
    // sound's parameters (the name, the category and the bytes nobody
    // documented keep their own editors, or none).
    void showProgram(const QString& title, std::span<const std::uint8_t> data, bool editable = false);
    // The program shown, changed by an edit, an undo or a redo: its controls
    // move, and nothing is edited by it.
    void showValues(const QString& title, std::span<const std::uint8_t> data);
    // What differs between two programs' data bytes.
    void showComparison(const QString& titleA, const QString& titleB, std::span<const std::uint8_t> a,
                        std::span<const std::uint8_t> b);
    // Nothing to show, and why.
    void showNothing(const QString& why);

    QString title() const { return parameterTitle->text(); }

signals:
    // The user set a parameter. `continuesGesture` for the changes after the
    // first of one drag, wheel turn or burst of typing on it.
    void parameterEdited(std::size_t number, std::uint8_t value, bool continuesGesture);

public:
    // The parameters shown under the filter, as "section/parameter" texts.
    QStringList visibleParameters() const;

private:
    QTreeWidgetItem* sectionItem(const QString& section);
    void applyFilter();

    QLabel* parameterTitle = nullptr;
    QLineEdit* parameterFilter = nullptr;
    QTreeWidget* parameterTree = nullptr;
    // The parameter the user set last, and when: a key or a wheel turn soon
    // after on the same one continues its gesture.
    std::optional<std::size_t> lastEdited_;
    // The controls shown, for data of this size: another program of the
    // same size moves them rather than making them again.
    std::optional<std::size_t> controlsFor_;
    QElapsedTimer sinceLastEdit_;
};

}  // namespace orbelune::ui
