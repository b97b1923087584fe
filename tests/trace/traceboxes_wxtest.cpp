// Every list box of the trace windows and of their settings sheets shows
// its whole text at the main window's first size: the text the box shows
// now and the longest entry it can show fit the text area the toolkit
// gives the box. Measured with the toolkit's own calls: its text layout in
// the box's font against the box's text area.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/htmview.h"
#include "trace/rtmview.h"
#include "trace/tracesheet.h"
#include "trace/tracesheetpage.h"
#include "ui/wxresources.h"

namespace {

using namespace trace;
using shelltest::App;

// The toolkit's calls, looked up in the running process (it has them
// through wx).
struct Gtk {
  template <class F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
  struct Rect {
    int x, y, width, height;
  };
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  Gtk()
      : binChild(Find<void* (*)(void*)>("gtk_bin_get_child")),
        allocatedWidth(Find<int (*)(void*)>("gtk_widget_get_allocated_width")),
        entryTextArea(Find<void (*)(void*, Rect*)>("gtk_entry_get_text_area")),
        entryLayoutOffsets(Find<void (*)(void*, int*, int*)>("gtk_entry_get_layout_offsets")),
        createLayout(Find<void* (*)(void*, const char*)>("gtk_widget_create_pango_layout")),
        layoutPixelSize(Find<void (*)(void*, int*, int*)>("pango_layout_get_pixel_size")),
        unref(Find<void (*)(void*)>("g_object_unref")),
        typeName(Find<const char* (*)(void*)>("g_type_name_from_instance")),
        cells(Find<List* (*)(void*)>("gtk_cell_layout_get_cells")),
        cellPadding(Find<void (*)(void*, int*, int*)>("gtk_cell_renderer_get_padding")),
        freeList(Find<void (*)(List*)>("g_list_free")) {}
  bool Ok() const {
    return binChild && allocatedWidth && entryTextArea && entryLayoutOffsets && createLayout && layoutPixelSize && unref && typeName &&
           cells && cellPadding && freeList;
  }

  // The width text takes in widget's font.
  int TextWidth(void* widget, const wxString& text) const {
    void* layout = createLayout(widget, text.utf8_str());
    int width = 0, height = 0;
    layoutPixelSize(layout, &width, &height);
    unref(layout);
    return width;
  }

  bool IsEntry(void* widget) const { return std::string(typeName(widget)) == "GtkEntry"; }

  // How far an entry has scrolled its text to the left to show its end:
  // 0 when its text starts where its text area does.
  int ScrolledBy(void* entry) const {
    Rect area{};
    entryTextArea(entry, &area);
    int x = 0, y = 0;
    entryLayoutOffsets(entry, &x, &y);
    return std::max(area.x - x, 0);
  }

  // The room for text in a text entry or in a list box's shown row (its
  // cell view less the padding of its text cell).
  int TextRoom(void* widget) const {
    if (IsEntry(widget)) {
      Rect area{};
      entryTextArea(widget, &area);
      return area.width;
    }
    int room = allocatedWidth(widget);
    List* renderers = cells(widget);
    for (List* r = renderers; r; r = r->next) {
      int xpad = 0, ypad = 0;
      cellPadding(r->data, &xpad, &ypad);
      room = std::min(room, allocatedWidth(widget) - 2 * xpad);
    }
    freeList(renderers);
    return room;
  }

  void* (*binChild)(void*);
  int (*allocatedWidth)(void*);
  void (*entryTextArea)(void*, Rect*);
  void (*entryLayoutOffsets)(void*, int*, int*);
  void* (*createLayout)(void*, const char*);
  void (*layoutPixelSize)(void*, int*, int*);
  void (*unref)(void*);
  const char* (*typeName)(void*);
  List* (*cells)(void*);
  void (*cellPadding)(void*, int*, int*);
  void (*freeList)(List*);
};

// A box and the texts it can show.
struct Box {
  wxWindow* window;
  void* textWidget;  // the toolkit's part that shows the text
  wxString shown;
  std::vector<wxString> entries;
};

void CollectBoxes(wxWindow* window, const Gtk& gtk, std::vector<Box>& boxes) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* combo = dynamic_cast<wxComboBox*>(child)) {
      Box box{combo, gtk.binChild(combo->GetHandle()), combo->GetValue(), {}};
      for (unsigned i = 0; i < combo->GetCount(); ++i) box.entries.push_back(combo->GetString(i));
      boxes.push_back(box);
    } else if (auto* choice = dynamic_cast<wxChoice*>(child)) {
      Box box{choice, gtk.binChild(choice->GetHandle()), choice->GetStringSelection(), {}};
      for (unsigned i = 0; i < choice->GetCount(); ++i) box.entries.push_back(choice->GetString(i));
      boxes.push_back(box);
    }
    CollectBoxes(child, gtk, boxes);
  }
}

std::string Describe(const Box& box) {
  std::string name = wxString(box.window->GetClassInfo()->GetClassName()).utf8_string() + " " +
                     std::to_string(box.window->GetId());
  for (wxWindow* w = box.window->GetParent(); w; w = w->GetParent()) {
    if (auto* book = dynamic_cast<wxNotebook*>(w->GetParent())) {
      const int page = book->FindPage(w);
      if (page != wxNOT_FOUND) name += " on \"" + book->GetPageText(page).utf8_string() + "\"";
      break;
    }
  }
  return name;
}

// The box's shown text and its longest entry fit its text area, and an
// entry shows its text from the start.
void ExpectWholeTexts(const Box& box, const Gtk& gtk) {
  const std::string name = Describe(box);
  const int room = gtk.TextRoom(box.textWidget);
  EXPECT_LE(gtk.TextWidth(box.textWidget, box.shown), room) << name << " shows \"" << box.shown << "\" whole";
  if (gtk.IsEntry(box.textWidget)) {
    EXPECT_EQ(gtk.ScrolledBy(box.textWidget), 0) << name << " shows the start of \"" << box.shown << "\"";
  }
  for (const wxString& entry : box.entries)
    EXPECT_LE(gtk.TextWidth(box.textWidget, entry), room) << name << " has room for \"" << entry << "\"";
}

// Every list box under window that is shown.
void ExpectWholeTexts(wxWindow* window, const Gtk& gtk) {
  std::vector<Box> boxes;
  CollectBoxes(window, gtk, boxes);
  for (const Box& box : boxes)
    if (box.window->IsShownOnScreen()) ExpectWholeTexts(box, gtk);
}

constexpr int kStation = 256;

class TraceBoxesTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    // A drive named as a site names it, longer than a few letters.
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kStation, "Car 3 main drive, east shaft"}},
                                     1);
    WriteSetting("Pelvok", "InitialMenu", "0");
  }

  testsupport::HubvoxProcess hubvox_;
};

// Both windows at 800 x 600 on a drive named as a site names it, each tab
// page shown in turn, and each page of the settings sheet the window
// opens. The historical window's state line is a box of a fixed list of
// texts too.
TEST_F(TraceBoxesTest, EveryBoxShowsItsWholeText) {
  const Gtk gtk;
  ASSERT_TRUE(gtk.Ok());
  ASSERT_TRUE(Start());
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  for (const char* ext : {shell::kExtHistTrace, shell::kExtRealTrace}) {
    SCOPED_TRACE(ext);
    const std::string stem = testsupport::ArtifactFolder() + "trace-boxes-" + (ext + 1);
    wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(ext));
    ASSERT_NE(doc, nullptr);
    auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView());
    auto* htm = dynamic_cast<CHtmView*>(doc->GetFirstView());
    wxWindow* form = rtm ? static_cast<wxWindow*>(rtm->GetForm()) : htm->Form();
    auto* tabs = dynamic_cast<wxNotebook*>(form->FindWindow(rtm ? kCtlTabs : kCtlHtmTabs));
    ASSERT_NE(tabs, nullptr);
    for (size_t page = 0; page < tabs->GetPageCount(); ++page) {
      SCOPED_TRACE(tabs->GetPageText(page).utf8_string());
      tabs->SetSelection(page);
      shelltest::Pump(200);
      ExpectWholeTexts(form, gtk);
      // The form whole (its right part lies past the main window's edge at
      // this size) and what the main window shows of it.
      shelltest::SaveWindowPicture(form, stem + "-form-tab" + std::to_string(page) + ".png");
    }
    shelltest::SaveWindowPicture(shelltest::MainFrame(), stem + "-800.png");
    if (htm) {
      auto* state = dynamic_cast<wxTextCtrl*>(form->FindWindow(kCtlHtmStatus));
      ASSERT_NE(state, nullptr);
      Box box{state, state->GetHandle(), state->GetValue(), {}};
      for (uint32_t text :
           {kTextStopped, kTextTracing, kTextFromFile, kTextStartWaitTrigger, kTextWaitTrigger, kTextHtmReadStopped})
        box.entries.push_back(platform::ui::LoadText(text));
      ExpectWholeTexts(box, gtk);
    }
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      for (int page = 0; page < sheet->PageCount(); ++page) {
        SCOPED_TRACE("settings page " + std::to_string(page));
        ASSERT_TRUE(sheet->SelectPage(page));
        shelltest::Pump(100);
        ExpectWholeTexts(sheet->Page(page), gtk);
        if (page == 1 || page == sheet->PageCount() - 1)
          shelltest::SaveWindowPicture(sheet, stem + "-settings" + std::to_string(page) + ".png");
      }
      shelltest::ClickButton(sheet, wxID_CANCEL);
    });
    if (rtm) rtm->OnSettings();
    else htm->OnTraceSettings();
    EXPECT_EQ(script.Opened(), 1);
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(200);
  }
}

// A connection list whose row 1 is read without its station (a station
// number beyond what the settings store) and whose good row 2 has a name of
// 64 characters: each window lists the good row, chooses it without a
// false word, offers Start (Read), and keeps its Station box within the
// window at 800 x 600.
class TraceStationRowsTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(),
                                     {{1, 1, 99999, "bad row"}, {2, 1, kStation, std::string(64, 'W')}}, 2);
    WriteSetting("Pelvok", "InitialMenu", "0");
  }

  testsupport::HubvoxProcess hubvox_;
};

TEST_F(TraceStationRowsTest, TheGoodRowServesAndTheStationBoxStaysInTheWindow) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  shelltest::Pump(1500);  // the start's word about row 1
  messages_->Clear();
  for (const char* ext : {shell::kExtHistTrace, shell::kExtRealTrace}) {
    SCOPED_TRACE(ext);
    wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(ext));
    ASSERT_NE(doc, nullptr);
    shelltest::Pump(300);
    auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView());
    auto* htm = dynamic_cast<CHtmView*>(doc->GetFirstView());
    wxWindow* form = rtm ? static_cast<wxWindow*>(rtm->GetForm()) : htm->Form();
    auto* station = dynamic_cast<wxChoice*>(form->FindWindow(kCtlStationList));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetCount(), 1u);
    EXPECT_NE(station->GetStringSelection().Find(std::string(64, 'W')), wxNOT_FOUND) << station->GetStringSelection();
    EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    wxWindow* start = form->FindWindow(rtm ? kCtlStartStop : kCmdHtmRead);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->IsEnabled());
    wxWindow* frame = doc->GetFirstView()->GetFrame();
    const wxRect box(frame->ScreenToClient(station->GetScreenPosition()), station->GetSize());
    EXPECT_LE(box.GetRight(), frame->GetClientSize().x) << "the box ends within the window";
    shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                 testsupport::ArtifactFolder() + "trace-station-64-" + (ext + 1) + ".png");
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(200);
  }
}

}  // namespace
