// A picture of the main window for a person to look at.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/core/shellids.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"

namespace {

// Adds nothing to ShellTest; Start and the pumping helpers come from it.
class ScreenshotTest : public shelltest::ShellTest {};

TEST_F(ScreenshotTest, MainWindowWithWindowsOpen) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = shelltest::MainFrame();
  // Waits for the .MEN template's document, so the windows below open over a started program.
  ASSERT_TRUE(shelltest::PumpUntil([] { return shelltest::App().FindTemplateByExt(".MEN")->HasOpenDocument(); }));
  shelltest::PostCommand(frame, shell::kCmdRealTrace);
  shelltest::PostCommand(frame, shell::kCmdDriveMonitor);
  // Lets the posted commands run and the new windows paint before the picture is taken.
  shelltest::Pump(300);

  std::string path = testsupport::ArtifactFolder() + "shell-main-window.png";
  ASSERT_TRUE(shelltest::SaveWindowPicture(frame, path));
  wxImage picture(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(picture.IsOk());
  // The saved picture covers the whole frame, not just its client area.
  EXPECT_EQ(picture.GetSize(), frame->GetSize());
  // Something was drawn: the picture is not one flat colour.
  const unsigned char* data = picture.GetData();
  // Compares each pixel's three bytes with the first pixel's, starting at the second and stopping
  // at the first difference.
  bool varied = false;
  for (int i = 3; i < picture.GetWidth() * picture.GetHeight() * 3 && !varied; i += 3)
    varied = data[i] != data[0] || data[i + 1] != data[1] || data[i + 2] != data[2];
  EXPECT_TRUE(varied);
}

}  // namespace
