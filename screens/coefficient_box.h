#pragma once
// The value box of a layer coefficient chart: the text handed over is the one a
// change is measured against, a text the user leaves is checked as the served
// field checks it and shown with the decimals typed, and the text goes back to
// the field's own entry only when it changed, so that a chart closed untouched
// changes nothing.
#include <QString>
#include <functional>
#include <string>

class QLineEdit;

namespace kv::screens {

class Form;

class CoefficientBox {
  public:
    CoefficientBox(Form& chart, QLineEdit* box);

    QLineEdit* box() const { return box_; }
    // The box's text now is the one handed over (a hand-over, an activation, a
    // unit switch).
    void takeHandedOver();
    // Every text written into the box while it has no focus, but by this class,
    // is a hand-over; `after` runs after each (empty: nothing).
    void followHandOvers(std::function<void()> after = {});
    // True when the box's text differs from the one handed over.
    bool changed() const;
    // A zero or an empty text is emptied for typing as the box gets the focus;
    // left so, it is still the value shown, no entry of the user's. Any other
    // number stays.
    void emptyZeroForTyping();
    // CheckHelpEntry of the variable on the box, only when it changed; true when
    // it passes.
    bool check(const std::string& variable);
    // The box left: a changed text is checked, and a number then shown in the
    // variable's format with every decimal typed kept. An untouched box keeps the
    // text handed over.
    void left(const std::string& variable);
    // A changed text that passes the check goes to `enter` (the field's or the
    // cell's own entry) and becomes the handed-over one. False when it was
    // refused: the user was told and the box shows the accepted text again.
    bool handBack(const std::string& variable, const std::function<void(const QString&)>& enter);

  private:
    Form& chart_;
    QLineEdit* box_;
    QString saved_;
    // True while this class writes into the box, which is no hand-over.
    bool writing_ = false;
};

}  // namespace kv::screens
