// The trace logic's list (ChoiceList) over a wx list control: a wxChoice,
// a read-only wxComboBox or an owner-drawn combo box.
#pragma once

#include <wx/ctrlsub.h>
#include <wx/window.h>

#include "trace/core/choicelist.h"

namespace trace {

class CWxChoiceList : public ChoiceList {
 public:
  CWxChoiceList(wxItemContainer* items, wxWindow* window) : items_(items), window_(window) {}
  template <class Control>
  explicit CWxChoiceList(Control* control) : items_(control), window_(control) {}

  void Clear() override { items_->Clear(); }
  void Append(const std::string& text) override { items_->Append(wxString::FromUTF8(text)); }
  int Count() const override { return static_cast<int>(items_->GetCount()); }
  void Select(int index) override { items_->SetSelection(index >= 0 && index < Count() ? index : wxNOT_FOUND); }
  int Selection() const override { return items_->GetSelection(); }
  std::string Text(int index) const override { return items_->GetString(static_cast<unsigned>(index)).utf8_string(); }
  void Enable(bool on) override { window_->Enable(on); }

 private:
  wxItemContainer* items_;
  wxWindow* window_;
};

}  // namespace trace
