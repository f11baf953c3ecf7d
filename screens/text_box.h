#pragma once
// The length a text box takes: a field box holds as much of a text as it answers keys at once
// with, any other box whatever text it is given.

class QLineEdit;

namespace kv::screens {

// Lets the box hold a text of any length. The toolkit's default limit of 32,767 characters would
// cut a longer stored text as it is shown and refuse what is typed beyond it; no variable of a
// project has a length limit of its own. A null box is left alone.
void HoldWholeText(QLineEdit* box);
// Lets the field box hold a text of up to store::kLongestBoxText characters, so that it answers
// each key at once: a longer stored text shows cut and is kept as stored until an entry typed
// into the box replaces it. A text pasted or dropped into the box is cut to the room left before
// the box takes it, so that the box answers at once whatever its length. A key typed into a full
// box, or a paste beyond its length, is told, naming the field and the length. A null box is
// left alone.
void HoldFieldText(QLineEdit* box);

}  // namespace kv::screens
