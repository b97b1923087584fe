/*
 * A placeholder property page: a panel with one line of text whose dispatch interface has no
 * members.
 */
#include "grafelproppage.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "grafel/grafelids.h"

namespace grafel {

namespace pd = platform::dispatch;

CGrafelPropPage::CGrafelPropPage(wxWindow* parent, const pd::CreateParams& params)
    : wxPanel(parent, params.id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, kPropPageCaption) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "The graph control is set up by its host."), 0, wxALL, 10);
  SetSizerAndFit(sizer);
}

const pd::TypeInfo& CGrafelPropPage::GetTypeInfo() const {
  // Built once, with an empty Guid and no members.
  static const pd::TypeInfo info("CGrafelPropPage", pd::Guid{}, {});
  return info;
}

// Every id and kind of call answers DISP_E_MEMBERNOTFOUND.
pd::HRESULT CGrafelPropPage::Invoke(pd::DISPID, pd::InvokeKind, std::span<pd::Variant>, pd::Variant*) {
  return pd::DISP_E_MEMBERNOTFOUND;
}

}  // namespace grafel
