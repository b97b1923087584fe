// The windowed tests run inside the program's own application object.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

#include "dialogs.h"
#include "displayretry.h"
#include "shell/tavrelapp.h"

namespace {
// A failed wx assertion fails the running test instead of opening a dialog.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string()
                                         << ": " << msg.utf8_string();
}
}  // namespace

int main(int argc, char** argv) {
  testsupport::KeepCommandLine(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  wxApp::SetInstance(new CTavrelApp);
  // Whatever keeps the window system from starting is told on stderr.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  if (!testsupport::StartWithDisplayRetry([&] { return wxEntryStart(argc, argv); })) {
    std::fprintf(stderr, "The window system cannot be started (display \"%s\")\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 1;
  }
  wxSetAssertHandler(FailOnAssert);
  // A control a window looks for in vain fails the test at once.
  platform::ui::SetStrictLookups(true);
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
