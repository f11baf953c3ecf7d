#pragma once
// The length a text box takes: a box holds whatever text its variable holds.

class QLineEdit;

namespace kv::screens {

// Lets the box hold a text of any length. The toolkit's default limit of 32,767 characters would
// cut a longer stored text as it is shown and refuse what is typed beyond it; no variable of a
// project has a length limit of its own. A null box is left alone.
void HoldWholeText(QLineEdit* box);

}  // namespace kv::screens
