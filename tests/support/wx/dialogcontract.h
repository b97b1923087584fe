// The contract between a window class and its template in the language
// module: each window looks its controls up by id and class, so a control
// renamed or changed in the module's XRC must fail a test at once, not
// when a user opens the window. Each area keeps one table of the dialogs
// and pages it loads (contract_wxtest.cpp).
#pragma once

#include <vector>

namespace shelltest {

struct ControlContract {
  int templateId;      // the dialog or page
  int controlId;       // numeric id, or a wx stock id (wxID_OK)
  const char* xrcClass;  // the XRC class, "unknown" for an attached control
};

// Checks every row against the installed language module (InstallLanguageModule
// or a started application); each broken row is a test failure.
void ExpectDialogContract(const std::vector<ControlContract>& rows);

}  // namespace shelltest
