// SPDX-License-Identifier: MIT
#include "ui/sound_design_dialogs.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "model/seeded_random.h"

namespace orbelune::ui {

// Gathers what the user wants from the two dialogs that make new sounds, and hands it to the
// caller as plain values; no sound is changed here. Both dialogs read their Keep field through the
// one parser below, which either accepts the whole text or gives nothing and quotes the first name
// it could not lock. The variations dialog is read once through its request, while the blend
// dialog also emits changed as its slider moves, so that a caller can follow the point and the
// locks while it is open.
std::optional<model::ParameterLocks> locksOfText(const QString& text, QString* refusal) {
    model::ParameterLocks locks;
    for (const QString& typed : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString lock = typed.trimmed();
        // SkipEmptyParts drops only pieces with no characters at all; a piece of blanks gets this
        // far. "VCF, , LFO 1 rate" therefore asks for two locks, not three.
        if (lock.isEmpty()) continue;
        if (!locks.lock(lock.toStdString())) {
            if (refusal) {
                *refusal = QObject::tr("\u201C%1\u201D names no section and no parameter of the sound.").arg(lock);
            }
            // The locks taken before the refused name are dropped with it, so a caller never works
            // with half of what was typed.
            return std::nullopt;
        }
    }
    return locks;
}

namespace {

QLineEdit* locksFieldIn(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(QObject::tr("Sections or parameters kept, separated by commas: VCF, LFO 1 rate"));
    return field;
}

}  // namespace

VariationsDialog::VariationsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("variationsDialog"));
    setWindowTitle(tr("Variations"));
    amountField = new QDoubleSpinBox(this);
    amountField->setObjectName(QStringLiteral("variationAmount"));
    amountField->setRange(0, 100);
    amountField->setDecimals(2);
    amountField->setSuffix(QStringLiteral(" %"));
    amountField->setValue(15);
    countField = new QSpinBox(this);
    countField->setObjectName(QStringLiteral("variationCount"));
    countField->setRange(1, 128);
    countField->setValue(4);
    seedField = new QLineEdit(this);
    seedField->setObjectName(QStringLiteral("variationSeed"));
    seedField->setPlaceholderText(tr("Drawn at random"));
    // Eighteen digits at most stay below the 64-bit limit of about 1.8e19, so the conversion in
    // request cannot overflow. Zero digits are let through because an empty field has its own
    // meaning there.
    seedField->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), seedField));
    locksField = locksFieldIn(this);
    locksField->setObjectName(QStringLiteral("variationLocks"));
    auto* form = new QFormLayout;
    form->addRow(tr("How far they stray:"), amountField);
    form->addRow(tr("How many:"), countField);
    form->addRow(tr("Seed:"), seedField);
    form->addRow(tr("Keep:"), locksField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Make"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The locks are read first, so a refusal returns before any seed is drawn. With the seed field
// empty each call draws anew: call it once for each acceptance and keep the result.
std::optional<VariationRequest> VariationsDialog::request(QString* refusal) const {
    const std::optional<model::ParameterLocks> locks = locksOfText(locksField->text(), refusal);
    if (!locks) return std::nullopt;
    VariationRequest asked;
    // The amount is held in whole hundredths of a percent: 15 % becomes 1500. Rounding matters, as
    // 0.29 * 100 comes out just under 29 in floating point and a plain cast would give 28.
    asked.amount = model::MutationAmount{static_cast<int>(std::lround(amountField->value() * 100))};
    asked.count = static_cast<std::size_t>(countField->value());
    asked.locks = *locks;
    // Emptiness is tested rather than a zero value, so a typed 0 is kept as the seed 0.
    if (seedField->text().isEmpty()) {
        asked.seed = model::drawnSeed();
    } else {
        asked.seed = seedField->text().toULongLong();
    }
    return asked;
}

BlendDialog::BlendDialog(const QString& from, const QString& to, QWidget* parent)
    : QDialog(parent), from_(from), to_(to) {
    setObjectName(QStringLiteral("blendDialog"));
    setWindowTitle(tr("Blend"));
    blendSlider = new QSlider(Qt::Horizontal, this);
    blendSlider->setObjectName(QStringLiteral("blendSlider"));
    // With 1000 steps each one is 0.1 %; a page step moves 100 of them, or 10 %, and the slider
    // starts at 500, half way.
    blendSlider->setRange(0, kSteps);
    blendSlider->setPageStep(kSteps / 10);
    blendSlider->setValue(kSteps / 2);
    pointLabel = new QLabel(this);
    pointLabel->setObjectName(QStringLiteral("blendPoint"));
    locksField = locksFieldIn(this);
    locksField->setObjectName(QStringLiteral("blendLocks"));
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(from, this));
    ends->addStretch(1);
    ends->addWidget(new QLabel(to, this));
    auto* form = new QFormLayout;
    form->addRow(tr("Keep:"), locksField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Put in a slot"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ends);
    layout->addWidget(blendSlider);
    layout->addWidget(pointLabel);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(blendSlider, &QSlider::valueChanged, this, [this] {
        showPoint();
        emit changed();
    });
    // Told on Enter or when the field loses focus, not at each key, so a half-typed name is not
    // taken for a lock.
    connect(locksField, &QLineEdit::editingFinished, this, &BlendDialog::changed);
    // The starting value was set before the slider was connected, so the label has to be filled by
    // hand this once.
    showPoint();
    resize(480, sizeHint().height());
}

model::BlendPoint BlendDialog::point() const { return {blendSlider->value(), kSteps}; }

std::optional<model::ParameterLocks> BlendDialog::locks(QString* refusal) const {
    return locksOfText(locksField->text(), refusal);
}

void BlendDialog::showPoint() {
    // A slider at 375 reads "37.5 %". The three texts go in through a single arg call, which
    // replaces the markers in one pass: a sound name containing "%2" is shown as it is.
    pointLabel->setText(tr("%1 % of the way from %2 to %3")
                            .arg(QString::number(blendSlider->value() / 10.0, 'f', 1), from_, to_));
}

}  // namespace orbelune::ui
