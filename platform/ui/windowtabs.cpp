/*
 * On GTK, hooks the tabs' button-press signal through a g_signal_connect_data found at run time,
 * so that a caller's question decides whether a left press reaches the notebook. The question is
 * moved into a heap copy that the connection owns: OnPress asks it on each press, and Forget
 * deletes it when the connection is dropped. Elsewhere the call does nothing.
 */
#include "windowtabs.h"

#include <wx/window.h>

#include <utility>

#include "toolkitcall.h"

namespace platform::ui {

#ifdef __WXGTK__
namespace {

// The leading fields of GdkEventButton, as GTK 3 lays them out.
struct ButtonPress {
  int type;
  void* window;
  signed char sendEvent;
  unsigned int time;
  double x, y;
  double* axes;
  unsigned int state;
  unsigned int button;
  void* device;
  double xRoot, yRoot;
};

constexpr unsigned int kLeftButton = 1;
constexpr int kPropagated = 1;  // the press goes no further
constexpr int kPassed = 0;

using Question = std::function<bool(const wxPoint&)>;

// Only left presses are asked; other buttons and a null event pass on. The point is the root
// coordinates truncated toward zero, so 412.7 gives 412.
int OnPress(void*, const ButtonPress* press, void* data) {
  if (!press || press->button != kLeftButton) return kPassed;
  const wxPoint at(static_cast<int>(press->xRoot), static_cast<int>(press->yRoot));
  return (*static_cast<Question*>(data))(at) ? kPassed : kPropagated;
}

void Forget(void* data, void*) { delete static_cast<Question*>(data); }

}  // namespace

void AskBeforeTabTurns(wxWindow* tabs, std::function<bool(const wxPoint& screenPoint)> mayTurn) {
  using Connect = unsigned long (*)(void* instance, const char* signal, void* handler, void* data,
                                    void (*destroy)(void*, void*), int flags);
  // Looked up once per process; without the symbol, every call returns here.
  static const auto connect = ToolkitCall<Connect>("g_signal_connect_data");
  if (!tabs || !tabs->GetHandle() || !connect || !mayTurn) return;
  // Connected after wx's own handler, before the notebook's, which turns.
  connect(tabs->GetHandle(), "button-press-event", reinterpret_cast<void*>(&OnPress),
          new Question(std::move(mayTurn)), &Forget, 0);
}

#else

void AskBeforeTabTurns(wxWindow*, std::function<bool(const wxPoint&)>) {}

#endif

}  // namespace platform::ui
