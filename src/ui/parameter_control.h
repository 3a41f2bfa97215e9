// SPDX-License-Identifier: MIT
// The control that sets one parameter, by its kind in the parameter table:
// a list of its labelled choices, or a slider beside a spin box that shows
// the value's text as show prints it ("+2", "Triangle", "Spread 4").
#pragma once

#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <cstdint>

#include "model/parameters.h"

namespace orbelune::ui {

// Whether every value of the parameter is a choice with a label of its own:
// such a parameter is set from a list.
bool isAChoice(const model::Parameter& parameter);

class ParameterControl : public QWidget {
    Q_OBJECT
public:
    ParameterControl(const model::Parameter& parameter, int value, QWidget* parent = nullptr);

    const model::Parameter& parameter() const { return parameter_; }
    int value() const;
    // Moves the control without telling: the document changed, not the user.
    void showValue(int value);
    // The user holds the slider down: the values it passes are one gesture.
    bool held() const { return slider_ && slider_->isSliderDown(); }

signals:
    // The user set a value; `starts` at a new gesture (the slider pressed,
    // a choice made), not for the changes that follow within one.
    void edited(int value, bool starts);

private:
    void userSet(int value);

    const model::Parameter& parameter_;
    QComboBox* choices_ = nullptr;
    QSlider* slider_ = nullptr;
    QSpinBox* number_ = nullptr;
    bool pressed_ = false;
};

}  // namespace orbelune::ui
