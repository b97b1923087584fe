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
constexpr int kPoints = 1;           // GTK_UNIT_POINTS

// The toolkit's calls, looked up in the running process (it has them
// through wx).
struct GtkPrintDialogCalls {
  template <class F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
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
  using IsMapped = int (*)(void* widget);
  using DefaultSettings = void* (*)();
  using SetProperty = void (*)(void* object, const char* name, ...);

  Toplevels toplevels = Find<Toplevels>("gtk_window_list_toplevels");
  FreeList freeList = Find<FreeList>("g_list_free");
  TypeName typeName = Find<TypeName>("g_type_name_from_instance");
  Getter selectedPrinter = Find<Getter>("gtk_print_unix_dialog_get_selected_printer");
  Name printerName = Find<Name>("gtk_printer_get_name");
  Getter pageSetup = Find<Getter>("gtk_print_unix_dialog_get_page_setup");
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
  IsMapped isMapped = Find<IsMapped>("gtk_widget_get_mapped");
  DefaultSettings toolkitSettings = Find<DefaultSettings>("gtk_settings_get_default");
  SetProperty setProperty = Find<SetProperty>("g_object_set");

  bool Ok() const {
    return toplevels && freeList && typeName && selectedPrinter && printerName && pageSetup && paperWidth &&
           paperHeight && left && top && right && bottom && widgetForResponse && isSensitive && clicked && response &&
           setPrinter && setSetting && isMapped && toolkitSettings && setProperty;
  }

  void* PrintDialog() const {
    void* found = nullptr;
    List* all = toplevels();
    for (List* l = all; l && !found; l = l->next)
      if (std::string_view(typeName(l->data)) == "GtkPrintUnixDialog") found = l->data;
    freeList(all);
    return found;
  }
};

// Answers the print dialog from the toolkit's loop, which runs while the
// dialog is up: Print once the file printer is chosen and Print can be
// pressed; Cancel when that does not come in time.
class DialogAnswer : public wxTimer {
 public:
  DialogAnswer(const GtkPrintDialogCalls& gtk, PrintedSheet& sheet, std::string picture)
      : gtk_(gtk), sheet_(sheet), picture_(std::move(picture)), end_(std::chrono::steady_clock::now() + kLimit) {}

  void Notify() override {
    void* dialog = gtk_.PrintDialog();
    if (!dialog) return;
    void* printer = gtk_.selectedPrinter(dialog);
    void* print = gtk_.widgetForResponse(dialog, kResponseOk);
    const bool ready = gtk_.isMapped(dialog) && printer &&
                       std::string_view(gtk_.printerName(printer)) == kFilePrinter && print && gtk_.isSensitive(print);
    // Shown and ready on two ticks in a row: laid out, as a person sees it.
    seenReady_ = ready ? seenReady_ + 1 : 0;
    if (seenReady_ < 2) {
      if (std::chrono::steady_clock::now() < end_) return;
      ADD_FAILURE() << "the print dialog did not offer \"" << kFilePrinter << "\" in time";
      Stop();
      gtk_.response(dialog, kResponseCancel);
      return;
    }
    Stop();
    void* setup = gtk_.pageSetup(dialog);
    sheet_.width = gtk_.paperWidth(setup, kPoints);
    sheet_.height = gtk_.paperHeight(setup, kPoints);
    sheet_.left = gtk_.left(setup, kPoints);
    sheet_.top = gtk_.top(setup, kPoints);
    sheet_.right = gtk_.right(setup, kPoints);
    sheet_.bottom = gtk_.bottom(setup, kPoints);
    if (!picture_.empty()) {
      const wxImage image = ToolkitWidgetPicture(dialog);
      EXPECT_TRUE(image.IsOk() && image.SaveFile(wxString::FromUTF8(picture_), wxBITMAP_TYPE_PNG));
    }
    gtk_.clicked(print);
  }

 private:
  // Printers are looked for in the background; a loaded machine is slow.
  static constexpr std::chrono::seconds kLimit{90};
  const GtkPrintDialogCalls& gtk_;
  PrintedSheet& sheet_;
  std::string picture_;
  std::chrono::steady_clock::time_point end_;
  int seenReady_ = 0;
};

const GtkPrintDialogCalls& Calls() {
  static const GtkPrintDialogCalls gtk;
  return gtk;
}

bool FileIsWhole(const std::string& path) {
  const std::string text = testsupport::ReadFile(path);
  return text.find("%%EOF") != std::string::npos;
}

}  // namespace

void ChooseFilePrinter(wxPrintData& data) {
  const GtkPrintDialogCalls& gtk = Calls();
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!gtk.Ok() || !native || !native->GetPrintConfig()) {
    ADD_FAILURE() << "no print settings of the print system";
    return;
  }
  data.SetPrinterName(kFilePrinter);
  gtk.setPrinter(native->GetPrintConfig(), kFilePrinter);
  gtk.setProperty(gtk.toolkitSettings(), "gtk-print-backends", "file", nullptr);
}

PrintedSheet FilePrinterA4() {
  PrintedSheet sheet;
  sheet.width = 595.276;
  sheet.height = 841.89;
  sheet.left = sheet.top = sheet.right = 18;
  sheet.bottom = 40.32;
  return sheet;
}

testsupport::InkBox PrintableAreaInPoints(const PrintedSheet& sheet) {
  return {sheet.left, sheet.bottom, sheet.width - sheet.right, sheet.height - sheet.top};
}

wxRect PrintableAreaOf(const wxDC& dc, const PrintedSheet& sheet) {
  const wxSize size = dc.GetSize();
  const double perPoint = size.x / sheet.width;
  const int left = wxRound(sheet.left * perPoint), top = wxRound(sheet.top * perPoint);
  return wxRect(left, top, wxRound((sheet.width - sheet.left - sheet.right) * perPoint),
                wxRound((sheet.height - sheet.top - sheet.bottom) * perPoint));
}

bool ChooseFilePrinter(wxPrintDialogData& dialogData, const std::string& path) {
  wxPrintData& data = dialogData.GetPrintData();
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

struct PrintDialogAnswer::Answer {
  explicit Answer(PrintedSheet& sheet, const std::string& picture) : timer(Calls(), sheet, picture) {}
  static const GtkPrintDialogCalls& Calls() {
    static const GtkPrintDialogCalls gtk;
    return gtk;
  }
  DialogAnswer timer;
};

PrintDialogAnswer::PrintDialogAnswer(const std::string& dialogPicture)
    : answer_(std::make_unique<Answer>(sheet_, dialogPicture)) {
  answer_->timer.Start(100);
}

PrintDialogAnswer::~PrintDialogAnswer() { answer_->timer.Stop(); }

bool PrintDialogAnswer::Answered() const { return sheet_.width > 0; }

bool WaitForPrintedFile(const std::string& path) { return PumpUntil([&] { return FileIsWhole(path); }, 60000); }

PrintedSheet PrintThroughPrintDialog(wxWindow* parent, wxPrintout& printout, const std::string& path,
                                     const std::string& dialogPicture) {
  wxPrintDialogData dialogData;
  if (!ChooseFilePrinter(dialogData, path)) return {};
  wxPrinter printer(&dialogData);
  PrintDialogAnswer answer(dialogPicture);
  const bool printed = printer.Print(parent, &printout, true);
  PrintedSheet sheet = answer.Sheet();
  EXPECT_TRUE(printed) << "the print dialog's job ended with " << wxPrinter::GetLastError();
  // The print system writes the file after the job's pages are made.
  sheet.printed = printed && WaitForPrintedFile(path);
  return sheet;
}

}  // namespace shelltest
