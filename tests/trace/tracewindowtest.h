// What the windowed trace tests do as a user does in both trace windows:
// scroll bars stepped by their own events, menu commands, the texts the
// measurement page shows, the save dialog answered, and what a saved file
// or CSV export holds.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <string>
#include <vector>

class CTraceMeasureDlg;
class wxDocument;
class wxScrollBar;
class wxWindow;

namespace tracewin {

// A scroll bar's event as GTK sends it: the thumb has moved before the
// event arrives. A thumb of -1 moves it as the event's kind does.
void Scroll(wxScrollBar* bar, wxEventType type, int thumb = -1);
// A drag of the thumb to position, let go there.
void Drag(wxScrollBar* bar, int position);
wxScrollBar* Bar(wxWindow* form, int id);

// A window's class, id and label, for messages.
std::string Describe(wxWindow* window);
// The part of a scrolling window the user sees, on the screen.
wxRect ViewOf(wxWindow* scroller);
// The windows that scroll control, the innermost first.
std::vector<wxWindow*> ScrollingAncestors(wxWindow* control);
// Moves the pointer there; false when it did not get there.
bool MoveMouseTo(const wxPoint& at);
// Brings a control into view as a user does: a click of the mouse into the
// trough of each scroll bar of the windows that scroll it, until the user
// sees it (all of it, or the middle of a control larger than the view).
// False, with the reason, when the bars cannot bring it there.
bool ScrollIntoViewWithMouse(wxWindow* control, std::string* why);

// A click of the mouse in the middle of a control on the screen (the
// pointer moved there first); false when the pointer did not get there.
bool ClickWithMouse(wxWindow* control);

// Opens a trace file as the user does, keeping the file's own station
// texts (Cancel to the question about the stations connected now); the
// document, null when it did not open.
wxDocument* OpenKeepingStations(const std::string& path);

// A command of the main window's menu, as a click on it sends it.
void MenuCommand(int id);
// File > Save As with path chosen in the save dialog (and CSV confirmed).
void SaveAsFromMenu(const std::string& path);

// Asks for the active window's printout by every route a person has
// (Ctrl+P, File > Print, the tool bar's Print, File > Print Preview)
// while its trace records: each is refused with the word that says so, and
// neither a print dialog nor a preview comes.
void ExpectEveryPrintRouteRefused();

// What a field of the measurement page shows (an edit's or a label's text,
// without the blanks that align it).
std::string FieldText(wxWindow* page, int id);
// The A values the page shows for slots 0..count - 1.
std::vector<std::string> ValuesA(CTraceMeasureDlg& page, int count);

// The sample rows of a CSV export (the lines after the column titles).
std::vector<std::string> CsvRows(const std::string& text);
// Column column (0 the time) of a CSV row.
std::string CsvColumn(const std::string& row, int column);

// The analog trigger level (bytes 28 and 29) of the last parameter block a
// drive of hubvox received, from its "trace" answer; -1 without a block.
int TriggerLevelSent(const std::string& traceState);
// The historical blocks a drive of hubvox has handed out since it started,
// from its "trace" answer; -1 when the answer does not say.
int HistoricalBlocksRead(const std::string& traceState);
// The historical settings: speed reference and motor speed, the trigger on
// the first at half its range (750 r/min of 1500) after preTrigger samples,
// the fastest sampling.
void SetUpHistoricalSpeedChannels(int16_t preTrigger);

// The x of the graph's nine inner vertical grid lines, from the left, as
// the window draws them: the rightmost columns in the grid's colour (white)
// over most of the height of the plot (the tenth line is the plot's right
// edge, out of the window). Fewer when the picture shows fewer.
std::vector<int> GridColumns(wxWindow* graph);
// The lowest row of the plot drawn in the grid's colour across the columns
// left..right (the lowest of its level lines); -1 when there is none.
int LowestGridRow(wxWindow* graph, int left, int right);

// Checks that a trace file holds exactly the mode's recorded trace: the
// count of GetTraceSampleCount, the file's size for it, and every value of
// its records as the trace area holds it.
void ExpectFileHoldsTheTrace(int mode, const std::string& path, int32_t realChannelBytes);

}  // namespace tracewin
