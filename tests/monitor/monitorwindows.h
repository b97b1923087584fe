// Fixtures of the windowed drive-monitor tests: a sheet in a frame of its
// own, and the window as the main window opens it; both talk to a hubvox
// of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "hubvoxfixture.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"

namespace monitortest {

class SheetFrameTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    ASSERT_TRUE(shelltest::InstallLanguageModule());
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    shelltest::Pump(50);
  }

  testsupport::HubvoxProcess hubvox_;
  wxFrame* frame_ = nullptr;
  CDriveMonitorPropSheet* sheet_ = nullptr;
};

class MainWindowTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
  }
  void TearDown() override { ShutDown(); }
  // The view of the first drive-monitor window, null when none is open.
  static CMonitor2View* FirstView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CMnt2Doc*>(doc)) return dynamic_cast<CMonitor2View*>(doc->GetFirstView());
    return nullptr;
  }

  testsupport::HubvoxProcess hubvox_;
};

}  // namespace monitortest
