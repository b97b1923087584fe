// Alt and a letter has one target in the main window. Child windows live
// inside it, so their mnemonics meet the menu bar's, and the toolkit cycles
// between equal mnemonics instead of acting. Every window kind is opened as
// the user opens it; with each page of its tab controls shown in turn, the
// letters of the shown controls and of the menu bar the main window shows
// for it must all differ. The keys themselves go through the toolkit to
// the check box of the launcher and to the FWD toggle of the trial run.
// The close keys, Ctrl+W and Ctrl+F4, close every child window through
// File > Close.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/tglbtn.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "mnemonic.h"
#include "modalscript.h"
#include "monitor/core/monitorids.h"
#include "monitor/trialdlg.h"
#include "monitor/trialdoc.h"
#include "monitor/trialview.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "stockids.h"
#include "testsupport.h"
#include "trace/core/traceids.h"
#include "trace/tracesheet.h"

namespace {

using testsupport::MnemonicOf;

constexpr int kSim = 256;

// The labels the toolkit shows with a mnemonic: buttons of every kind
// (a stock button with no label or the stock one shows the stock one), check
// boxes, radio buttons and boxes, static texts and the captions of boxes.
std::vector<wxString> MnemonicLabels(wxWindow* window) {
  if (auto* button = dynamic_cast<wxAnyButton*>(window)) {
    const wxString label = button->GetLabel();
    if (wxIsStockID(button->GetId()) && wxIsStockLabel(button->GetId(), label))
      return {wxGetStockLabel(button->GetId(), wxSTOCK_WITH_MNEMONIC)};
    return {label};
  }
  if (auto* box = dynamic_cast<wxRadioBox*>(window)) {
    std::vector<wxString> labels{box->GetLabel()};
    for (unsigned i = 0; i < box->GetCount(); ++i)
      if (box->IsItemShown(i)) labels.push_back(box->GetString(i));
    return labels;
  }
  if (dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
      dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxStaticBox*>(window))
    return {window->GetLabel()};
  return {};
}

// Whether the user sees a control of the window: it and every window up to
// top are shown, and in every tab control on the way its page is the one
// selected.
bool IsSeen(wxWindow* control, wxWindow* top) {
  for (wxWindow* w = control; w && w != top; w = w->GetParent()) {
    if (!w->IsShown()) return false;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w->GetParent())) {
      int page = book->FindPage(w);
      if (page != wxNOT_FOUND && page != book->GetSelection()) return false;
    }
  }
  return true;
}

void CollectWindows(wxWindow* window, std::vector<wxWindow*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    out.push_back(child);
    CollectWindows(child, out);
  }
}

std::vector<wxWindow*> AllWindows(wxWindow* top) {
  std::vector<wxWindow*> windows;
  CollectWindows(top, windows);
  return windows;
}

// The letters' owners in one state of the window: the menu bar's titles
// and every seen control's labels.
using Owners = std::map<char, std::vector<std::string>>;

Owners LettersOf(wxWindow* child, wxMenuBar* menuBar) {
  Owners owners;
  for (size_t i = 0; menuBar && i < menuBar->GetMenuCount(); ++i) {
    wxString title = menuBar->GetMenuLabel(i);
    if (char letter = MnemonicOf(title)) owners[letter].push_back("menu \"" + title.utf8_string() + "\"");
  }
  for (wxWindow* w : AllWindows(child)) {
    if (!IsSeen(w, child)) continue;
    for (const wxString& label : MnemonicLabels(w))
      if (char letter = MnemonicOf(label))
        owners[letter].push_back(std::to_string(w->GetId()) + " \"" + label.utf8_string() + "\"");
  }
  return owners;
}

void ExpectOneOwnerEach(const Owners& owners, const std::string& where) {
  for (const auto& [letter, who] : owners) {
    if (who.size() < 2) continue;
    std::string list;
    for (const std::string& one : who) list += "\n    " + one;
    ADD_FAILURE() << where << ": Alt+" << static_cast<char>(std::toupper(letter)) << " has " << who.size()
                  << " targets:" << list;
  }
}

// Shows the page of every tab control above window that holds it.
void ShowPagesHolding(wxWindow* window) {
  for (wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent())
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w->GetParent())) {
      int page = book->FindPage(w);
      if (page != wxNOT_FOUND && page != book->GetSelection()) book->SetSelection(page);
    }
}

// Every state the user can bring the window into by its tabs: each page of
// each tab control shown in turn, with the pages holding that tab control
// shown (other tab controls as they are).
void CheckEveryPage(wxMDIChildFrame* child, wxMenuBar* menuBar, const std::string& kind) {
  ExpectOneOwnerEach(LettersOf(child, menuBar), kind);
  std::vector<wxBookCtrlBase*> books;
  for (wxWindow* w : AllWindows(child))
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w)) books.push_back(book);
  for (wxBookCtrlBase* book : books) {
    ShowPagesHolding(book);
    for (size_t page = 0; page < book->GetPageCount(); ++page) {
      book->SetSelection(page);
      shelltest::Pump(100);
      ExpectOneOwnerEach(LettersOf(child, menuBar),
                         kind + ", page \"" + book->GetPageText(page).utf8_string() + "\"");
    }
  }
}

class AltKeysTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    hubvox_.SetCode(kSim, "y99", 3);  // run and speed through the link
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "Simulator"}}, 1);
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override { ShutDown(); }

  // Opens a window by its command, as the menu does; the new active child.
  wxMDIChildFrame* Open(int command) {
    wxMDIChildFrame* before = frame_->GetActiveChild();
    shelltest::PostCommand(frame_, command);
    wxMDIChildFrame* opened = nullptr;
    shelltest::PumpUntil([&] {
      opened = frame_->GetActiveChild();
      return opened && opened != before;
    });
    shelltest::Pump(300);
    if (opened == before) {
      ADD_FAILURE() << "command " << command << " opened no window; messages "
                    << testing::PrintToString(messages_->TextIds());
      return nullptr;
    }
    return opened;
  }
  // Closes the active window as File > Close does.
  void CloseActive() {
    wxMDIChildFrame* child = frame_->GetActiveChild();
    shelltest::PostCommand(frame_, shell::kCmdFileClose);
    shelltest::PumpUntil([&] { return frame_->GetActiveChild() != child; });
  }
  wxMenuBar* ShownMenuBar(wxMDIChildFrame* child) const {
    return child->GetMenuBar() ? child->GetMenuBar() : frame_->GetMenuBar();
  }

  // Alt and a letter as the user presses them in the main window.
  void PressAlt(char letter) {
    shelltest::PressAltKey(frame_, letter);
    shelltest::Pump(200);
  }
  int Code(const char* name) { return hubvox_.GetCode(kSim, name); }

  testsupport::HubvoxProcess hubvox_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(AltKeysTest, EveryWindowKindHasOneTargetForEachAltKey) {
  const struct {
    int command;
    const char* kind;
  } kinds[] = {
      {shell::kCmdLauncher, "launcher"},          {shell::kCmdTrialRun, "trial run"},
      {shell::kCmdDriveMonitor, "drive monitor"}, {shell::kCmdMultiMonitor, "multi-monitor"},
      {shell::kCmdRealTrace, "real-time trace"},  {shell::kCmdHistTrace, "historical trace"},
  };
  for (const auto& kind : kinds) {
    wxMDIChildFrame* child = Open(kind.command);
    ASSERT_NE(child, nullptr) << kind.kind;
    CheckEveryPage(child, ShownMenuBar(child), kind.kind);
    CloseActive();
  }
  // The parameter window, with its own menu in the menu bar, as a file
  // opens it.
  testsupport::TempDir files;
  const std::string path = files.file("SampleDrive.FNC2");
  testsupport::WriteFile(path, testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
  wxMDIChildFrame* before = frame_->GetActiveChild();
  ASSERT_NE(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)), nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return frame_->GetActiveChild() != before; }));
  shelltest::Pump(300);
  wxMDIChildFrame* parameters = frame_->GetActiveChild();
  ASSERT_NE(parameters->GetMenuBar(), nullptr) << "the parameter window shows a menu bar of its own";
  CheckEveryPage(parameters, ShownMenuBar(parameters), "parameter window");
}

// Ctrl+W, the desktop's close key that File > Close shows, and Ctrl+F4
// close the active child window of every kind whose File > Close is offered,
// pressed through the toolkit as the user presses them with the window just
// opened; where it is not offered (the launcher with its buttons, the drive
// monitor) they do nothing.
TEST_F(AltKeysTest, CtrlWAndCtrlF4CloseEveryChildWindowThatFileCloseCloses) {
  testsupport::TempDir files;
  const std::string path = files.file("SampleDrive.FNC2");
  testsupport::WriteFile(path, testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
  const struct {
    int command;  // 0: the parameter window, as a file opens it
    const char* kind;
    bool closes;
  } kinds[] = {
      {shell::kCmdLauncher, "launcher", false},          {shell::kCmdTrialRun, "trial run", true},
      {shell::kCmdDriveMonitor, "drive monitor", false}, {shell::kCmdMultiMonitor, "multi-monitor", true},
      {shell::kCmdRealTrace, "real-time trace", true},   {shell::kCmdHistTrace, "historical trace", true},
      {0, "parameter window", true},
  };
  for (const auto& kind : kinds) {
    for (const bool w : {true, false}) {
      SCOPED_TRACE(std::string(kind.kind) + (w ? ", Ctrl+W" : ", Ctrl+F4"));
      wxMDIChildFrame* child = nullptr;
      if (kind.command) {
        child = Open(kind.command);
      } else {
        wxMDIChildFrame* before = frame_->GetActiveChild();
        ASSERT_NE(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)), nullptr);
        ASSERT_TRUE(shelltest::PumpUntil([&] { return frame_->GetActiveChild() != before; }));
        shelltest::Pump(300);
        child = frame_->GetActiveChild();
      }
      ASSERT_NE(child, nullptr);
      wxMenuItem* close = ShownMenuBar(child)->FindItem(wxID_CLOSE);
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->GetItemLabel().AfterFirst('\t'), "Ctrl+W") << "File > Close shows the desktop's key";
      close->GetMenu()->UpdateUI();
      EXPECT_EQ(close->IsEnabled(), kind.closes);
      wxWeakRef<wxMDIChildFrame> open(child);
      if (w) shelltest::PressControlKey(frame_, 'w');
      else shelltest::PressKey(frame_, WXK_F4, true);
      if (kind.closes) {
        EXPECT_TRUE(shelltest::PumpUntil([&] { return !open; })) << "still open";
      } else {
        shelltest::Pump(300);
        EXPECT_TRUE(open) << "closed though File > Close is not offered";
      }
      if (open) CloseActive();
      EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    }
  }
}

// The trace windows' settings sheet is modal: the menu bar's letters do not
// reach it, and on each of its pages its controls and its buttons share
// no letter.
TEST_F(AltKeysTest, TheTraceSettingsSheetHasOneTargetForEachAltKeyOnEachPage) {
  const struct {
    int command;
    int settings;  // the window's button that opens the sheet
    const char* kind;
  } windows[] = {{shell::kCmdRealTrace, trace::kCtlSettings, "real-time trace settings"},
                 {shell::kCmdHistTrace, trace::kCmdHtmSettings, "historical trace settings"}};
  for (const auto& window : windows) {
    wxMDIChildFrame* child = Open(window.command);
    ASSERT_NE(child, nullptr) << window.kind;
    int pages = 0;
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      for (pages = 0; pages < sheet->PageCount(); ++pages) {
        EXPECT_TRUE(sheet->SelectPage(pages));
        shelltest::Pump(100);
        ExpectOneOwnerEach(LettersOf(sheet, nullptr), std::string(window.kind) + ", page " + std::to_string(pages));
      }
      shelltest::ClickButton(sheet, wxID_CANCEL);
    });
    shelltest::ClickButton(child, window.settings);
    EXPECT_EQ(script.Opened(), 1) << window.kind;
    EXPECT_EQ(pages, 11) << window.kind;
    CloseActive();
  }
}

TEST_F(AltKeysTest, TheLaunchersAltKeyTicksItsCheckBox) {
  wxMDIChildFrame* launcher = Open(shell::kCmdLauncher);
  ASSERT_NE(launcher, nullptr);
  auto* box = dynamic_cast<wxCheckBox*>(launcher->FindWindow(shell::kCtlLauncherNoStart));
  ASSERT_NE(box, nullptr);
  const char letter = MnemonicOf(box->GetLabel());
  ASSERT_NE(letter, 0);
  const bool before = box->GetValue();
  PressAlt(letter);
  EXPECT_NE(box->GetValue(), before) << "Alt+" << letter << " ticks the box";
  PressAlt(letter);
  EXPECT_EQ(box->GetValue(), before) << "and the next one clears it again";
}

TEST_F(AltKeysTest, TheTrialRunsAltKeysPressForwardAndStop) {
  hubvox_.SetCode(kSim, "S01", 10000);
  wxMDIChildFrame* trial = Open(shell::kCmdTrialRun);
  ASSERT_NE(trial, nullptr);
  CTrialView* view = nullptr;
  for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
    if (dynamic_cast<CTrialDoc*>(doc)) view = dynamic_cast<CTrialView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  CTrialDlg* dialog = view->GetDialog();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->IsConnected(); }, 8000)) << "the drive answered";
  wxToggleButton* forward = dialog->Toggle(monitor::kCtlTrialForward);
  wxToggleButton* stop = dialog->Toggle(monitor::kCtlTrialStop);
  ASSERT_TRUE(forward && stop);
  ASSERT_TRUE(forward->IsEnabled());
  PressAlt(MnemonicOf(forward->GetLabel()));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Code("S06") == 0x0001; })) << "FWD went to the drive";
  EXPECT_TRUE(forward->GetValue());
  PressAlt(MnemonicOf(stop->GetLabel()));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return (Code("S06") & 0x3) == 0; })) << "STOP went to the drive";
  EXPECT_FALSE(forward->GetValue());
}

}  // namespace
