// SPDX-License-Identifier: MIT
#include "ui/parameter_panel.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "model/bank_document.h"
#include "model/parameters.h"
#include "ui/parameter_control.h"

namespace orbelune::ui {

// Shows one program's parameters, or the differences between two, as a tree of sections that a
// text filter narrows. showProgram(), showComparison() and showNothing() each replace the content,
// and controlsFor_ remembers the data size for which the tree now holds edit controls. When the
// next editable program has that same size, only the values are renewed and the controls stay.
// Edits leave through parameterEdited, marked as continuing a gesture or beginning one.
ParameterPanel::ParameterPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("parameterPanel"));
    parameterTitle = new QLabel(this);
    parameterTitle->setObjectName(QStringLiteral("parameterTitle"));
    parameterTitle->setWordWrap(true);
    parameterFilter = new QLineEdit(this);
    parameterFilter->setObjectName(QStringLiteral("parameterFilter"));
    parameterFilter->setPlaceholderText(tr("Filter the parameters"));
    parameterFilter->setClearButtonEnabled(true);
    parameterTree = new QTreeWidget(this);
    parameterTree->setObjectName(QStringLiteral("parameterTree"));
    parameterTree->setColumnCount(3);
    parameterTree->setHeaderLabels({tr("Parameter"), tr("No."), tr("Value")});
    parameterTree->setRootIsDecorated(true);
    parameterTree->setUniformRowHeights(true);
    parameterTree->setSelectionMode(QAbstractItemView::NoSelection);
    parameterTree->header()->setSectionResizeMode(ParameterColumn, QHeaderView::ResizeToContents);
    parameterTree->header()->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parameterTitle);
    layout->addWidget(parameterFilter);
    layout->addWidget(parameterTree, 1);
    connect(parameterFilter, &QLineEdit::textChanged, this, &ParameterPanel::applyFilter);
    showNothing(tr("Select a program to see its parameters, or two to compare them."));
}

// Only the last section is compared, so parameters must arrive grouped: sections A, A, B give two
// headings, but A, B, A would give three.
QTreeWidgetItem* ParameterPanel::sectionItem(const QString& section) {
    const int count = parameterTree->topLevelItemCount();
    if (count > 0 && parameterTree->topLevelItem(count - 1)->text(ParameterColumn) == section) {
        return parameterTree->topLevelItem(count - 1);
    }
    // Created inside the tree because spanning and expanding, set below, have no effect on an item
    // that is not in one.
    auto* item = new QTreeWidgetItem(parameterTree, {section});
    QFont bold = item->font(ParameterColumn);
    bold.setBold(true);
    item->setFont(ParameterColumn, bold);
    item->setFirstColumnSpanned(true);
    item->setExpanded(true);
    return item;
}

void ParameterPanel::showProgram(const QString& title, std::span<const std::uint8_t> data, bool editable) {
    // The next edit then begins a new gesture, even if it is to the same parameter and follows at
    // once.
    lastEdited_.reset();
    // Keeping the rows avoids building every control again and leaves scrolling, folding and the
    // filter's hidden rows as they are.
    if (editable && controlsFor_ == data.size()) return showValues(title, data);
    // Empty for a read-only program, whose rows hold text, so a later editable one of the same
    // size is built afresh.
    controlsFor_ = editable ? std::optional<std::size_t>(data.size()) : std::nullopt;
    parameterTree->clear();
    // Rows of controls are taller than the sections between them.
    parameterTree->setUniformRowHeights(!editable);
    // A comparison leaves four columns behind, with the titles of its programs as headers.
    parameterTree->setColumnCount(3);
    parameterTree->setHeaderLabels({tr("Parameter"), tr("No."), tr("Value")});
    parameterTitle->setText(title);
    for (const model::ParameterValue& value : model::parametersBySection(data)) {
        const model::Parameter& parameter = *value.parameter;
        // Parameters numbered above kLastSoundParameter are shown as text even in an editable
        // program.
        const bool hasControl = editable && parameter.number <= model::kLastSoundParameter;
        // The text stays empty where a control will cover the cell.
        const QString shown = hasControl ? QString() : QString::fromStdString(model::valueWithText(value));
        auto* item = new QTreeWidgetItem(sectionItem(QString::fromStdString(parameter.section)),
                                         {QString::fromStdString(parameter.name), QString::number(parameter.number), shown});
        if (!parameter.note.empty()) item->setToolTip(ParameterColumn, QString::fromStdString(parameter.note));
        if (!hasControl) continue;
        auto* control = new ParameterControl(parameter, value.value, parameterTree);
        parameterTree->setItemWidget(item, ValueColumn, control);
        // A row as tall as its control, so that the control is not cut.
        item->setSizeHint(ValueColumn, QSize(control->sizeHint().width(), control->sizeHint().height()));
        connect(control, &ParameterControl::edited, this, [this, control](int set, bool starts) {
            // An edit continues the last one only if it is not a start, is to the same parameter,
            // and comes either with the slider held or within the pause. The clock is read only
            // after lastEdited_ has matched, and by then an earlier edit has started it.
            const std::size_t number = control->parameter().number;
            // A key or a wheel turn soon after continues; a press or a
            // choice begins anew.
            const bool continues = !starts && lastEdited_ == number &&
                                   (control->held() || sinceLastEdit_.elapsed() < model::kGesturePause.count());
            lastEdited_ = number;
            // Restarted at each edit, so the pause is measured from the latest change: a long run
            // of wheel turns stays one gesture as long as no gap reaches the pause.
            sinceLastEdit_.start();
            emit parameterEdited(number, static_cast<std::uint8_t>(set), continues);
        });
    }
    parameterTree->expandAll();
    // New rows start out visible, so the filter text still in the box has to be applied to them.
    applyFilter();
}

// Renews the values in the rows that stand, finding each row's parameter by the number in its
// second column. The rows themselves are neither added nor removed.
void ParameterPanel::showValues(const QString& title, std::span<const std::uint8_t> data) {
    parameterTitle->setText(title);
    const std::vector<model::Parameter>& table = model::parameterTable();
    for (int s = 0; s < parameterTree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = parameterTree->topLevelItem(s);
        for (int p = 0; p < section->childCount(); ++p) {
            QTreeWidgetItem* item = section->child(p);
            const auto number = static_cast<std::size_t>(item->text(NumberColumn).toULongLong());
            // The number indexes both the data and the table, so it has to lie within each.
            if (number >= data.size() || number >= table.size()) continue;
            const int value = data[number];
            if (auto* control = qobject_cast<ParameterControl*>(parameterTree->itemWidget(item, ValueColumn))) {
                // A control that already has the value is left alone, so one the user is working
                // is not set again.
                if (control->value() != value) control->showValue(value);
            } else {
                const model::ParameterValue shown{&table[number], value, table[number].textOf(value)};
                item->setText(ValueColumn, QString::fromStdString(model::valueWithText(shown)));
            }
        }
    }
}

namespace {

// A side of a difference; a program whose data do not reach the parameter has none.
QString sideText(const std::optional<model::ParameterValue>& value) {
    // A free function has no translation context of its own, so it borrows the panel's.
    return value ? QString::fromStdString(value->text) : ParameterPanel::tr("(none)");
}

}  // namespace

void ParameterPanel::showComparison(const QString& titleA, const QString& titleB, std::span<const std::uint8_t> a,
                                    std::span<const std::uint8_t> b) {
    // The controls go with the clear below. Were the size kept, the next editable program of that
    // size would be sent to showValues() with no controls to renew.
    controlsFor_.reset();
    parameterTree->clear();
    parameterTree->setColumnCount(4);
    parameterTree->setHeaderLabels({tr("Parameter"), tr("No."), titleA, titleB});
    const std::vector<model::ParameterChange> differences = model::differingParameters(a, b);
    const QString count = differences.empty()        ? tr("no parameter differs")
                          : differences.size() == 1 ? tr("1 parameter differs")
                                                    : tr("%1 parameters differ").arg(differences.size());
    // One call fills all three places in a single pass, so a title that itself contains "%1" is
    // left as it is.
    parameterTitle->setText(tr("%1 and %2: %3.").arg(titleA, titleB, count));
    for (const model::ParameterChange& difference : differences) {
        // The section item given as parent owns the new row, and clearing the tree deletes both.
        new QTreeWidgetItem(sectionItem(QString::fromStdString(difference.parameter->section)),
                            {QString::fromStdString(difference.parameter->name),
                             QString::number(difference.parameter->number), sideText(difference.from),
                             sideText(difference.to)});
    }
    parameterTree->expandAll();
    applyFilter();
}

void ParameterPanel::showNothing(const QString& why) {
    // As in a comparison, an emptied tree must not pass for one that holds controls.
    controlsFor_.reset();
    parameterTree->clear();
    parameterTitle->setText(why);
}

// A section whose name matches shows all its parameters; otherwise only those whose own names
// match stay, and a section left with none is hidden. An empty filter is contained in every name,
// so it shows everything.
void ParameterPanel::applyFilter() {
    const QString filter = parameterFilter->text().trimmed();
    for (int s = 0; s < parameterTree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = parameterTree->topLevelItem(s);
        const bool sectionMatches = section->text(ParameterColumn).contains(filter, Qt::CaseInsensitive);
        bool anyShown = false;
        for (int p = 0; p < section->childCount(); ++p) {
            QTreeWidgetItem* parameter = section->child(p);
            const bool shown = sectionMatches || parameter->text(ParameterColumn).contains(filter, Qt::CaseInsensitive);
            parameter->setHidden(!shown);
            anyShown = anyShown || shown;
        }
        section->setHidden(!anyShown);
    }
}

// Gives each visible row as its section and its columns joined by slashes, in tree order. For a
// single program that is section/name/number/value; a row with a control has no text in its value
// cell, so its entry ends in a slash.
QStringList ParameterPanel::visibleParameters() const {
    QStringList shown;
    for (int s = 0; s < parameterTree->topLevelItemCount(); ++s) {
        const QTreeWidgetItem* section = parameterTree->topLevelItem(s);
        // A hidden section is passed over whole, without looking at its rows.
        if (section->isHidden()) continue;
        for (int p = 0; p < section->childCount(); ++p) {
            const QTreeWidgetItem* parameter = section->child(p);
            if (parameter->isHidden()) continue;
            QStringList texts{section->text(ParameterColumn)};
            for (int c = 0; c < parameterTree->columnCount(); ++c) texts << parameter->text(c);
            shown << texts.join(QLatin1Char('/'));
        }
    }
    return shown;
}

}  // namespace orbelune::ui
