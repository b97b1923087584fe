/*
 * Runs the windowed parameter tests. SetUp starts a hubvox process from hubvoxOptions, writes the
 * settings and the connection file, and then starts the application. TearDown clears the changes
 * of each open parameter document before shutting down, so closing raises no question. The open
 * helpers copy the installed sample into the test's own folder, open it through the application's
 * document manager, and pump events until the view has placed its pages and, for the table, shows
 * rows. The remaining helpers look up entries by code name and reach menus, tabs and commands as a
 * person's input would.
 */
#include "paramwindowtest.h"

#include "paramedit/prmcharteditpage.h"
#include "parvio.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "stockids.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include "paramedit/uiesheet.h"

namespace paramtest {

void ParamWindowTest::SetUp() {
  // hubvoxOptions is read here, so UseOwnDrive must have run before SetUp for a test's own drive
  // to be used.
  hubvox = std::make_unique<testsupport::HubvoxProcess>(hubvoxOptions);
  ASSERT_TRUE(hubvox->started());
  WriteSetting("Pelvok", "InitialMenu", "0");
  // Both the setting and the connection list are written before Start, so the application finds
  // them when it starts; connection 1, the current one, is the simulator.
  WriteConnectionFile(registry_.settingsFolder());
  ASSERT_TRUE(Start());
}

void ParamWindowTest::TearDown() {
  for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
    if (auto* prm = dynamic_cast<CPrmEditDoc*>(doc)) Discard(prm);
  ShutDown();
}

void ParamWindowTest::UseOwnDrive(const std::string& name, const std::function<void(std::string&)>& edit) {
  const std::string program = testsupport::InstalledProgramFolder();
  std::string drive = testsupport::ReadFile(program + "Hubvox/SimDrive.ini");
  // The definition it names lies beside the installed drive's folder,
  // reached from this one through the root.
  const std::string definition = "File=..\\fnc_vx3t_1203a.csv";
  const size_t file = drive.find(definition);
  // The installed drive file must hold exactly this relative line; otherwise the test stops here
  // instead of starting hubvox with a definition it cannot find.
  ASSERT_NE(file, std::string::npos);
  std::string up;
  // Adds one "../" for each slash after the path's first character, then appends the program
  // folder without its first character. For example, a path with three slashes gives "../../"
  // ahead of it.
  for (char c : files.path().substr(1))
    if (c == '/') up += "../";
  drive.replace(file, definition.size(), "File=" + up + program.substr(1) + "fnc_vx3t_1203a.csv");
  edit(drive);
  // Set before SetUp builds the HubvoxProcess, which then starts on this rewritten file.
  hubvoxOptions.dataFile = files.file(name);
  testsupport::WriteFile(hubvoxOptions.dataFile, drive);
}

CPrmEditDoc* ParamWindowTest::OpenSample() {
  const std::string path = files.file("SampleDrive.FNC2");
  // Each test opens a fresh copy, so its edits and saves never reach the installed sample.
  testsupport::WriteFile(path, testsupport::ReadFile(SampleFile()));
  auto* doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
  shelltest::Pump(200);
  // On failure, every message the opening showed becomes a test failure, so the log shows why;
  // null is still returned.
  if (!doc)
    for (const auto& shown : messages_->Messages()) ADD_FAILURE() << "opening said: " << shown.request.text;
  return doc;
}

CPrmEditView* ParamWindowTest::ViewOf(CPrmEditDoc* doc) const {
  return doc ? dynamic_cast<CPrmEditView*>(doc->GetFirstView()) : nullptr;
}

// ASSERT_* needs a void function, so results come back through the references; after a fatal
// failure they can be null, which is why callers wrap this in ASSERT_NO_FATAL_FAILURE.
void ParamWindowTest::OpenSampleView(CPrmEditDoc*& doc, CPrmEditView*& view) {
  doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
}

void ParamWindowTest::OpenSampleChart(CPrmEditDoc*& doc, CPrmEditView*& view, CPrmChartEditPage*& chart) {
  doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  ASSERT_NO_FATAL_FAILURE(TableOf(doc, view, chart));
}

void ParamWindowTest::TableOf(CPrmEditDoc* doc, CPrmEditView*& view, CPrmChartEditPage*& chart) {
  view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
  chart = view->GetChartPage();
  ASSERT_NE(chart, nullptr);
  // Rows fill in after the view is placed, so this is a second wait.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
}

int ParamWindowTest::Index(CPrmEditDoc* doc, const char* name) const {
  // The name is not checked here: an unknown code gives whatever srvPrd_Func_Get returns, and
  // Entry dereferences that index unchecked.
  return srvPrd_Func_Get(&doc->GetPrmDataSet()->Set(), name);
}

stParaEntry& ParamWindowTest::Entry(CPrmEditDoc* doc, const char* name) const {
  return *doc->GetEntry(Index(doc, name));
}

void ParamWindowTest::Discard(CPrmEditDoc* doc) {
  // Clearing only Modify would leave per-entry changed and status marks set, so both levels are
  // reset.
  for (stParaEntry& e : doc->GetPrmDataSet()->Set().entries) {
    e.changed = 0;
    e.status = 0;
  }
  doc->Modify(false);
}

bool ParamWindowTest::MenuItemEnabled(wxWindow* frame, int id) {
  auto* top = dynamic_cast<wxFrame*>(frame);
  wxMenuItem* item = top && top->GetMenuBar() ? top->GetMenuBar()->FindItem(id) : nullptr;
  // Returns false when the window is not a wxFrame, has no menu bar, or the id is not found in a
  // menu.
  if (!item || !item->GetMenu()) return false;
  // UpdateUI runs the update handlers as opening the menu would; without it, IsEnabled would
  // report a stale state.
  item->GetMenu()->UpdateUI();
  return item->IsEnabled();
}

wxPoint ParamWindowTest::TabPoint(CPrmEditView* view, int slot) {
  wxNotebook* tabs = view && view->GetSheet() ? view->GetSheet()->GetTabControl() : nullptr;
  const int tab = tabs ? tabs->FindPage(view->GetPageSlot(slot)) : wxNOT_FOUND;
  if (tab == wxNOT_FOUND) return {-1, -1};
  // Hit-tests a 4-pixel grid in the top 38 rows of the client area and returns a point inside the
  // first hit. For example, a hit at (2, 2) returns (10, 6).
  for (int y = 2; y < 40; y += 4)
    for (int x = 2; x < tabs->GetClientSize().x; x += 4)
      if (tabs->HitTest(wxPoint(x, y)) == tab) return {x + 8, y + 4};
  return {-1, -1};
}

void ParamWindowTest::Command(CPrmEditView* view, int command) {
  wxCommandEvent event(wxEVT_MENU, platform::ui::ToWxId(command));
  view->ProcessEvent(event);
  // The event is handled synchronously; the pump lets posted follow-ups, such as dialogs and
  // refreshes, run before the caller checks.
  shelltest::Pump(50);
}

}  // namespace paramtest
