// SPDX-License-Identifier: MIT
#include "ui/parameter_control.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace orbelune::ui {

namespace {

// A spin box that shows and reads a value as the parameter's text.
class ValueBox : public QSpinBox {
public:
    // The parameter is held by reference, so it must outlive the box.
    ValueBox(const model::Parameter& parameter, QWidget* parent) : QSpinBox(parent), parameter_(parameter) {}

protected:
    QString textFromValue(int value) const override { return QString::fromStdString(parameter_.textOf(value)); }
    int valueFromText(const QString& text) const override {
        const auto value = model::parseParameterValue(parameter_, text.trimmed().toStdString());
        // Text that does not parse leaves the value as it was.
        return value ? int{*value} : this->value();
    }
    QValidator::State validate(QString& text, int&) const override {
        if (model::parseParameterValue(parameter_, text.trimmed().toStdString())) return QValidator::Acceptable;
        // Never Invalid, since that would refuse the keystroke: a label such as "Triangle" has to
        // pass through unfinished text while it is typed.
        return QValidator::Intermediate;
    }

private:
    const model::Parameter& parameter_;
};

}  // namespace

// A label counts only if it covers exactly one value. For a range of 0 to 2, labels for 0, 1 and 2
// make a choice; a label for 0 and another spanning 1 to 2 do not.
bool isAChoice(const model::Parameter& parameter) {
    if (parameter.labels.empty()) return false;
    for (int value = parameter.min; value <= parameter.max; ++value) {
        const bool labelled = std::any_of(parameter.labels.begin(), parameter.labels.end(), [value](const auto& label) {
            return label.first == value && label.last == value;
        });
        if (!labelled) return false;
    }
    return true;
}

// Builds one of two forms. Either choices_ is set and the slider and number stay null, or the
// reverse, and the other methods tell the forms apart by choices_. The starting value is shown
// before the signals are connected.
ParameterControl::ParameterControl(const model::Parameter& parameter, int value, QWidget* parent)
    : QWidget(parent), parameter_(parameter) {
    setObjectName(QStringLiteral("parameter%1").arg(parameter.number));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (isAChoice(parameter)) {
        choices_ = new QComboBox(this);
        for (int choice = parameter.min; choice <= parameter.max; ++choice) {
            // The value travels as item data, because index and value differ when the range does
            // not begin at 0.
            choices_->addItem(QString::fromStdString(parameter.textOf(choice)), choice);
        }
        layout->addWidget(choices_);
        showValue(value);
        // activated comes only from the user, unlike currentIndexChanged, which also follows
        // changes made by code.
        connect(choices_, &QComboBox::activated, this, [this](int index) { userSet(choices_->itemData(index).toInt()); });
        return;
    }
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(parameter.min, parameter.max);
    number_ = new ValueBox(parameter, this);
    number_->setRange(parameter.min, parameter.max);
    // Typing "12" then reports one change when the entry is completed, not 1 followed by 12.
    number_->setKeyboardTracking(false);
    // Wide enough for the longest of its texts, arrows and frame beside it.
    int widest = 0;
    for (int shown = parameter.min; shown <= parameter.max; ++shown) {
        widest = std::max(widest, number_->fontMetrics().horizontalAdvance(QString::fromStdString(parameter.textOf(shown))));
    }
    number_->setMinimumWidth(widest + 36);
    layout->addWidget(slider_, 1);
    layout->addWidget(number_);
    showValue(value);
    connect(slider_, &QSlider::sliderPressed, this, [this] { pressed_ = true; });
    connect(slider_, &QSlider::valueChanged, this, [this](int moved) {
        // Blocked so that the box follows silently; otherwise its own handler would run and the
        // one move would be reported twice. The box's handler below does the same to the slider.
        const QSignalBlocker quiet(number_);
        number_->setValue(moved);
        userSet(moved);
    });
    connect(number_, &QSpinBox::valueChanged, this, [this](int typed) {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(typed);
        userSet(typed);
    });
}

int ParameterControl::value() const { return choices_ ? choices_->currentData().toInt() : number_->value(); }

void ParameterControl::showValue(int value) {
    if (choices_) {
        const QSignalBlocker quiet(choices_);
        // An entry added below for an out-of-range value is found here the next time, so it is not
        // added twice.
        const int index = choices_->findData(value);
        // A value out of the table's range shows as its number, chosen by no one.
        if (index < 0) {
            choices_->addItem(QString::number(value), value);
            choices_->setCurrentIndex(choices_->count() - 1);
        } else {
            choices_->setCurrentIndex(index);
        }
        return;
    }
    // Both are blocked, because either one's handler would report this as an edit by the user.
    const QSignalBlocker quietSlider(slider_);
    const QSignalBlocker quietNumber(number_);
    slider_->setValue(value);
    number_->setValue(value);
}

void ParameterControl::userSet(int value) {
    // The press of the slider, or a choice, begins a gesture; what follows
    // while it is held continues it. Keys and the wheel are the panel's to
    // group, by time.
    const bool starts = std::exchange(pressed_, false) || choices_;
    // The exchange clears the press as it reads it: a drag through 10, 11 and 12 sends true,
    // false, false. In the list form every choice sends true.
    emit edited(value, starts);
}

}  // namespace orbelune::ui
