#pragma once

#include "app/models/app_user.h"
#include "app/models/store.h"
#include "app/screens/shell/navigation.h"

#include <QString>

class QWidget;

namespace zelvanor {

class FocusRequest;

// Everything the shell hands to the section screens. Each screen takes what it needs:
//
//   dashboard      storeId, isManager, onNavigate
//   sales          storeId, user.fullName (the seller), store.storeName
//   inventory      storeId, isManager (may delete), inventoryFocus
//   debts          storeId, store.storeName, debtsFocus
//   employees      storeId
//   reports        storeId, store.storeName
//   expenses       storeId
//   backup         storeId
//   messages       storeId, user.fullName (the sender)
//   settings       user, store
//   sales_history  storeId
struct SectionContext
{
    QString storeId;   // the Store's id
    AppUser user;      // the signed-in shop user
    Store store;       // his shop
    bool isManager;    // the role is not employee
    OnNavigate onNavigate; // the shell's navigation; only the dashboard gets it
    // The shell's holders; they live as long as the shell, so as long as every section screen.
    FocusRequest *inventoryFocus = nullptr;
    FocusRequest *debtsFocus = nullptr;
};

// Builds a section's screen, or returns nullptr while that section has no screen yet (the
// shell then shows an empty area in its place). The shell builds each section once and
// keeps it; the caller takes ownership.
QWidget *buildSectionScreen(const QString &key, const SectionContext &context);

} // namespace zelvanor
