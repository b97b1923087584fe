// The parameter-editing window's documents: opening, saving, a new
// document read from the drive, and the question before a changed document
// closes.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <filesystem>
#include <functional>

#include "paramedit/core/paramids.h"
#include "paramedit/newfncdatadlg.h"
#include "paramedit/prmmodelpage.h"
#include "paramedit/prmcharteditpage.h"
#include "wxresources.h"
#include "oldlayout.h"
#include "paramedit/uiesheet.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"

namespace paramtest {
namespace {

using shelltest::App;
using shelltest::ModalScript;

constexpr int kStockSave = 57603;

class PrmEditDocTest : public ParamWindowTest {
 protected:
  bool CloseDocument(CPrmEditDoc* doc) {
    bool closed = App().GetDocManager()->CloseDocument(doc, false);
    shelltest::Pump(100);
    return closed;
  }
  // A step that answers the save-modified dialog with the two boxes set.
  // The progress dialog of a transfer ends by itself.
  static void LetRun(wxDialog*) {}
  static ModalScript::Step Answer(bool writeToDrive, bool saveToFile) {
    return [=](wxDialog* dialog) {
      shelltest::Control<wxCheckBox>(dialog, paramedit::kIdWriteToDrive)->SetValue(writeToDrive);
      shelltest::Control<wxCheckBox>(dialog, paramedit::kIdSaveToFile)->SetValue(saveToFile);
      shelltest::ClickButton(dialog, wxID_OK);
    };
  }
  // Opens a file cut short (use inside ASSERT_NO_FATAL_FAILURE): the window
  // says so, and Save asks for a name and leaves the file as it was.
  void OpenCutShortAndSave(const std::string& path, const std::string& cut, CPrmEditDoc*& doc) {
    testsupport::WriteFile(path, cut);
    doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
    shelltest::Pump(200);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(messages_->Saw(paramedit::kTxtFileCutShort));
    EXPECT_FALSE(doc->GetDocumentSaved());
    const std::string copy = files.file("copy.FNC2");
    messages_->QueueFile(copy);
    ASSERT_NE(ViewOf(doc), nullptr);
    shelltest::PostCommand(ViewOf(doc)->GetFrame(), kStockSave);  // the window's File > Save
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !messages_->FileRequests().empty(); }));
    EXPECT_TRUE(messages_->FileRequests()[0].overwritePrompt);
    EXPECT_EQ(testsupport::ReadFile(path), cut);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return ParaFileComplete(copy.c_str()) == 1; }));
    EXPECT_TRUE(doc->GetDocumentSaved());
  }
  CPrmEditDoc* OpenChanged() {
    CPrmEditDoc* doc = OpenSample();
    if (doc) { EXPECT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.5), 0); }
    return doc;
  }
};

TEST_F(PrmEditDocTest, TheSampleFileOpensInTheEditingWindow) {
  CPrmEditDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  CPrmEditView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
  CUieSheet* sheet = view->GetSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->GetStationCombo(), nullptr);
  EXPECT_EQ(sheet->GetStationCombo()->GetStringSelection(), "No. 1[SIM] Simulator");
  EXPECT_EQ(sheet->GetSelectedConnection(), 1);
  ASSERT_NE(sheet->GetButton(paramedit::kViewButtonSlots - 1), nullptr);
  EXPECT_EQ(sheet->GetButton(paramedit::kViewButtonSlots - 1)->GetLabel(), "Close");
  EXPECT_GT(+doc->GetPrmDataSet()->Set().entryCount, 100);
  EXPECT_FALSE(doc->IsModified());
  // The sheet fills the view; the row sits below the tabs.
  const wxSize client = view->GetViewWindow()->GetClientSize();
  EXPECT_EQ(sheet->GetSize().GetWidth(), std::max(client.GetWidth(), 300) - 1);
  EXPECT_LT(sheet->GetTabControl()->GetRect().GetBottom(), sheet->GetStationCombo()->GetRect().GetTop());
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "paramedit-window.png"));
}

TEST_F(PrmEditDocTest, AChangeMarksTheDocumentAndASaveKeepsIt) {
  CPrmEditDoc* doc = OpenChanged();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsModified());
  const std::string path = files.file("saved.FNC2");
  ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(path)));
  EXPECT_FALSE(doc->IsModified());
  // A save that cannot be written says so and leaves the document modified.
  doc->Modify(true);
  EXPECT_FALSE(doc->OnSaveDocument(wxString::FromUTF8(files.file("no/such/folder.FNC2"))));
  EXPECT_EQ(messages_->Messages().size(), 1u);
  EXPECT_TRUE(doc->IsModified());

  paramedit::CPrmDataSet again(4);
  ASSERT_EQ(again.ReadFile(path), 0);
  EXPECT_DOUBLE_EQ(again.GetEntry(Index(doc, "F07"))->value, 3.5);
}

// A file cut short opens with what it holds, says so, and Save asks for a
// name instead of writing the shorter set over the file.
TEST_F(PrmEditDocTest, AFileCutShortIsToldAndNotSavedOverSilently) {
  const std::string whole = testsupport::ReadFile(SampleFile());
  const std::string cut = whole.substr(0, whole.find('\n', whole.size() / 2) + 1);
  CPrmEditDoc* doc = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCutShortAndSave(files.file("cut.FNC2"), cut, doc));
  EXPECT_GT(+doc->GetPrmDataSet()->Set().entryCount, 100) << "the codes after the cut come from the definition";

  // A whole file opens without a word.
  messages_->Clear();
  ASSERT_NE(OpenSample(), nullptr);
  EXPECT_TRUE(messages_->TextIds().empty());
}

// Files that are not what their name says: random bytes named ".FNC2" get
// one message through File > Open and no window; binary bytes in the
// middle of a code list are told as a damaged or cut file.
TEST_F(PrmEditDocTest, FilesThatAreNotWhatTheySayAreToldOnceAndAsDamaged) {
  std::string noise(4096, '\0');
  unsigned state = 12345;
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  const std::string random = files.file("x.FNC2");
  testsupport::WriteFile(random, noise);
  messages_->QueueFile(random);
  App().PromptOpenFile("");
  shelltest::Pump(200);
  ASSERT_EQ(messages_->Messages().size(), 1u);
  EXPECT_EQ(messages_->Messages()[0].request.text, LangText(23005));
  EXPECT_TRUE(App().GetDocManager()->GetDocumentsVector().empty()) << "no window for it";

  messages_->Clear();
  const std::string whole = testsupport::ReadFile(SampleFile());
  const size_t f09 = whole.find("\r\nF09,") + 2;
  const std::string damaged = whole.substr(0, f09) + std::string("\x01\xff\xfe\x80\x00\x7f\x02\r\n", 9) + whole.substr(f09);
  const std::string path = files.file("damaged.FNC2");
  testsupport::WriteFile(path, damaged);
  auto* doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
  shelltest::Pump(200);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{paramedit::kTxtFileCutShort});
  EXPECT_NE(LangText(paramedit::kTxtFileCutShort).find("damaged or cut short"), std::string::npos);
  EXPECT_DOUBLE_EQ(Entry(doc, "F08").value, 2.2) << "the codes before the bytes are taken";
  EXPECT_GT(Index(doc, "F09"), 0) << "the codes after them come from the definition";
}

// An old file has no end line; one whose code lines stop before its
// definition's entries is told the same way, and Save asks for a name.
TEST_F(PrmEditDocTest, AnOldFileCutShortIsToldAndNotSavedOverSilently) {
  const std::string old = testsupport::OldLayoutOf(testsupport::ReadFile(SampleFile()));
  const std::string cut = old.substr(0, old.find('\n', old.size() / 2) + 1);
  CPrmEditDoc* doc = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCutShortAndSave(files.file("cut.FNC"), cut, doc));
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);  // the codes it holds are taken

  // A whole old file opens without a word.
  messages_->Clear();
  testsupport::WriteFile(files.file("whole.FNC"), old);
  ASSERT_NE(App().OpenDocumentFile(wxString::FromUTF8(files.file("whole.FNC"))), nullptr);
  shelltest::Pump(200);
  EXPECT_TRUE(messages_->TextIds().empty());
}

TEST_F(PrmEditDocTest, ANewDocumentReadsTheDriveOfTheConnection) {
  hubvox->SetCode(256, "F07", 275);
  ASSERT_EQ(shelltest::MainFrame()->NewFncFromDrive(1, ".FNC2"), 0);
  auto* doc = dynamic_cast<CPrmEditDoc*>(App().FindTemplateByExt(".FNC2")->FirstDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.75);
  EXPECT_STREQ(doc->GetPrmDataSet()->Set().path, CPrmEditDoc::TitleStem(doc->GetUserReadableName()).utf8_string().c_str());
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(PrmEditDocTest, ANewDocumentReadAtTheLinesOwnPaceFillsItsTableAndOffersSave) {
  // At 9,600 baud the read outlasts the window's first placement.
  hubvox->Must("timing on");
  hubvox->SetCode(256, "F07", 275);
  ASSERT_EQ(shelltest::MainFrame()->NewFncFromDrive(1, ".FNC2"), 0);
  auto* doc = dynamic_cast<CPrmEditDoc*>(App().FindTemplateByExt(".FNC2")->FirstDocument());
  ASSERT_NE(doc, nullptr);
  CPrmEditView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  CPrmChartEditPage* chart = view->GetChartPage();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return chart->ShownRows().size() > 50; }));
  EXPECT_EQ(chart->CellText(Index(doc, "F07"), paramedit::kChartValueColumn), "2.75");
  wxTreeCtrl* tree = chart->GetTree();
  wxTreeItemId groups;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
       item = tree->GetNextChild(tree->GetRootItem(), cookie))
    if (tree->GetItemText(item) == platform::ui::LoadText(paramedit::kTxtTreeGroups)) groups = item;
  ASSERT_TRUE(groups.IsOk());
  EXPECT_GT(tree->GetChildrenCount(groups, false), 3u);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(MenuItemEnabled(view->GetFrame(), wxID_SAVE));
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-newfromdrive.png"));
}

TEST_F(PrmEditDocTest, AFileOfASetOfAnotherKindOpensAsSetType0) {
  paramedit::CPrmDataSet other(4);
  ASSERT_EQ(other.ReadFile(SampleFile()), 0);
  other.Set().setType = 0;
  const std::string path = files.file("Other.FNC2");
  ASSERT_EQ(other.WriteFile(path), 0);
  auto* doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
  shelltest::Pump(200);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(messages_->Messages().empty());
  EXPECT_EQ(+doc->GetPrmDataSet()->Set().setType, 0);
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
}

TEST_F(PrmEditDocTest, ADriveThatDoesNotAnswerOpensNoWindowAndAsksNothing) {
  // Connection 2 is station 5, which nothing answers: the read ends with
  // the link's time-out and its window goes without the save question.
  hubvox->Fault("station=5", "noreply");
  ModalScript script;
  script.Then([](wxDialog*) {});  // the progress dialog ends by itself
  shelltest::MainFrame()->NewFncFromDrive(2, ".FNC2");
  EXPECT_FALSE(App().FindTemplateByExt(".FNC2")->HasOpenDocument());
  EXPECT_EQ(messages_->Messages().size(), 1u);
  EXPECT_EQ(script.Opened(), 1);  // no save question after it
}

TEST_F(PrmEditDocTest, AnUnchangedDocumentClosesWithoutAQuestion) {
  CPrmEditDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  ModalScript script;
  EXPECT_TRUE(CloseDocument(doc));
  EXPECT_EQ(script.Opened(), 0);
}

TEST_F(PrmEditDocTest, CancelKeepsTheDocumentOpen) {
  CPrmEditDoc* doc = OpenChanged();
  ASSERT_NE(doc, nullptr);
  ModalScript script;
  script.Then([](wxDialog* dialog) { shelltest::ClickButton(dialog, wxID_CANCEL); });
  EXPECT_FALSE(CloseDocument(doc));
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_TRUE(App().FindTemplateByExt(".FNC2")->HasOpenDocument());
}

TEST_F(PrmEditDocTest, NoAndConfirmCloseWithoutWritingOrSaving) {
  CPrmEditDoc* doc = OpenChanged();
  ASSERT_NE(doc, nullptr);
  const int before = hubvox->GetCode(256, "F07");
  ModalScript script;
  script.Then([](wxDialog* dialog) {
    // The dialog proposes both: the set has a changed code and is modified.
    EXPECT_TRUE(shelltest::Control<wxCheckBox>(dialog, paramedit::kIdWriteToDrive)->GetValue());
    EXPECT_TRUE(shelltest::Control<wxCheckBox>(dialog, paramedit::kIdSaveToFile)->GetValue());
    shelltest::ClickButton(dialog, paramedit::kIdSaveModifiedNo);
  });
  messages_->QueueAnswer(IDOK);
  EXPECT_TRUE(CloseDocument(doc));
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{paramedit::kTxtDiscardConfirm});
  EXPECT_TRUE(messages_->FileRequests().empty());
  EXPECT_EQ(hubvox->GetCode(256, "F07"), before);
}

TEST_F(PrmEditDocTest, WriteToDriveWritesTheChangedCodesAndCloses) {
  CPrmEditDoc* doc = OpenChanged();
  ASSERT_NE(doc, nullptr);
  ModalScript script;
  script.Then(Answer(true, false)).Then(LetRun);
  EXPECT_TRUE(CloseDocument(doc));
  EXPECT_EQ(hubvox->GetCode(256, "F07"), 350);
  EXPECT_TRUE(messages_->FileRequests().empty());
}

// The close's save saves as Save does: a document with a file of its own
// (changed, or rebuilt from another definition) goes to that file without
// a question; a set without a file, or an old ".FNC", asks for a name.
TEST_F(PrmEditDocTest, TheClosesSaveSavesAsSaveDoes) {
  struct Case {
    const char* what;
    std::function<CPrmEditDoc*()> open;
    const char* asked;  // the name the save dialog offers; null: no dialog
  };
  const std::string old = files.file("Old.FNC");
  testsupport::WriteFile(old, testsupport::OldLayoutOf(testsupport::ReadFile(SampleFile())));
  const std::vector<Case> cases = {
      {"a changed file", [&] { return OpenChanged(); }, nullptr},
      {"a rebuilt file",
       [&] {
         CPrmEditDoc* doc = OpenChanged();
         auto* page = doc ? dynamic_cast<CPrmModelPage*>(ViewOf(doc)->GetPageSlot(paramedit::kSlotModel)) : nullptr;
         EXPECT_NE(page, nullptr);
         if (page) { EXPECT_EQ(page->RebuildFrom(testsupport::InstalledProgramFolder() + "fnc_vx3t_1100a.csv"), 0); }
         return doc;
       },
       nullptr},
      {"an old file",
       [&] {
         auto* doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(old)));
         if (doc) { EXPECT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.5), 0); }
         return doc;
       },
       "Old.FNC2"},
      {"a new set",
       [&] {
         ModalScript script;
         script.Then([](wxDialog* d) {
           dynamic_cast<CNewFncDataDlg*>(d)->ChooseSource(paramedit::kIdSourceInitialData);
           shelltest::ClickButton(d, wxID_OK);
         });
         wxCommandEvent event(wxEVT_MENU, shell::kCmdNewFncData);
         shelltest::MainFrame()->ProcessWindowEvent(event);
         shelltest::Pump(100);
         const auto docs = App().GetDocManager()->GetDocumentsVector();
         auto* doc = docs.empty() ? nullptr : dynamic_cast<CPrmEditDoc*>(docs.back());
         if (doc) { EXPECT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.5), 0); }
         return doc;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_->Clear();
    CPrmEditDoc* doc = c.open();
    ASSERT_NE(doc, nullptr);
    shelltest::Pump(100);
    const std::string own = doc->GetFilename().utf8_string();
    const std::string chosen = files.file("chosen.FNC2");
    std::filesystem::remove(chosen);
    const int before = hubvox->GetCode(256, "F07");
    if (c.asked) messages_->QueueFile(chosen);
    ModalScript script;
    script.Then(Answer(false, true));
    EXPECT_TRUE(CloseDocument(doc));
    EXPECT_TRUE(App().GetDocManager()->GetDocumentsVector().empty());
    EXPECT_EQ(hubvox->GetCode(256, "F07"), before);
    const std::string saved = c.asked ? chosen : own;
    if (c.asked) {
      ASSERT_EQ(messages_->FileRequests().size(), 1u);
      EXPECT_TRUE(messages_->FileRequests()[0].overwritePrompt);
      if (*c.asked) { EXPECT_EQ(messages_->FileRequests()[0].fileName, c.asked); }
    } else {
      EXPECT_TRUE(messages_->FileRequests().empty()) << "no name asked, no replace question";
    }
    EXPECT_TRUE(messages_->Messages().empty());
    paramedit::CPrmDataSet reread(4);
    ASSERT_EQ(reread.ReadFile(saved), 0);
    EXPECT_DOUBLE_EQ(reread.GetEntry(srvPrd_Func_Get(&reread.Set(), "F07"))->value, 3.5);
  }
  EXPECT_EQ(testsupport::ReadFile(old), testsupport::OldLayoutOf(testsupport::ReadFile(SampleFile())))
      << "an old file is never written over";
}

TEST_F(PrmEditDocTest, AWriteThatFailsKeepsTheDocumentOpen) {
  CPrmEditDoc* doc = OpenChanged();
  ASSERT_NE(doc, nullptr);
  hubvox->Must("refuse 256 F07");
  ModalScript script;
  script.Then(Answer(true, false)).Then(LetRun);
  EXPECT_FALSE(CloseDocument(doc));
  EXPECT_TRUE(App().FindTemplateByExt(".FNC2")->HasOpenDocument());
  EXPECT_FALSE(messages_->Messages().empty());
}

// A name as long as the file system takes: the question shortens it in
// the middle and stays on the screen, at the main window's first size, with
// its buttons in reach of the mouse.
TEST_F(PrmEditDocTest, TheCloseQuestionFitsTheScreenWhateverTheNamesLength) {
  const std::string name = std::string(250, 'N') + ".FNC2";
  ASSERT_EQ(name.size(), 255u);
  const std::string path = files.file(name);
  testsupport::WriteFile(path, testsupport::ReadFile(SampleFile()));
  auto* doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
  shelltest::Pump(200);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.5), 0);
  ModalScript script;
  script.Then([&](wxDialog* dialog) {
    shelltest::Pump(200);
    const int shown = wxDisplay::GetFromWindow(dialog);
    const wxRect screen = wxDisplay(shown == wxNOT_FOUND ? 0u : static_cast<unsigned>(shown)).GetClientArea();
    const wxRect box = dialog->GetScreenRect();
    EXPECT_LE(box.width, 800);
    EXPECT_TRUE(screen.Contains(box)) << "dialog " << box.x << "," << box.y << " " << box.width << "x" << box.height;
    for (int id : {int{wxID_OK}, int{paramedit::kIdSaveModifiedNo}, int{wxID_CANCEL}}) {
      wxWindow* button = dialog->FindWindow(id);
      ASSERT_NE(button, nullptr) << id;
      EXPECT_TRUE(box.Contains(button->GetScreenRect())) << "button " << id;
    }
    // The question keeps the name's start and its extension.
    const wxString question = shelltest::Control<wxStaticText>(dialog, paramedit::kIdSaveModifiedName)->GetLabel();
    EXPECT_TRUE(question.Contains("NNNN")) << question;
    EXPECT_TRUE(question.Contains("N.FNC2")) << question;
    EXPECT_TRUE(question.Contains(wxString::FromUTF8("\u2026")) || question.Contains("...")) << question;
    EXPECT_TRUE(shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "paramedit-close-long-name.png"));
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  EXPECT_FALSE(CloseDocument(doc));
  EXPECT_EQ(script.Opened(), 1);
}

// A file holding codes its definition lacks (E10 of the sample drive's
// firmware), one of them changed and not yet written to a drive: every
// route that closes the window asks, proposing the write, as for a code the
// definition knows.
TEST_F(PrmEditDocTest, AChangedCodeTheDefinitionLacksIsAskedForOnEveryClose) {
  std::string text = testsupport::ReadFile(SampleFile());
  const size_t at = text.find("E20,");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "E10,    1,  10,       7,       5,      20,       0,       1, 0, 1, 1, 0, 0,      -,    0,   1\n");
  const std::string path = files.file("Unknown.FNC2");
  testsupport::WriteFile(path, text);

  struct Route {
    const char* name;
    std::function<void(CPrmEditDoc*)> close;
  };
  auto frameOf = [this](CPrmEditDoc* doc) { return ViewOf(doc)->GetFrame(); };
  const std::vector<Route> routes = {
      {"the window's close box", [&](CPrmEditDoc* doc) { frameOf(doc)->Close(); }},
      {"File > Close", [&](CPrmEditDoc* doc) { shelltest::PostCommand(frameOf(doc), wxID_CLOSE); }},
      {"Ctrl+W", [](CPrmEditDoc*) { shelltest::PressControlKey(shelltest::MainFrame(), 'w'); }},
      {"Ctrl+F4", [](CPrmEditDoc*) { shelltest::PressKey(shelltest::MainFrame(), WXK_F4, true); }},
      {"File > Exit", [](CPrmEditDoc*) { shelltest::PostCommand(shelltest::MainFrame(), wxID_EXIT); }},
      {"the main window's close box", [](CPrmEditDoc*) { shelltest::MainFrame()->Close(); }},
      {"the document manager", [](CPrmEditDoc* doc) { App().GetDocManager()->CloseDocument(doc, false); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    auto* doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
    shelltest::Pump(200);
    ASSERT_NE(doc, nullptr);
    ASSERT_GT(Index(doc, "E10"), 0);
    EXPECT_FALSE(doc->IsModified());
    bool proposedWrite = false, proposedSave = true;
    ModalScript script;
    script.Then([&](wxDialog* dialog) {
      proposedWrite = shelltest::Control<wxCheckBox>(dialog, paramedit::kIdWriteToDrive)->GetValue();
      proposedSave = shelltest::Control<wxCheckBox>(dialog, paramedit::kIdSaveToFile)->GetValue();
      shelltest::ClickButton(dialog, wxID_CANCEL);
    });
    route.close(doc);
    shelltest::Pump(300);
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_TRUE(proposedWrite);
    EXPECT_FALSE(proposedSave);
    ASSERT_TRUE(App().FindTemplateByExt(".FNC2")->HasOpenDocument());
    ASSERT_NE(shelltest::MainFrame(), nullptr);
    Discard(doc);
    ASSERT_TRUE(CloseDocument(doc));
  }

  // A value typed into such a code marks the document: Save is offered and
  // the question proposes both the write and the save.
  auto* doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
  shelltest::Pump(200);
  ASSERT_NE(doc, nullptr);
  Discard(doc);
  CPrmChartEditPage* chart = nullptr;
  ASSERT_TRUE(shelltest::PumpUntil([&] { return (chart = ViewOf(doc)->GetChartPage()) && !chart->ShownRows().empty(); }));
  const int row = Index(doc, "E10");
  bool cancel = false;
  chart->GetGrid()->onBeforeEdit(row, paramedit::kChartValueColumn, &cancel);
  ASSERT_FALSE(cancel);
  chart->SetCellText(row, paramedit::kChartValueColumn, "9");
  chart->GetGrid()->onAfterEdit(row, paramedit::kChartValueColumn);
  EXPECT_DOUBLE_EQ(double{Entry(doc, "E10").value}, 9.0);
  EXPECT_TRUE(MenuItemEnabled(ViewOf(doc)->GetFrame(), wxID_SAVE));
  bool proposedWrite = false, proposedSave = false;
  ModalScript script;
  script.Then([&](wxDialog* dialog) {
    proposedWrite = shelltest::Control<wxCheckBox>(dialog, paramedit::kIdWriteToDrive)->GetValue();
    proposedSave = shelltest::Control<wxCheckBox>(dialog, paramedit::kIdSaveToFile)->GetValue();
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  EXPECT_FALSE(CloseDocument(doc));
  EXPECT_TRUE(proposedWrite);
  EXPECT_TRUE(proposedSave);
}

}  // namespace
}  // namespace paramtest
