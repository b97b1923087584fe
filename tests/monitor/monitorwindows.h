// Fixtures of the windowed drive-monitor tests: a sheet in a frame of its
// own, and the window as the main window opens it; both talk to a hubvox
// of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

#include "hubvoxfixture.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "shell/core/messageservice.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"

namespace monitortest {

// Installs a message service of the test's own for the object's life, then
// puts the one before it back, also when a check ends the test early.
template <class Service>
class ScopedService {
 public:
  ScopedService() : service_(new Service) { previous_ = SetMessageService(std::unique_ptr<CMessageService>(service_)); }
  ~ScopedService() { SetMessageService(std::move(previous_)); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;
  Service* operator->() { return service_; }
  Service& operator*() { return *service_; }

 private:
  Service* service_;
  std::unique_ptr<CMessageService> previous_;
};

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
  // Starts the application at its first size (800 x 600) and opens the
  // drive monitor as its menu does; the window's sheet, null when it did
  // not come.
  CDriveMonitorPropSheet* StartWithDriveMonitor() {
    if (!Start()) return nullptr;
    EXPECT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
    if (!shelltest::PumpUntil([&] { return FirstView() != nullptr; })) return nullptr;
    return FirstView()->GetSheet();
  }
  // The view of the first drive-monitor window, null when none is open.
  static CMonitor2View* FirstView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CMnt2Doc*>(doc)) return dynamic_cast<CMonitor2View*>(doc->GetFirstView());
    return nullptr;
  }

  testsupport::HubvoxProcess hubvox_;
};

}  // namespace monitortest
