// The function-code information window beside the function-code table:
// it follows the table's current code, shows it only while its document is
// the active one, scrolls, and keeps its placement.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "paramedit/core/codeinformation.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramedit/prminfodlg.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/core/appsettings.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"

namespace paramtest {
namespace {

using namespace paramedit;

class InfoWindowTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    ASSERT_NE(g_pPrmInfoDlg, nullptr);
    doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    view = ViewOf(doc);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
    chart = view->GetChartPage();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  }
  void MakeCurrent(const char* code) {
    chart->GetGrid()->SetRow(Index(doc, code));
    shelltest::Pump(50);
  }
  // The window's text after its next paint.
  std::vector<std::string> Painted() {
    g_pPrmInfoDlg->Refresh();
    g_pPrmInfoDlg->Update();
    shelltest::Pump(100);
    return g_pPrmInfoDlg->PaintedLines();
  }
  // The main window and the information window as they stand on the
  // screen, each drawn by itself, in one picture.
  static void SaveBesideChart(const std::string& path) {
    const wxImage frame = shelltest::WindowPicture(shelltest::MainFrame());
    const wxImage info = shelltest::WindowPicture(g_pPrmInfoDlg);
    ASSERT_TRUE(frame.IsOk() && info.IsOk());
    const wxRect frameRect = shelltest::MainFrame()->GetScreenRect();
    const wxRect infoRect(g_pPrmInfoDlg->GetScreenPosition(), g_pPrmInfoDlg->GetClientSize());
    const wxRect all = frameRect.Union(infoRect);
    wxImage picture(all.width, all.height);
    picture.SetRGB(wxRect(0, 0, all.width, all.height), 96, 96, 96);
    picture.Paste(frame, frameRect.x - all.x, frameRect.y - all.y);
    picture.Paste(info, infoRect.x - all.x, infoRect.y - all.y);
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
  }
  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmChartEditPage* chart = nullptr;
};

TEST_F(InfoWindowTest, TheWindowFollowsTheTablesCurrentCode) {
  EXPECT_FALSE(g_pPrmInfoDlg->IsShown());
  MakeCurrent("F07");
  EXPECT_EQ(g_pPrmInfoDlg->GetIndex(), Index(doc, "F07"));
  EXPECT_EQ(g_pPrmInfoDlg->GetDataSet(), doc->GetPrmDataSet());
  EXPECT_FALSE(g_pPrmInfoDlg->IsShown());  // showing it is the information button's
  // The compare list's way in: the one hook the window serves.
  ShowCodeInformation(Index(doc, "F08"), *doc->GetPrmDataSet());
  EXPECT_EQ(g_pPrmInfoDlg->GetIndex(), Index(doc, "F08"));

  chart->ShowInfoWindow();
  ASSERT_TRUE(g_pPrmInfoDlg->IsShown());
  const wxRect frame = shelltest::MainFrame()->GetScreenRect();
  g_pPrmInfoDlg->SetSize(frame.GetRight() + 8, frame.y + 120, 320, 150);
  MakeCurrent("C21");
  const auto lines = Painted();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("C21:\t", 0), 0u);
  EXPECT_GT(lines.size(), 4u);  // the title and the long text, wrapped
  EXPECT_TRUE(shelltest::SaveWindowPicture(g_pPrmInfoDlg, testsupport::ArtifactFolder() + "paramedit-info-window.png"));
  SaveBesideChart(testsupport::ArtifactFolder() + "paramedit-info-beside-chart.png");

  // A long text scrolls; a new code starts at the top again.
  g_pPrmInfoDlg->SetSize(260, 70);
  Painted();
  ASSERT_GT(g_pPrmInfoDlg->GetScrollMaximum(), 0);
  g_pPrmInfoDlg->Scroll(InfoScroll::kLineDown);
  EXPECT_EQ(g_pPrmInfoDlg->GetScrollPosition(), 1);
  Painted();
  EXPECT_EQ(g_pPrmInfoDlg->GetScrollPosition(), 1);  // the same code keeps its place
  MakeCurrent("F01");
  Painted();
  EXPECT_EQ(g_pPrmInfoDlg->GetScrollPosition(), 0);

  // The information command of the main window hides and shows it.
  wxCommandEvent toggle(wxEVT_MENU, shell::kCmdInfoWindow);
  shelltest::MainFrame()->ProcessWindowEvent(toggle);
  EXPECT_FALSE(g_pPrmInfoDlg->IsShown());
  shelltest::MainFrame()->ProcessWindowEvent(toggle);
  EXPECT_TRUE(g_pPrmInfoDlg->IsShown());
}

TEST_F(InfoWindowTest, TheTextShowsOnlyWhileItsDocumentIsActive) {
  MakeCurrent("F07");
  chart->ShowInfoWindow();
  ASSERT_FALSE(Painted().empty());
  // Another document becomes the active one: the text goes.
  wxCommandEvent newData(wxEVT_MENU, shell::kCmdHistTrace);
  shelltest::MainFrame()->ProcessWindowEvent(newData);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !g_pPrmInfoDlg->ShowsText(); }));
  EXPECT_TRUE(Painted().empty());
  // Back to the parameter window: it shows again.
  view->GetFrame()->Raise();
  dynamic_cast<wxMDIChildFrame*>(view->GetFrame())->Activate();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return g_pPrmInfoDlg->ShowsText(); }));
  EXPECT_FALSE(Painted().empty());
}

TEST_F(InfoWindowTest, TheInformationButtonWithoutACodeSaysSo) {
  chart->FindByTitle("no such title");  // no code shown: none is current
  shelltest::Pump(50);
  ASSERT_EQ(chart->GetCurrentRow(), 0);
  chart->ShowInfoWindow();
  EXPECT_TRUE(messages_->Saw(kTxtNoCurrentCode));
  EXPECT_FALSE(g_pPrmInfoDlg->IsShown());
}

TEST_F(InfoWindowTest, ClosingTheTableHidesTheWindow) {
  MakeCurrent("F07");
  chart->ShowInfoWindow();
  ASSERT_TRUE(g_pPrmInfoDlg->IsShown());
  // The window system maps it a moment later; a late map would show it again.
  shelltest::PumpUntil([] { return g_pPrmInfoDlg->IsShownOnScreen(); }, 1000);
  shelltest::Pump(100);
  Discard(doc);
  doc->DeleteAllViews();
  ASSERT_TRUE(shelltest::PumpUntil([] {
    return shelltest::App().GetDocManager()->GetDocumentsVector().empty();
  }));
  shelltest::Pump(100);
  EXPECT_FALSE(g_pPrmInfoDlg->IsShown());
}

TEST_F(InfoWindowTest, ThePlacementIsSavedAndAnOffScreenOneIsCorrected) {
  g_pPrmInfoDlg->SetSize(140, 160, 320, 150);
  g_pPrmInfoDlg->PlaceWindow(true);
  EXPECT_EQ(ReadSettingInt("PrmInfo", "WndW", 0), g_pPrmInfoDlg->GetRect().width);
  g_pPrmInfoDlg->SetSize(500, 500, 320, 150);
  g_pPrmInfoDlg->PlaceWindow(false);
  EXPECT_EQ(g_pPrmInfoDlg->GetRect().width, ReadSettingInt("PrmInfo", "WndW", 0));
  EXPECT_EQ(g_pPrmInfoDlg->GetRect().x, ReadSettingInt("PrmInfo", "WndX", 0));

  // Saved on a screen that is no longer there: back at 300, 100.
  WriteSettingInt("PrmInfo", "WndX", 5000);
  g_pPrmInfoDlg->PlaceWindow(false);
  EXPECT_EQ(g_pPrmInfoDlg->GetRect().x, kInfoFallbackX);
  EXPECT_EQ(g_pPrmInfoDlg->GetRect().y, kInfoFallbackY);
}

TEST_F(InfoWindowTest, WithoutAUsablePlacementTheWindowIsReadableAt300By100AndNeverASliver) {
  // Nothing saved: the window came up at its own size.
  EXPECT_EQ(g_pPrmInfoDlg->GetRect(), wxRect(kInfoFallbackX, kInfoFallbackY, kInfoDefaultSize.width,
                                             kInfoDefaultSize.height));
  struct Case {
    const char* what;
    InfoRect saved;
  };
  for (const Case& c : {Case{"a sliver", {300, 100, 15, 46}}, Case{"off the screen", {5000, 100, 420, 240}},
                        Case{"usable but tiny", {200, 150, 60, 30}}}) {
    SCOPED_TRACE(c.what);
    WriteInfoPlacement(c.saved);
    g_pPrmInfoDlg->PlaceWindow(false);
    const wxRect r = g_pPrmInfoDlg->GetRect();
    EXPECT_GE(r.width, kInfoMinimumSize.width);
    EXPECT_GE(r.height, kInfoMinimumSize.height);
    // What it saves comes back as a readable window.
    g_pPrmInfoDlg->PlaceWindow(true);
    EXPECT_GE(ReadInfoPlacement().width, kInfoMinimumSize.width);
    EXPECT_GE(ReadInfoPlacement().height, kInfoMinimumSize.height);
  }
  // An unusable placement keeps the size the window has.
  g_pPrmInfoDlg->SetSize(kInfoDefaultSize.width, kInfoDefaultSize.height);
  WriteInfoPlacement({300, 100, 15, 46});
  g_pPrmInfoDlg->PlaceWindow(false);
  EXPECT_EQ(g_pPrmInfoDlg->GetRect(), wxRect(kInfoFallbackX, kInfoFallbackY, kInfoDefaultSize.width,
                                             kInfoDefaultSize.height));
  chart->ShowInfoWindow();
  MakeCurrent("C21");
  EXPECT_GT(Painted().size(), 4u);
  EXPECT_TRUE(shelltest::SaveWindowPicture(g_pPrmInfoDlg, testsupport::ArtifactFolder() + "fit-info-window.png"));
}

}  // namespace
}  // namespace paramtest
