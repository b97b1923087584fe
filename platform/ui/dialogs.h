// Dialogs and pages from the language module. A window that cannot be
// built as its class expects is reported (the shell shows a message), so a
// user never sees a command do nothing without a word; in tests a failed
// control lookup also fails the test.
//
//   CFooDlg::CFooDlg(wxWindow* parent) {
//     m_loaded = platform::ui::LoadDialog(this, parent, foo::kIddFoo) &&
//                (m_list = platform::ui::FindControl<wxChoice>(this, foo::kCtlList)) != nullptr;
//   }
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/ctrlsub.h>
#include <wx/statbmp.h>

#include <functional>
#include <optional>
#include <string>
#include <typeinfo>

namespace platform::ui {

// What could not be built: the template, and the control (0 for the
// window itself).
struct LoadFailure {
  int templateId = 0;
  int controlId = 0;
};

// Tells the user about a failure; null (the default) logs it only.
void SetLoadFailureReport(std::function<void(const LoadFailure&)> report);
// Strict lookups also raise a wx assertion, which the test mains turn into
// a test failure.
void SetStrictLookups(bool strict);

// Loads dialog or page templateId of the language module into a window not
// yet created; false (after the report) when the module has none.
bool LoadDialog(wxDialog* dialog, wxWindow* parent, int templateId);
bool LoadPanel(wxPanel* panel, wxWindow* parent, int templateId);

// The window's control by numeric id; null when there is none.
wxWindow* FindControlWindow(wxWindow* window, int controlId);
// Reports a control that is missing or of another class than expected.
void ReportControl(wxWindow* window, int controlId, const std::type_info& expected, wxWindow* found);

// The window's control by numeric id as T; null (after the report) when it
// is missing or of another class.
template <class T>
T* FindControl(wxWindow* window, int controlId) {
  wxWindow* found = FindControlWindow(window, controlId);
  T* control = dynamic_cast<T*>(found);
  if (!control) ReportControl(window, controlId, typeid(T), found);
  return control;
}

// Puts a project control (grid, meter, graph control) in place of the
// "unknown" object controlId of a loaded window; false after the report.
bool AttachControl(wxWindow* window, wxWindow* control, int controlId);

// Puts a bitmap that paints itself in place of a loaded bitmap control, at
// its place in the layout, and returns it. For a bitmap that changes all the
// time (a blinking lamp): the toolkit's own image control asks for a new
// layout at every change, which repaints the whole window around it.
wxStaticBitmapBase* ReplaceWithPaintedBitmap(wxStaticBitmap* loaded);

// The toolkit's default look of a window (font and colours), looked up
// once. Every repaint of a frame asks for it, and the toolkit reads its
// theme for it each time. A change of the system's colours forgets it.
class DefaultLook {
 public:
  template <class LookUp>
  const wxVisualAttributes& Get(LookUp lookUp) const {
    if (!m_kept) m_kept = lookUp();
    return *m_kept;
  }
  void Forget() { m_kept.reset(); }

 private:
  mutable std::optional<wxVisualAttributes> m_kept;
};

// A window that fills a document window's frame and scrolls the page made
// inside it on both axes: the main window's client area can be smaller
// than a page's controls need, and every control stays within reach.
//   wxWindow* host = platform::ui::ScrollHost(frame);
//   LoadPanel(page, host, id); ...; platform::ui::FillFrame(frame, page);
wxWindow* ScrollHost(wxWindow* frame);

// Makes a loaded page the one child of a document window's frame: the page
// fills the frame, and the frame's client area starts at the page's best
// size. A page made inside ScrollHost(frame) fills the host where there is
// room and keeps its minimum size where there is not: the host scrolls.
void FillFrame(wxWindow* frame, wxWindow* page);

// Widens every choice and combo box in window (window itself too) to the
// width the toolkit asks for its longest entry: the box's button and
// padding come on top of the text, so a width fixed in a template cuts
// longer entries off. A box never narrows below the width it had (its
// template's width, kept for short or empty lists). When one grew, the
// windows around it are laid out again, and a dialog grows to hold it.
// Call it once a window's lists are filled or filled anew.
void FitListBoxes(wxWindow* window);
// As FitListBoxes for one box, but never wider than mostWidth: an entry
// longer than that ends in an ellipsis, so that a long name cannot push
// the box past the edge of its window.
void FitListBoxWithin(wxControlWithItems* box, int mostWidth);

// Makes a project control of class T (constructed with the window and the
// id) in place of the "unknown" object controlId; null (the control
// destroyed, after the report) when the window has no such place.
template <class T>
T* AttachNewControl(wxWindow* window, int controlId) {
  auto* control = new T(window, controlId);
  if (AttachControl(window, control, controlId)) return control;
  control->Destroy();
  return nullptr;
}

}  // namespace platform::ui
