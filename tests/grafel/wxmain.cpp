// The window tests start wx once for the whole run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "displayretry.h"

int main(int argc, char** argv) {
  testsupport::KeepCommandLine(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  wxApp::SetInstance(new wxApp());
  if (!testsupport::StartWithDisplayRetry([&] { return wxEntryStart(argc, argv); })) return 2;
  if (!wxTheApp->CallOnInit()) return 2;
  // Messages go to the error stream: a modal log window would block the run.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
