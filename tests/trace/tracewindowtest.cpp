/*
 * Helpers that let the windowed trace tests act on both trace windows as a user does, and then
 * read back what the windows and files show. Input goes three ways: scroll events sent straight to
 * a bar, real pointer moves and clicks through wxUIActionSimulator, and menu commands processed by
 * the main frame. Answers to dialogs are queued on the scripted message service before the command
 * that will ask for them. The reading helpers trim field texts, split CSV exports after their
 * title line, and decode hex bytes from a drive's "trace" answer. They also find grid lines by
 * counting pure-white pixels in a picture of the graph, and compare a saved trace file, value by
 * value, with the mode's trace area.
 */
#include "tracewindowtest.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/prntbase.h>
#include <wx/toolbar.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "controls/readoutfield.h"
#include "shell/core/messages.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "printdialog.h"
#include "shelltest.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"
#include "trace/tracemeasuredlg.h"

namespace tracewin {

using namespace trace;

namespace {
// Text id looked up through Services().Text in CsvRows; rows are taken only after a line that
// starts with that text.
constexpr uint32_t kTextCsvTitles = 14384;  // the line before the column titles
}  // namespace

void Scroll(wxScrollBar* bar, wxEventType type, int thumb) {
  ASSERT_NE(bar, nullptr);
  // A negative thumb derives the target from the bar's present position. For example, with range
  // 100, thumb size 10, page 10 and thumb 85, PAGEDOWN asks for 95, and the clamp below turns that
  // into 90.
  if (thumb < 0) {
    thumb = bar->GetThumbPosition();
    if (type == wxEVT_SCROLL_LINEUP) thumb -= 1;
    else if (type == wxEVT_SCROLL_LINEDOWN) thumb += 1;
    else if (type == wxEVT_SCROLL_PAGEUP) thumb -= bar->GetPageSize();
    else if (type == wxEVT_SCROLL_PAGEDOWN) thumb += bar->GetPageSize();
    else if (type == wxEVT_SCROLL_TOP) thumb = 0;
    else if (type == wxEVT_SCROLL_BOTTOM) thumb = bar->GetRange() - bar->GetThumbSize();
  }
  // The upper bound is range minus thumb size; the max with 0 keeps the bound valid when the thumb
  // is larger than the range.
  bar->SetThumbPosition(std::clamp(thumb, 0, std::max(bar->GetRange() - bar->GetThumbSize(), 0)));
  // The event carries the clamped position the bar now holds, not the one asked for.
  wxScrollEvent event(type, bar->GetId(), bar->GetThumbPosition(), bar->IsVertical() ? wxVERTICAL : wxHORIZONTAL);
  event.SetEventObject(bar);
  bar->HandleWindowEvent(event);
}

void Drag(wxScrollBar* bar, int position) {
  // Track and release both use the same position, so a negative one steps the thumb by neither
  // event kind.
  Scroll(bar, wxEVT_SCROLL_THUMBTRACK, position);
  Scroll(bar, wxEVT_SCROLL_THUMBRELEASE, position);
}

bool ClickWithMouse(wxWindow* control) {
  if (control == nullptr) return false;
  // Raising the top-level window keeps another window from taking the click.
  wxGetTopLevelParent(control)->Raise();
  shelltest::Pump(50);
  const wxRect place = control->GetScreenRect();
  wxUIActionSimulator mouse;
  mouse.MouseMove(place.GetPosition() + place.GetSize() / 2);
  // A loaded X server moves the pointer late; a click sent before it
  // arrives lands beside the control.
  if (!shelltest::PumpUntil([&] { return place.Contains(wxGetMousePosition()); }, 20000)) return false;
  mouse.MouseClick();
  shelltest::Pump(0);
  return true;
}

std::string Describe(wxWindow* w) {
  // Gives text such as: wxButton 5 "OK".
  return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId()) + " \"" +
         w->GetLabel().utf8_string() + "\"";
}

// Covers the client area only, so bars outside the client area are outside this rectangle.
wxRect ViewOf(wxWindow* scroller) { return {scroller->ClientToScreen(wxPoint(0, 0)), scroller->GetClientSize()}; }

std::vector<wxWindow*> ScrollingAncestors(wxWindow* control) {
  std::vector<wxWindow*> found;
  // Walking up from the parent puts the innermost scroller first; the walk stops before the
  // top-level window, which is never included.
  for (wxWindow* w = control->GetParent(); w && !w->IsTopLevel(); w = w->GetParent())
    if (dynamic_cast<wxScrollHelperBase*>(w)) found.push_back(w);
  return found;
}

bool MoveMouseTo(const wxPoint& at) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(at);
  // A loaded X server moves the pointer late.
  return shelltest::PumpUntil([&] { return wxGetMousePosition() == at; }, 20000);
}

namespace {

// Whether the user sees a control in a scrolling window: all of it, or,
// for a control larger than the view (the graph), its middle.
bool Seen(wxWindow* control, wxWindow* scroller) {
  const wxRect view = ViewOf(scroller);
  const wxRect place = control->GetScreenRect();
  // A control that fits must lie wholly inside the view. A larger one counts as seen once its
  // centre is inside.
  if (place.width <= view.width && place.height <= view.height) return view.Contains(place);
  return view.Contains(place.GetPosition() + place.GetSize() / 2);
}

}  // namespace

// Each click goes where the control lies along the bar, or, after a click
// that moved nothing (it met the bar's thumb), to the bar's end toward it.
bool ScrollIntoViewWithMouse(wxWindow* control, std::string* why) {
  // Each ancestor is handled in turn, and the loop moves on only once the control is seen in it.
  for (wxWindow* scroller : ScrollingAncestors(control)) {
    auto* scrolling = dynamic_cast<wxScrollHelperBase*>(scroller);
    bool moved = true;
    for (int click = 0; !Seen(control, scroller); ++click) {
      // Twelve clicks without bringing the control into view ends the attempt with a reason.
      if (click == 12) {
        *why = Describe(control) + " does not come into view in " + Describe(scroller);
        return false;
      }
      const wxRect view = ViewOf(scroller);
      const wxRect outer = scroller->GetScreenRect();
      const wxRect place = control->GetScreenRect();
      const wxPoint middle = place.GetPosition() + place.GetSize() / 2;
      wxPoint inside;
      // Turns the control's centre into coordinates of the scroller's whole virtual area, so its
      // share of that area can be taken.
      scrolling->CalcUnscrolledPosition(middle.x - view.x, middle.y - view.y, &inside.x, &inside.y);
      const wxSize virt = scroller->GetVirtualSize();
      const bool fits = place.width <= view.width;
      // Uses the horizontal bar when the centre lies outside the view sideways, or when a control
      // narrow enough to fit sticks out on either side; otherwise uses the vertical bar.
      const bool sideways = middle.x < view.x || middle.x >= view.GetRight() ||
                            (fits && (place.x < view.x || place.GetRight() > view.GetRight()));
      const bool before = sideways ? place.x < view.x : place.y < view.y;
      // The bars lie beside the view, inside the window.
      if (sideways ? outer.GetBottom() <= view.GetBottom() : outer.GetRight() <= view.GetRight()) {
        *why = Describe(scroller) + " has no bar to bring " + Describe(control) + " into view";
        return false;
      }
      const int length = sideways ? view.width : view.height;
      // The max with 1 avoids a division by zero for an empty virtual size.
      const double share = static_cast<double>(sideways ? inside.x : inside.y) / std::max(sideways ? virt.x : virt.y, 1);
      // For example, share 0.75 on a 400-pixel view gives 300. After a click that moved nothing,
      // the point goes to 1 or length - 2 instead. The clamp keeps the point one pixel inside both
      // ends.
      const int along = std::clamp(moved ? static_cast<int>(share * length) : before ? 1 : length - 2, 1, length - 2);
      // The cross coordinate is halfway across the strip between the view's edge and the window's
      // edge, where the bar lies.
      const wxPoint at = sideways ? wxPoint(view.x + along, (view.GetBottom() + outer.GetBottom() + 1) / 2)
                                  : wxPoint((view.GetRight() + outer.GetRight() + 1) / 2, view.y + along);
      if (!MoveMouseTo(at)) {
        *why = "the pointer did not get to the scroll bar";
        return false;
      }
      wxPoint start, now;
      scrolling->GetViewStart(&start.x, &start.y);
      wxUIActionSimulator().MouseClick();
      // Lets the scroll take effect before the view start is read again.
      shelltest::Pump(150);
      scrolling->GetViewStart(&now.x, &now.y);
      // Whether this click moved the view picks the next click's spot at the top of the loop.
      moved = now != start;
    }
  }
  return true;
}

// Null when form is null, when no window has the id, or when that window is not a scroll bar.
wxScrollBar* Bar(wxWindow* form, int id) { return form ? dynamic_cast<wxScrollBar*>(form->FindWindow(id)) : nullptr; }

namespace {
CScriptedMessageService* ScriptedMessages() {
  // EXPECT rather than ASSERT: the test is marked failed, and callers get null and must check it.
  auto* messages = dynamic_cast<CScriptedMessageService*>(&GetMessageService());
  EXPECT_NE(messages, nullptr) << "the test's messages are scripted";
  return messages;
}
}  // namespace

wxDocument* OpenKeepingStations(const std::string& path) {
  // The Cancel is queued before the document opens, so it is waiting when the stations question is
  // asked.
  if (CScriptedMessageService* messages = ScriptedMessages()) messages->QueueAnswer(IDCANCEL);
  return shelltest::App().OpenDocumentFile(wxString::FromUTF8(path));
}

void MenuCommand(int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(shelltest::MainFrame());
  shelltest::MainFrame()->ProcessWindowEvent(command);
}

void ExpectEveryPrintRouteRefused() {
  CScriptedMessageService* messages = ScriptedMessages();
  ASSERT_NE(messages, nullptr);
  const std::pair<const char*, std::function<void()>> routes[] = {
      {"Ctrl+P", [] { shelltest::PressControlKey(shelltest::MainFrame(), 'p'); }},
      {"File > Print", [] { MenuCommand(wxID_PRINT); }},
      {"the tool bar's Print",
       [] {
         wxToolBar* tools = shelltest::MainFrame()->GetToolBar();
         // An ASSERT inside the lambda returns only from the lambda; the loop below still checks
         // this route's messages.
         ASSERT_TRUE(tools && tools->FindById(wxID_PRINT) && tools->GetToolEnabled(wxID_PRINT));
         tools->OnLeftClick(wxID_PRINT, false);
       }},
      {"File > Print Preview", [] { MenuCommand(wxID_PREVIEW); }},
  };
  for (const auto& [name, print] : routes) {
    SCOPED_TRACE(name);
    // Cleared for each route, so the check below sees only this route's messages.
    messages->Clear();
    // Made before the route runs; Answered() afterwards tells whether a print dialog was shown.
    shelltest::PrintDialogAnswer dialog;
    print();
    shelltest::Pump(300);
    // Exactly one message, and it must be the one saying a recording is running.
    EXPECT_EQ(messages->TextIds(), std::vector<uint32_t>{kTextPrintRunning});
    EXPECT_FALSE(dialog.Answered()) << "a print dialog came";
    // No top-level window may be a preview frame.
    for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(window), nullptr);
  }
}

void SaveAsFromMenu(const std::string& path) {
  CScriptedMessageService* messages = ScriptedMessages();
  if (!messages) return;
  messages->QueueFile(path);
  // Only the exact endings ".csv" and ".CSV" count; a path shorter than four characters has no
  // ending.
  const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  // The file name and the confirmation are queued before the menu command that asks for them.
  if (ext == ".csv" || ext == ".CSV") messages->QueueAnswer(IDOK);  // yes, a CSV file
  MenuCommand(wxID_SAVEAS);
}

std::string FieldText(wxWindow* page, int id) {
  wxWindow* field = page ? page->FindWindow(id) : nullptr;
  if (!field) return "(no field)";
  wxString text = field->GetLabel();
  if (auto* edit = dynamic_cast<wxTextCtrl*>(field)) text = edit->GetValue();
  // Checked after the edit check, so a readout's value wins over its label.
  if (auto* readout = dynamic_cast<CReadoutField*>(field)) text = readout->GetValue();
  return text.Trim(true).Trim(false).utf8_string();  // values stand right-aligned
}

std::vector<std::string> ValuesA(CTraceMeasureDlg& page, int count) {
  std::vector<std::string> values;
  for (int slot = 0; slot < count; ++slot) values.push_back(FieldText(&page, kCtlMeasureValueA[slot]));
  return values;
}

std::vector<std::string> CsvRows(const std::string& text) {
  // With an empty titles text, no line starts the data, and the result is empty.
  const std::string titles = Services().Text(kTextCsvTitles);
  std::vector<std::string> rows;
  std::istringstream lines(text);
  bool data = false;
  for (std::string line; std::getline(lines, line);) {
    // Strips the CR left by CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This test comes before the title test, so the title line itself is never taken as a row.
    // Empty lines are skipped.
    if (data && !line.empty()) rows.push_back(line);
    if (!data && !titles.empty() && line.rfind(titles, 0) == 0) data = true;
  }
  return rows;
}

std::string CsvColumn(const std::string& row, int column) {
  std::istringstream fields(row);
  std::string field;
  for (int c = 0; c <= column; ++c)
    if (!std::getline(fields, field, ',')) return "(none)";
  return field;
}

int TriggerLevelSent(const std::string& traceState) {
  const size_t at = traceState.find("block=");
  constexpr size_t kLevelByte = 28;
  // The hex digits start 6 characters after "block=", two per byte, and byte 29 must be complete.
  // With the key at 0, at least 66 characters are needed.
  if (at == std::string::npos || traceState.size() < at + 6 + 2 * (kLevelByte + 2)) return -1;
  auto byte = [&](size_t k) { return std::stoi(traceState.substr(at + 6 + 2 * k, 2), nullptr, 16); };
  // Byte 28 is the low byte and byte 29 the high one; "10" then "27" give 0x2710, which is 10000.
  return byte(kLevelByte) | byte(kLevelByte + 1) << 8;
}

int HistoricalBlocksRead(const std::string& traceState) {
  const size_t at = traceState.find("histread=");
  // atoi yields 0 when no digits follow the key, so 0 is also returned for a malformed answer.
  return at == std::string::npos ? -1 : std::atoi(traceState.c_str() + at + 9);
}

void SetUpHistoricalSpeedChannels(int16_t preTrigger) {
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  s.nAnalogCh = 2;
  s.nDigitalCh = 0;
  // Slots 0 and 1 are analog and all others empty, matching the two analog channels set above.
  for (int i = 0; i < kSlotCount; ++i) s.nChKind[i] = i < 2 ? kSlotAnalog : kSlotEmpty;
  s.bySignalSel[0] = 0;
  s.bySignalSel[1] = 1;
  s.nTrgOn[0] = 1;
  s.nTrgCond[0] = 1;
  s.nTrgLevel[0] = 50;
  s.fTrgLevelValue[0] = 750;
  s.nPreTrigger = preTrigger;
  s.nSamplingIdx = 0;
  s.nSpanIdx = 0;
}

std::vector<int> GridColumns(wxWindow* graph) {
  const wxImage picture = shelltest::WindowPicture(graph);
  std::vector<int> columns;
  if (!picture.IsOk()) return columns;
  // Scans rows from 4 down to two thirds of the picture's height.
  const int top = 4, bottom = picture.GetHeight() * 2 / 3;
  for (int x = 0; x < picture.GetWidth(); ++x) {
    int white = 0;
    for (int y = top; y < bottom; ++y)
      white += picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 255 && picture.GetBlue(x, y) == 255;
    // A column counts when at least 80% of the scanned pixels are pure white. For example, 296
    // scanned rows need 237 white pixels. Columns within two pixels of the last one found count as
    // the same line.
    if (white * 10 >= (bottom - top) * 8 && (columns.empty() || x > columns.back() + 2)) columns.push_back(x);
  }
  constexpr size_t kInnerLines = 9;
  // Keeps the nine rightmost lines found.
  if (columns.size() > kInnerLines) columns.erase(columns.begin(), columns.end() - kInnerLines);
  return columns;
}

int LowestGridRow(wxWindow* graph, int left, int right) {
  const wxImage picture = shelltest::WindowPicture(graph);
  if (!picture.IsOk()) return -1;
  for (int y = picture.GetHeight() - 1; y >= 0; --y) {
    int white = 0;
    for (int x = left; x <= right; ++x)
      white += picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 255 && picture.GetBlue(x, y) == 255;
    // The first row from the bottom that is at least 80% white across left..right, both ends
    // included.
    if (white * 10 >= (right - left + 1) * 8) return y;
  }
  return -1;
}

void ExpectFileHoldsTheTrace(int mode, const std::string& path, int32_t realChannelBytes) {
  const std::optional<std::string> bytes = platform::ReadWholeFile(path);
  ASSERT_TRUE(bytes.has_value()) << path;
  stTraceInfo header{};
  ASSERT_EQ(CheckTraceImage(mode, *bytes, realChannelBytes, &header), LoadOutcome::Loaded) << path;
  const uint32_t n = GetTraceSampleCount(mode);
  ASSERT_EQ(header.nSampleCount, n) << "the file's count is the trace's";
  EXPECT_EQ(bytes->size(), TraceFileBytes(header, IsRealTime(mode)));
  const stTraceArea& area = *GetModeTraceArea(mode);
  // Records follow the header. Each sample holds one int32 for every present analog slot, in slot
  // order; absent slots take no bytes.
  const char* record = bytes->data() + kTraceInfoBytes;
  int wrong = 0;
  for (uint32_t i = 0; i < n; ++i)
    for (int k = 0; k < kAnalogCount; ++k) {
      if (!SlotPresent(header.stWave, k)) continue;
      int32_t value = 0;
      // memcpy reads the value even when it is not aligned in the string.
      std::memcpy(&value, record, sizeof value);
      record += sizeof value;
      // Every mismatch is counted, but only the first three are reported.
      if (value != area.data[k][i] && ++wrong <= 3)
        ADD_FAILURE() << "sample " << i << " of channel " << k + 1 << ": " << value << " in the file, "
                      << area.data[k][i] << " recorded";
    }
}

}  // namespace tracewin
