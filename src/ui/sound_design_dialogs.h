// SPDX-License-Identifier: MIT
// The bank editor's dialogs that make new sounds from old ones: how many
// variations of a program, how far they stray, from which seed and with
// what kept; and a blend of two programs, moved from one to the other.
#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/sound_variations.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace orbelune::ui {

// A text of sections and parameters, separated by commas, as locks; the
// first that names neither in refusal.
std::optional<model::ParameterLocks> locksOfText(const QString& text, QString* refusal);

struct VariationRequest {
    model::MutationAmount amount;
    std::size_t count = 1;
    std::uint64_t seed = 0;
    model::ParameterLocks locks;
};

class VariationsDialog : public QDialog {
    Q_OBJECT
public:
    explicit VariationsDialog(QWidget* parent = nullptr);
    // What was asked, a seed drawn when none was typed; nothing, with the
    // reason in refusal, for a lock that names nothing.
    std::optional<VariationRequest> request(QString* refusal) const;

private:
    QDoubleSpinBox* amountField = nullptr;
    QSpinBox* countField = nullptr;
    QLineEdit* seedField = nullptr;
    QLineEdit* locksField = nullptr;
};

class BlendDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSteps = 1000;

    BlendDialog(const QString& from, const QString& to, QWidget* parent = nullptr);
    model::BlendPoint point() const;
    std::optional<model::ParameterLocks> locks(QString* refusal) const;

signals:
    // The slider moved, or the locks changed: the blend as it stands now.
    void changed();

private:
    void showPoint();

    QString from_;
    QString to_;
    QSlider* blendSlider = nullptr;
    QLabel* pointLabel = nullptr;
    QLineEdit* locksField = nullptr;
};

}  // namespace orbelune::ui
