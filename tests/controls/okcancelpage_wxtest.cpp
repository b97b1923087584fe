// The OK/Cancel strip: its command reaches the active view of the frame
// that holds it, Esc leaves it open, and it is creatable by name.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/stattext.h>

#include <memory>
#include <vector>

#include "controls/core/controlsids.h"
#include "controls/okcancelpage.h"
#include "shelltest.h"

namespace {

// Fits within wx's id range, so the view should receive it unchanged.
constexpr int kCompareCommand = 18827;
constexpr int kHighCommand = 32924;  // carried below wx's id limit

// Records the id of every menu command the view sees, in order; SetUp clears it for each test.
std::vector<int> g_viewCommands;

class StripDoc : public wxDocument {
  wxDECLARE_DYNAMIC_CLASS(StripDoc);
};
// Both classes are dynamic so the document template can create them from their class info.
wxIMPLEMENT_DYNAMIC_CLASS(StripDoc, wxDocument);

class StripView : public wxView {
 public:
  // Opens the view's MDI child frame under the application's top window, which SetUp sets to the
  // main frame before creating the document. The frame is kept public so that tests can place
  // strips on it.
  bool OnCreate(wxDocument* doc, long) override {
    auto* parent = dynamic_cast<wxDocMDIParentFrame*>(wxTheApp->GetTopWindow());
    frame = new wxDocMDIChildFrame(doc, this, parent, wxID_ANY, "Parameters");
    SetFrame(frame);
    frame->Show();
    return true;
  }
  void OnDraw(wxDC*) override {}
  // Records the id before normal routing, so a command that reaches this view is seen whether or
  // not anything handles it.
  bool ProcessEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_MENU) g_viewCommands.push_back(event.GetId());
    return wxView::ProcessEvent(event);
  }
  wxDocMDIChildFrame* frame = nullptr;

  wxDECLARE_DYNAMIC_CLASS(StripView);
};
wxIMPLEMENT_DYNAMIC_CLASS(StripView, wxView);

// A main frame with one open window of a document kind.
class StripTest : public ::testing::Test {
 protected:
  // Order matters here: the main frame must be the top window before CreateDocument, because the
  // view's OnCreate looks it up there.
  void SetUp() override {
    ASSERT_TRUE(shelltest::InstallLanguageModule());
    g_viewCommands.clear();
    manager_ = new wxDocManager;
    new wxDocTemplate(manager_, "Strip", "*.stp", "", "stp", "StripDoc", "StripView", CLASSINFO(StripDoc),
                      CLASSINFO(StripView));
    mainFrame_ = new wxDocMDIParentFrame(manager_, nullptr, wxID_ANY, "Main");
    wxTheApp->SetTopWindow(mainFrame_);
    mainFrame_->Show();
    wxDocument* doc = manager_->CreateDocument("", wxDOC_NEW);
    ASSERT_TRUE(doc);
    view_ = static_cast<StripView*>(doc->GetFirstView());
  }
  // Documents are force-closed before the main frame is destroyed. Pumping runs the pending
  // deletions, and the top window is cleared before the manager is deleted.
  void TearDown() override {
    manager_->CloseDocuments(true);
    mainFrame_->Destroy();
    shelltest::Pump(50);
    wxTheApp->SetTopWindow(nullptr);
    delete manager_;
  }
  // Sends a button event straight to the strip's button, then pumps so that any command it posts
  // reaches the view.
  void PressButton(COkCancelPage* strip) {
    wxWindow* button = strip->FindWindow(controls::kCtlOkCancelButton);
    ASSERT_TRUE(button);
    wxCommandEvent press(wxEVT_BUTTON, controls::kCtlOkCancelButton);
    press.SetEventObject(button);
    button->ProcessWindowEvent(press);
    shelltest::Pump(50);
  }

  wxDocManager* manager_ = nullptr;
  wxDocMDIParentFrame* mainFrame_ = nullptr;
  StripView* view_ = nullptr;
};

}  // namespace

TEST_F(StripTest, ButtonPostsTheCommandToTheActiveViewOfItsFrame) {
  // Placed on the view's child frame, the strip targets that view; the second argument picks the
  // caption text.
  auto* strip = new COkCancelPage(controls::kIddOkCancelPage, 18776, view_->frame);
  ASSERT_TRUE(strip->GetParent());
  EXPECT_EQ(strip->CommandTarget(), view_);
  auto* caption = dynamic_cast<wxStaticText*>(strip->FindWindow(controls::kCtlOkCancelCaption));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->GetLabel(), "New function-code data");  // language text 18776

  PressButton(strip);  // no command yet: nothing happens
  EXPECT_TRUE(g_viewCommands.empty());

  strip->SetCommandId(kCompareCommand);
  PressButton(strip);
  EXPECT_EQ(g_viewCommands, std::vector<int>{kCompareCommand});

  strip->SetCommandId(kHighCommand);
  PressButton(strip);
  // 32924 arrives as 32924 - 0x1000 = 28828.
  EXPECT_EQ(g_viewCommands.back(), kHighCommand - 0x1000);
}

TEST_F(StripTest, OutsideAViewTheFrameOrTheMainWindowTakesTheCommand) {
  // A strip on the main frame, which has no view, targets that frame. A strip in a parentless
  // dialog falls back to the application's top window, which is mainFrame_ here.
  auto* onMain = new COkCancelPage(controls::kIddOkCancelPage, 0, mainFrame_);
  EXPECT_EQ(onMain->CommandTarget(), mainFrame_);
  auto* dialog = new wxDialog(nullptr, wxID_ANY, "Loose");
  auto* loose = new COkCancelPage(controls::kIddOkCancelPage, 0, dialog);
  EXPECT_EQ(loose->CommandTarget(), wxTheApp->GetTopWindow());
  dialog->Destroy();
}

TEST_F(StripTest, EscapeLeavesTheStripAndItsDialogOpen) {
  auto* dialog = new wxDialog(mainFrame_, wxID_ANY, "Compare");
  auto* strip = new COkCancelPage(controls::kIddOkCancelPage, 0, dialog);
  dialog->Show();
  shelltest::Pump(50);
  bool reachedDialog = false;
  // Skip passes Esc on, so if the key ever reached the dialog, the dialog could act on it.
  dialog->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
    reachedDialog = true;
    e.Skip();
  });
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(strip);
  // The strip must consume Esc itself, so that neither the strip nor its dialog closes.
  strip->ProcessWindowEvent(escape);
  shelltest::Pump(50);
  EXPECT_FALSE(reachedDialog);
  EXPECT_TRUE(strip->IsShown());
  EXPECT_TRUE(dialog->IsShown());
  dialog->Destroy();
}

TEST_F(StripTest, CreatableByName) {
  // Created by class name through wx run-time type info, without a window; its command id starts
  // at 0 until Create attaches it.
  std::unique_ptr<wxObject> object(wxCreateDynamicObject("COkCancelPage"));
  auto* strip = dynamic_cast<COkCancelPage*>(object.get());
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->GetCommandId(), 0);
  EXPECT_TRUE(strip->Create(mainFrame_));
  object.release();  // the frame owns it now
}
