// A drop-down list whose items show line samples: lines of growing width in
// one pen style, or the five pen styles (the line dialog of the trace
// views). The owner sets mode, pen style and item height, then fills the
// items' strings itself.
#pragma once

#include <wx/odcombo.h>

#include "controls/core/controlfaces.h"

class CLineComboBox : public wxOwnerDrawnComboBox {
 public:
  CLineComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

  void SetMode(int mode);  // LineComboMode
  void SetPenStyle(int penStyle);
  void SetItemHeight(int height);
  int GetMode() const { return m_look.mode; }

  void SetCurSel(int index);
  int GetCurSel() const;

  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;

 private:
  controls::LineComboLook m_look;
};
