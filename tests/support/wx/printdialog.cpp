/*
 * Drives the toolkit's own print dialog from tests by calling GTK and GLib functions looked up at
 * run time with dlsym. ChooseFilePrinter presets wx's print data for the file printer and an
 * output path. PrintDialogAnswer then ticks a DialogAnswer timer every 100 ms inside the dialog's
 * modal loop. The timer waits until the file printer is offered, records the offer, optionally
 * sets the paper or types a file name in the file dialog, records the sheet and presses Print.
 * PrintThroughPrintDialog chains these steps and then waits until the written file is whole.
 */
#include "printdialog.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/gtk/print.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "shelltest.h"
#include "testsupport.h"

namespace shelltest {

namespace {

constexpr const char* kFilePrinter = "Print to File";
constexpr int kResponseOk = -5;      // GTK_RESPONSE_OK: the dialog's Print button
constexpr int kResponseCancel = -6;  // GTK_RESPONSE_CANCEL
constexpr int kResponseAccept = -3;  // GTK_RESPONSE_ACCEPT: a file dialog's Select
constexpr int kPoints = 1;           // GTK_UNIT_POINTS

// The toolkit's calls, looked up in the running process (it has them
// through wx).
struct GtkPrintDialogCalls {
  // A call is null when no loaded library defines the name; Ok() checks them all before any is
  // used.
  template <class F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
  // Laid out as GLib's GList node, so the lists GTK returns can be walked directly.
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  using Toplevels = List* (*)();
  using FreeList = void (*)(List*);
  using TypeName = const char* (*)(void* instance);
  using Getter = void* (*)(void* object);
  using Name = const char* (*)(void* printer);
  using Length = double (*)(void* setup, int unit);
  using WidgetForResponse = void* (*)(void* dialog, int response);
  using IsSensitive = int (*)(void* widget);
  using Clicked = void (*)(void* button);
  using Response = void (*)(void* dialog, int response);
  using SetPrinter = void (*)(void* settings, const char* printer);
  using SetSetting = void (*)(void* settings, const char* key, const char* value);
  using GetSetting = const char* (*)(void* settings, const char* key);
  using IsMapped = int (*)(void* widget);
  using DefaultSettings = void* (*)();
  using SetProperty = void (*)(void* object, const char* name, ...);
  using NewObject = void* (*)();
  using NewPaper = void* (*)(const char* name);
  using SetPaper = void (*)(void* setup, void* paper);
  using FreePaper = void (*)(void* paper);
  using SetOrientation = void (*)(void* setup, int orientation);
  using GetOrientation = int (*)(void* setup);
  using SetPageSetup = void (*)(void* dialog, void* setup);
  using Unref = void (*)(void* object);
  using SetCurrentName = void (*)(void* chooser, const char* name);
  using FilenameFromUri = char* (*)(const char* uri, char** host, void** error);
  using Free = void (*)(void* memory);
  using NewTreePath = void* (*)(const char* path);
  using SelectPath = void (*)(void* selection, void* path);

  // Each member is resolved once, when the object is constructed; the function-local statics below
  // build one such object.
  Toplevels toplevels = Find<Toplevels>("gtk_window_list_toplevels");
  FreeList freeList = Find<FreeList>("g_list_free");
  TypeName typeName = Find<TypeName>("g_type_name_from_instance");
  Getter selectedPrinter = Find<Getter>("gtk_print_unix_dialog_get_selected_printer");
  Name printerName = Find<Name>("gtk_printer_get_name");
  Getter pageSetup = Find<Getter>("gtk_print_unix_dialog_get_page_setup");
  Getter dialogSettings = Find<Getter>("gtk_print_unix_dialog_get_settings");
  Getter children = Find<Getter>("gtk_container_get_children");
  Length paperWidth = Find<Length>("gtk_page_setup_get_paper_width");
  Length paperHeight = Find<Length>("gtk_page_setup_get_paper_height");
  Length left = Find<Length>("gtk_page_setup_get_left_margin");
  Length top = Find<Length>("gtk_page_setup_get_top_margin");
  Length right = Find<Length>("gtk_page_setup_get_right_margin");
  Length bottom = Find<Length>("gtk_page_setup_get_bottom_margin");
  WidgetForResponse widgetForResponse = Find<WidgetForResponse>("gtk_dialog_get_widget_for_response");
  IsSensitive isSensitive = Find<IsSensitive>("gtk_widget_is_sensitive");
  Clicked clicked = Find<Clicked>("gtk_button_clicked");
  Response response = Find<Response>("gtk_dialog_response");
  SetPrinter setPrinter = Find<SetPrinter>("gtk_print_settings_set_printer");
  SetSetting setSetting = Find<SetSetting>("gtk_print_settings_set");
  GetSetting getSetting = Find<GetSetting>("gtk_print_settings_get");
  IsMapped isMapped = Find<IsMapped>("gtk_widget_get_mapped");
  DefaultSettings toolkitSettings = Find<DefaultSettings>("gtk_settings_get_default");
  SetProperty setProperty = Find<SetProperty>("g_object_set");
  NewObject newPageSetup = Find<NewObject>("gtk_page_setup_new");
  NewPaper newPaper = Find<NewPaper>("gtk_paper_size_new");
  SetPaper setPaper = Find<SetPaper>("gtk_page_setup_set_paper_size_and_default_margins");
  FreePaper freePaper = Find<FreePaper>("gtk_paper_size_free");
  SetOrientation setOrientation = Find<SetOrientation>("gtk_page_setup_set_orientation");
  GetOrientation orientation = Find<GetOrientation>("gtk_page_setup_get_orientation");
  SetPageSetup setPageSetup = Find<SetPageSetup>("gtk_print_unix_dialog_set_page_setup");
  Unref unref = Find<Unref>("g_object_unref");
  SetCurrentName setCurrentName = Find<SetCurrentName>("gtk_file_chooser_set_current_name");
  FilenameFromUri filenameFromUri = Find<FilenameFromUri>("g_filename_from_uri");
  Free free = Find<Free>("g_free");
  Getter treeSelection = Find<Getter>("gtk_tree_view_get_selection");
  NewTreePath newTreePath = Find<NewTreePath>("gtk_tree_path_new_from_string");
  SelectPath selectPath = Find<SelectPath>("gtk_tree_selection_select_path");
  FreePaper freeTreePath = Find<FreePaper>("gtk_tree_path_free");

  // A single missing call makes the set unusable, and callers then report a failure instead of
  // calling through null.
  bool Ok() const {
    return toplevels && freeList && typeName && selectedPrinter && printerName && pageSetup && dialogSettings &&
           children && paperWidth && paperHeight && left && top && right && bottom && widgetForResponse &&
           isSensitive && clicked && response && setPrinter && setSetting && getSetting && isMapped &&
           toolkitSettings && setProperty && newPageSetup && newPaper && setPaper && freePaper && setOrientation &&
           orientation && setPageSetup && unref && setCurrentName && filenameFromUri && free && treeSelection &&
           newTreePath && selectPath && freeTreePath;
  }

  // The first top-level window of the toolkit's type that is shown.
  void* Toplevel(std::string_view type) const {
    // The list holds every top-level window; only its cells are freed, not the windows. An
    // unmapped window of the type is skipped, so a dialog built but not yet shown is not found.
    void* found = nullptr;
    List* all = toplevels();
    for (List* l = all; l && !found; l = l->next)
      if (std::string_view(typeName(l->data)) == type && isMapped(l->data)) found = l->data;
    freeList(all);
    return found;
  }
  void* PrintDialog() const { return Toplevel("GtkPrintUnixDialog"); }

  // The first shown widget of the type inside widget, or inside a widget of
  // the type within.
  void* FindWidget(void* widget, std::string_view type, std::string_view within = {}) const {
    // A hidden widget is skipped together with everything inside it.
    if (!isMapped(widget)) return nullptr;
    const std::string_view own = typeName(widget);
    if (within.empty() && own == type) return widget;
    // Inside a widget of type within, the search goes on without it, so FindWidget(dialog,
    // "GtkButton", "GtkPrinterOptionWidget") gives the first shown button in the first option
    // widget that has one.
    if (!within.empty() && own == within) return FindWidget(widget, type);
    void* found = nullptr;
    // Only containers are asked for children; a leaf gives a null list and the loop does nothing.
    List* all = static_cast<List*>(IsContainer(widget) ? children(widget) : nullptr);
    for (List* l = all; l && !found; l = l->next) found = FindWidget(l->data, type, within);
    if (all) freeList(all);
    return found;
  }
  bool IsContainer(void* widget) const {
    using IsA = int (*)(void* instance, unsigned long type);
    using TypeOf = unsigned long (*)();
    // Looked up once per process; if either call is missing, no widget counts as a container and
    // the search stops at the widget itself.
    static const IsA isA = GtkPrintDialogCalls::Find<IsA>("g_type_check_instance_is_a");
    static const TypeOf container = GtkPrintDialogCalls::Find<TypeOf>("gtk_container_get_type");
    return isA && container && isA(widget, container());
  }

  // The file the dialog's file printer writes to now, a path.
  std::string OutputFile(void* dialog) const {
    // The settings object is released below once read. The URI is turned into a local path, and
    // the converted string is freed with g_free. An unset URI, or one that does not convert, gives
    // an empty path.
    void* settings = dialogSettings(dialog);
    const char* uri = settings ? getSetting(settings, "output-uri") : nullptr;
    std::string path;
    if (char* name = uri ? filenameFromUri(uri, nullptr, nullptr) : nullptr) {
      path = name;
      free(name);
    }
    if (settings) unref(settings);
    return path;
  }
};

// Answers the print dialog from the toolkit's loop, which runs while the
// dialog is up: the choice made once the file printer is chosen and Print
// can be pressed, then Print; Cancel when that does not come in time.
class DialogAnswer : public wxTimer {
 public:
  DialogAnswer(const GtkPrintDialogCalls& gtk, PrintedSheet& sheet, PrintDialogOffer& offer, std::string picture,
               PrintDialogChoice choice)
      : gtk_(gtk),
        sheet_(sheet),
        offer_(offer),
        picture_(std::move(picture)),
        choice_(std::move(choice)),
        end_(std::chrono::steady_clock::now() + kLimit) {}

  // A tick does nothing until the print dialog is mapped; after that the current step decides what
  // the tick does.
  void Notify() override {
    void* dialog = gtk_.PrintDialog();
    if (!dialog) return;
    switch (step_) {
      case Step::kWaitForPrinter: return WaitForPrinter(dialog);
      case Step::kTypeFileName: return TypeFileName();
      case Step::kWaitForFile: return WaitForFile(dialog);
    }
  }

 private:
  // The steps run in this order; the last two are reached only when the choice has a file name to
  // type.
  enum class Step { kWaitForPrinter, kTypeFileName, kWaitForFile };

  void WaitForPrinter(void* dialog) {
    void* printer = gtk_.selectedPrinter(dialog);
    void* print = gtk_.widgetForResponse(dialog, kResponseOk);
    const bool ready = printer && std::string_view(gtk_.printerName(printer)) == kFilePrinter && print &&
                       gtk_.isSensitive(print);
    // The first printer is picked only while none is selected, so a printer the dialog chose
    // itself is kept.
    if (!ready && choice_.pickFilePrinter && !printer) PickFirstPrinter(dialog);
    // Shown and ready on two ticks in a row: laid out, as a person sees it.
    seenReady_ = ready ? seenReady_ + 1 : 0;
    // Until ready twice in a row the tick just waits; only once kLimit has passed since
    // construction does it fail and cancel.
    if (seenReady_ < 2) return GiveUpLate(dialog, std::string("the print dialog did not offer \"") + kFilePrinter +
                                                       "\" in time");
    // The hold is counted from the second ready tick, and later ticks only count up, so this time
    // is set once. With 100 ms ticks and a one-second hold, the work below runs about 1.1 s after
    // the file printer first shows as ready.
    if (seenReady_ == 2) readySince_ = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() < readySince_ + choice_.hold) return;
    // What the dialog offered is recorded before any paper chosen by the test replaces it.
    void* setup = gtk_.pageSetup(dialog);
    offer_.printer = gtk_.printerName(printer);
    offer_.width = gtk_.paperWidth(setup, kPoints);
    offer_.height = gtk_.paperHeight(setup, kPoints);
    offer_.landscape = gtk_.orientation(setup) == kLandscape;
    offer_.file = gtk_.OutputFile(dialog);
    if (!choice_.paper.empty()) PickPaper(dialog);
    // Without a file name to type, Print is pressed at once; otherwise the file dialog is opened
    // here and answered on later ticks.
    if (choice_.typedFileName.empty()) return PressPrint(dialog);
    // The file printer's "File" button opens its file dialog.
    void* button = gtk_.FindWidget(dialog, "GtkButton", "GtkPrinterOptionWidget");
    if (!button) return GiveUp(dialog, "the print dialog has no file button");
    gtk_.clicked(button);
    step_ = Step::kTypeFileName;
  }

  // The first printer of the dialog's list, as a click on it picks it: the
  // file printer where the print system offers no other.
  void PickFirstPrinter(void* dialog) {
    void* list = gtk_.FindWidget(dialog, "GtkTreeView");
    void* selection = list ? gtk_.treeSelection(list) : nullptr;
    if (!selection) return;
    // Path "0" is the list's first row; the path is freed once the row is selected.
    void* first = gtk_.newTreePath("0");
    gtk_.selectPath(selection, first);
    gtk_.freeTreePath(first);
  }

  void PickPaper(void* dialog) {
    // A new page setup with the paper's default margins is handed to the dialog; the local paper
    // and setup are released afterwards.
    void* setup = gtk_.newPageSetup();
    void* paper = gtk_.newPaper(choice_.paper.c_str());
    gtk_.setPaper(setup, paper);
    gtk_.setOrientation(setup, choice_.landscape ? kLandscape : kPortrait);
    gtk_.setPageSetup(dialog, setup);
    gtk_.freePaper(paper);
    gtk_.unref(setup);
  }

  void TypeFileName() {
    void* chooser = gtk_.Toplevel("GtkFileChooserDialog");
    // Shown for a few ticks: its folder read, as a person sees it.
    seenChooser_ = chooser ? seenChooser_ + 1 : 0;
    if (seenChooser_ < 3) return GiveUpLate(gtk_.PrintDialog(), "the file dialog did not open");
    // The name goes into the chooser's name field, then Select is clicked as a user would.
    gtk_.setCurrentName(chooser, choice_.typedFileName.c_str());
    void* select = gtk_.widgetForResponse(chooser, kResponseAccept);
    if (!select) return GiveUp(gtk_.PrintDialog(), "the file dialog has no Select button");
    gtk_.clicked(select);
    step_ = Step::kWaitForFile;
  }

  void WaitForFile(void* dialog) {
    const std::string file = gtk_.OutputFile(dialog);
    // The leading slash makes the match cover a whole file name: a typed "out.pdf" accepts
    // "/tmp/a/out.pdf" but not "/tmp/a/about.pdf".
    const std::string tail = "/" + choice_.typedFileName;
    if (file.size() < tail.size() || file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
      return GiveUpLate(dialog, "the typed file name did not reach the print dialog, which has " + file);
    PressPrint(dialog);
  }

  void PressPrint(void* dialog) {
    // The timer stops first: clicking Print ends the dialog, and no later tick may act on it.
    Stop();
    // The sheet is read in points from the dialog's page setup at the moment of the press; its
    // width turning positive is what Answered() reports.
    void* setup = gtk_.pageSetup(dialog);
    sheet_.width = gtk_.paperWidth(setup, kPoints);
    sheet_.height = gtk_.paperHeight(setup, kPoints);
    sheet_.left = gtk_.left(setup, kPoints);
    sheet_.top = gtk_.top(setup, kPoints);
    sheet_.right = gtk_.right(setup, kPoints);
    sheet_.bottom = gtk_.bottom(setup, kPoints);
    sheet_.pressed = std::time(nullptr);
    if (!picture_.empty()) {
      // Taken before the click, while the dialog is still on screen.
      const wxImage image = ToolkitWidgetPicture(dialog);
      EXPECT_TRUE(image.IsOk() && image.SaveFile(wxString::FromUTF8(picture_), wxBITMAP_TYPE_PNG));
    }
    gtk_.clicked(gtk_.widgetForResponse(dialog, kResponseOk));
  }

  // Waits on while there is time.
  void GiveUpLate(void* dialog, const std::string& why) {
    // Before the limit the step simply waits for a later tick.
    if (std::chrono::steady_clock::now() < end_) return;
    GiveUp(dialog, why);
  }
  void GiveUp(void* dialog, const std::string& why) {
    ADD_FAILURE() << why;
    // A picture of the dialog as it was when given up goes to the artifact folder.
    if (dialog) ToolkitWidgetPicture(dialog).SaveFile(wxString::FromUTF8(testsupport::ArtifactFolder() + "print-dialog-given-up.png"), wxBITMAP_TYPE_PNG);
    Stop();
    // An open file dialog is cancelled before the print dialog beneath it.
    if (void* chooser = gtk_.Toplevel("GtkFileChooserDialog")) gtk_.response(chooser, kResponseCancel);
    if (dialog) gtk_.response(dialog, kResponseCancel);
  }

  // Printers are looked for in the background; a loaded machine is slow.
  static constexpr std::chrono::seconds kLimit{90};
  static constexpr int kPortrait = 0;   // GTK_PAGE_ORIENTATION_PORTRAIT
  static constexpr int kLandscape = 1;  // GTK_PAGE_ORIENTATION_LANDSCAPE
  const GtkPrintDialogCalls& gtk_;
  PrintedSheet& sheet_;
  PrintDialogOffer& offer_;
  std::string picture_;
  PrintDialogChoice choice_;
  std::chrono::steady_clock::time_point end_;
  Step step_ = Step::kWaitForPrinter;
  int seenReady_ = 0;
  std::chrono::steady_clock::time_point readySince_;
  int seenChooser_ = 0;
};

// One set of looked-up calls shared by the free functions below, built on first use.
const GtkPrintDialogCalls& Calls() {
  static const GtkPrintDialogCalls gtk;
  return gtk;
}

bool FileIsWhole(const std::string& path) {
  const std::string text = testsupport::ReadFile(path);
  // %%EOF ends a finished PostScript or PDF file, so a file still being written does not count as
  // whole.
  return text.find("%%EOF") != std::string::npos;
}

}  // namespace

void ChooseFilePrinter(wxPrintData& data) {
  const GtkPrintDialogCalls& gtk = Calls();
  // The cast gives null unless the print data carries wx's GTK native data, and the test then
  // fails here.
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!gtk.Ok() || !native || !native->GetPrintConfig()) {
    ADD_FAILURE() << "no print settings of the print system";
    return;
  }
  data.SetPrinterName(kFilePrinter);
  gtk.setPrinter(native->GetPrintConfig(), kFilePrinter);
  // Makes the toolkit load only its file print backend; the trailing null ends g_object_set's list
  // of properties.
  gtk.setProperty(gtk.toolkitSettings(), "gtk-print-backends", "file", nullptr);
}

PrintedSheet FilePrinterA4() {
  PrintedSheet sheet;
  // A4 in points: 210 by 297 mm at 72 points per 25.4 mm.
  sheet.width = 595.276;
  sheet.height = 841.89;
  sheet.left = sheet.top = sheet.right = 18;
  sheet.bottom = 40.32;
  return sheet;
}

testsupport::InkBox PrintableAreaInPoints(const PrintedSheet& sheet) {
  // Measured up from the lower left corner, so the bottom margin gives the lower edge: for
  // FilePrinterA4 the area runs from 18 to 577.276 across and from 40.32 to 823.89 up.
  return {sheet.left, sheet.bottom, sheet.width - sheet.right, sheet.height - sheet.top};
}

wxRect PrintableAreaOf(const wxDC& dc, const PrintedSheet& sheet) {
  const wxSize size = dc.GetSize();
  // One scale, taken from the width, serves both axes. A DC 2480 units wide on A4 has about 4.166
  // units per point, so an 18-point margin becomes 75 units and the area is 2330 units wide.
  const double perPoint = size.x / sheet.width;
  // Device coordinates run down from the top, so the top margin gives the rectangle's origin.
  const int left = wxRound(sheet.left * perPoint), top = wxRound(sheet.top * perPoint);
  return wxRect(left, top, wxRound((sheet.width - sheet.left - sheet.right) * perPoint),
                wxRound((sheet.height - sheet.top - sheet.bottom) * perPoint));
}

bool ChooseFilePrinter(wxPrintDialogData& dialogData, const std::string& path) {
  wxPrintData& data = dialogData.GetPrintData();
  // The dialog starts from A4 portrait whatever the machine's default is.
  data.SetPaperId(wxPAPER_A4);
  data.SetOrientation(wxPORTRAIT);
  const GtkPrintDialogCalls& gtk = Calls();
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!gtk.Ok() || !native || !native->GetPrintConfig()) {
    ADD_FAILURE() << "no print settings of the print system";
    return false;
  }
  // What a user picks in the dialog: the file printer and the file's name.
  // The dialog's own format (PDF) is kept: asking for PostScript through
  // the settings makes the toolkit's dialog read an option's value it has
  // freed.
  ChooseFilePrinter(data);
  gtk.setSetting(native->GetPrintConfig(), "output-uri", ("file://" + path).c_str());

  // The dialog asks before it writes over a file.
  std::remove(path.c_str());
  return true;
}

// DialogAnswer writes through references into the owning PrintDialogAnswer's sheet_ and offer_.
struct PrintDialogAnswer::Answer {
  Answer(PrintedSheet& sheet, PrintDialogOffer& offer, const std::string& picture, const PrintDialogChoice& choice)
      : timer(Calls(), sheet, offer, picture, choice) {}
  static const GtkPrintDialogCalls& Calls() {
    static const GtkPrintDialogCalls gtk;
    return gtk;
  }
  DialogAnswer timer;
};

PrintDialogAnswer::PrintDialogAnswer(const std::string& dialogPicture, const PrintDialogChoice& choice)
    : answer_(std::make_unique<Answer>(sheet_, offer_, dialogPicture, choice)) {
  // The ticks are delivered only while an event loop runs, such as the print dialog's modal loop.
  answer_->timer.Start(100);
}

PrintDialogAnswer::~PrintDialogAnswer() { answer_->timer.Stop(); }

// Only PressPrint sets the sheet, so a positive width means Print was pressed.
bool PrintDialogAnswer::Answered() const { return sheet_.width > 0; }

bool WaitForPrintedFile(const std::string& path) { return PumpUntil([&] { return FileIsWhole(path); }, 60000); }

PrintedSheet PrintThroughPrintDialog(wxWindow* parent, wxPrintout& printout, const std::string& path,
                                     const std::string& dialogPicture) {
  wxPrintDialogData dialogData;
  // Gives a default sheet when the print system's settings cannot be reached.
  if (!ChooseFilePrinter(dialogData, path)) return {};
  wxPrinter printer(&dialogData);
  // Created before Print, whose dialog runs its own modal loop; the timer answers the dialog from
  // inside that loop.
  PrintDialogAnswer answer(dialogPicture);
  const bool printed = printer.Print(parent, &printout, true);
  PrintedSheet sheet = answer.Sheet();
  EXPECT_TRUE(printed) << "the print dialog's job ended with " << wxPrinter::GetLastError();
  // The print system writes the file after the job's pages are made.
  sheet.printed = printed && WaitForPrintedFile(path);
  return sheet;
}

}  // namespace shelltest
