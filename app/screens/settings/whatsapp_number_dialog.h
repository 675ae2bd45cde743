#pragma once

class QWidget;

namespace zelvanor {

class AppDialogFrame;
class SettingsScreenState;

// "رقم الواتساب": one required field pre-filled with the shown number; "حفظ" writes it as
// typed and closes the dialog once written. A failed write keeps the dialog open with its
// reason, the typed number and both actions usable.
AppDialogFrame *openWhatsappNumberDialog(QWidget *screen, SettingsScreenState &state);

} // namespace zelvanor
