// The language tests start wx once: one of them installs the module's
// dialogs and menus into it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "displayretry.h"

int main(int argc, char** argv) {
  testsupport::KeepCommandLine(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  wxApp::SetInstance(new wxApp());
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!testsupport::StartWithDisplayRetry([&] { return wxEntryStart(argc, argv); })) return 2;
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
