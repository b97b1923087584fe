// The shared controls' templates against the installed language module.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/xrc/xmlres.h>

#include "controls/core/controlsids.h"
#include "dialogcontract.h"
#include "shelltest.h"

TEST(ControlsContractTest, TemplatesHoldTheControlsTheClassesLookUp) {
  ASSERT_TRUE(shelltest::InstallLanguageModule());
  shelltest::ExpectDialogContract({
      {controls::kIddOkCancelPage, controls::kCtlOkCancelCaption, "wxStaticText"},
      {controls::kIddOkCancelPage, controls::kCtlOkCancelButton, "wxButton"},
  });
  // The abort dialog is a named template; only its Cancel button counts.
  wxDialog abort;
  ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&abort, nullptr, controls::kIddAbort));
  EXPECT_TRUE(abort.FindWindow(wxID_CANCEL));
}
