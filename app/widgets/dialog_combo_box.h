#pragma once

class QComboBox;

namespace zelvanor {

// A dialog's drop-down drawn like its text fields: 14 px text, 44 px high, the raised surface
// with a faint border and corners of 12 px.
void styleDialogComboBox(QComboBox *combo);

} // namespace zelvanor
