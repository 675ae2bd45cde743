#pragma once

class QWidget;

namespace zelvanor {

class AppDialogFrame;
class SettingsScreenState;

// "أكو تحديث جديد" for the state's pending update: the version text, "تحميل الآن" (only with
// an address; opens it and stays open) and "لاحقاً". Closing it in any way ends the check.
AppDialogFrame *openNewVersionDialog(QWidget *screen, SettingsScreenState &state);

} // namespace zelvanor
