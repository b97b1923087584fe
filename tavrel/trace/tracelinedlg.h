// The line attribute dialog (template 333): colour, pen kind and width of
// one graph line. It edits one line style entry and writes it back only on
// OK; only solid lines have a width.
#pragma once

#include <wx/dialog.h>

#include "trace/core/linestyleedit.h"

class CColorButton;
class CLineComboBox;

class CTraceLineDlg : public wxDialog {
 public:
  // entry: the line style OK writes (none: the dialog only shows).
  CTraceLineDlg(wxWindow* parent, trace::stLineStyle* entry);

  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;

  // User actions as the controls' events carry them.
  void ChooseStyle(int item);
  void ChooseWidth(int item);
  void ChooseColor(int32_t color);

 private:
  void ShowEdit();
  void OnColorButton(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  trace::stLineStyle* m_entry;
  trace::LineStyleEdit m_edit;
  bool m_loaded = false;
  CColorButton* m_color = nullptr;
  CLineComboBox* m_styles = nullptr;
  CLineComboBox* m_widths = nullptr;
};
