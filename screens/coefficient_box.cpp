#include "screens/coefficient_box.h"

#include <QLineEdit>

#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "screens/help_state.h"
#include "store/converted_pattern.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// Marks a write of the class into the box for as long as it lasts, a failing one included.
struct Writing {
    explicit Writing(bool& flag) : flag_(flag) { flag_ = true; }
    ~Writing() { flag_ = false; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    bool& flag_;
};

}  // namespace

CoefficientBox::CoefficientBox(Form& chart, QLineEdit* box) : chart_(chart), box_(box) {}

void CoefficientBox::takeHandedOver() {
    saved_ = box_->text();
}

void CoefficientBox::followHandOvers(std::function<void()> after) {
    QObject::connect(box_, &QLineEdit::textChanged, box_, [this, after = std::move(after)] {
        if (writing_ || box_->hasFocus()) return;
        takeHandedOver();
        chart_.setFieldChanged(false);
        if (after) after();
    });
}

bool CoefficientBox::changed() const {
    return box_->text() != saved_;
}

void CoefficientBox::emptyZeroForTyping() {
    const auto n = vb::ParseNumber(box_->text().toStdString());
    if (n && *n != 0) return;
    if (!changed()) saved_.clear();
    const Writing writing(writing_);
    box_->clear();
}

bool CoefficientBox::check(const std::string& variable) {
    if (!changed()) return true;
    // The accepted text put back on a refusal is no hand-over.
    const Writing writing(writing_);
    return CheckHelpEntry(chart_, box_, variable);
}

void CoefficientBox::left(const std::string& variable) {
    // Untouched, the box keeps the text handed over, so that closing finds no change in it.
    if (!changed() || !check(variable)) return;
    const std::string typed = box_->text().toStdString();
    const std::optional<double> number = vb::ParseNumber(typed);
    if (!number) return;
    vb::SkipFailure("coefficient chart: show the entry", [&] {
        // The decimals typed stay, so that the field gets the coefficient as typed.
        const std::string pattern = store::PatternKeepingDecimals(
            store::DisplayPattern(variable, vb::Variant(typed)), *number);
        const Writing writing(writing_);
        box_->setText(QString::fromStdString(vb::Format(vb::Variant(typed), pattern)));
    });
}

bool CoefficientBox::handBack(const std::string& variable,
                              const std::function<void(const QString&)>& enter) {
    if (!changed()) return true;
    if (!check(variable)) return false;
    enter(box_->text());
    takeHandedOver();
    return true;
}

}  // namespace kv::screens
