#include "menukeys.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/menu.h>

#include "toolkitcall.h"

namespace platform::ui {

#ifdef __WXGTK__
namespace {

using AddAccelerator = void (*)(void* widget, const char* signal, void* group, unsigned key, unsigned mods,
                                unsigned flags);

constexpr unsigned kShiftMask = 1u << 0;    // GDK_SHIFT_MASK
constexpr unsigned kControlMask = 1u << 2;  // GDK_CONTROL_MASK
constexpr unsigned kAltMask = 1u << 3;      // GDK_MOD1_MASK
constexpr unsigned kKeyF1 = 0xffbe;         // GDK_KEY_F1

}  // namespace

bool AddMenuKey(wxMenuItem* item, int modifiers, int keyCode) {
  static const AddAccelerator addAccelerator = ToolkitCall<AddAccelerator>("gtk_widget_add_accelerator");
  wxMenu* menu = item ? item->GetMenu() : nullptr;
  // The menu's accelerator group: the one its items' shown keys are in,
  // which the window it is attached to takes.
  if (!addAccelerator || !menu || !menu->m_accel || !item->GetMenuItem()) return false;
  unsigned key = 0;
  if (keyCode >= 'A' && keyCode <= 'Z') key = static_cast<unsigned>(keyCode - 'A' + 'a');
  else if ((keyCode >= 'a' && keyCode <= 'z') || (keyCode >= '0' && keyCode <= '9')) key = static_cast<unsigned>(keyCode);
  else if (keyCode >= WXK_F1 && keyCode <= WXK_F12) key = kKeyF1 + static_cast<unsigned>(keyCode - WXK_F1);
  if (key == 0) return false;
  void* group = menu->m_accel;
  unsigned mods = 0;
  if (modifiers & wxACCEL_SHIFT) mods |= kShiftMask;
  if (modifiers & wxACCEL_CTRL) mods |= kControlMask;
  if (modifiers & wxACCEL_ALT) mods |= kAltMask;
  // Not shown in the label (flag 0): the label keeps its own key.
  addAccelerator(item->GetMenuItem(), "activate", group, key, mods, 0);
  return true;
}

#else

bool AddMenuKey(wxMenuItem*, int, int) { return false; }

#endif

}  // namespace platform::ui
