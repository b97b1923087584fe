// The control's one property page: a placeholder that edits no property.
#pragma once

#include <wx/panel.h>

#include "dispatch/factory.h"

namespace grafel {

// The page is both a panel and a dispatch object, so WindowFactory can build it the same way as
// the control.
class CGrafelPropPage : public wxPanel, public platform::dispatch::DispatchObject {
 public:
  // Of the creation params, only the id is used, as the panel's window id.
  CGrafelPropPage(wxWindow* parent, const platform::dispatch::CreateParams& params);

  const platform::dispatch::TypeInfo& GetTypeInfo() const override;
  platform::dispatch::HRESULT Invoke(platform::dispatch::DISPID id, platform::dispatch::InvokeKind kind,
                                     std::span<platform::dispatch::Variant> args,
                                     platform::dispatch::Variant* result) override;
  // The host gets the panel itself as the native window.
  void* NativeWindow() override { return static_cast<wxWindow*>(this); }
  // Removal goes through the toolkit's own Destroy rather than a direct delete.
  void DestroyObject() override { wxPanel::Destroy(); }
};

}  // namespace grafel
