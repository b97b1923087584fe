// The tab sheet of the parameter-editing window, hosted as a child of the
// sheet view: the tabs with their pages, and on the row below them the
// command buttons (packed from the right), the station list and its label.
// Choosing a station makes that connection current in the connection file.
#pragma once

#include <wx/panel.h>

#include <array>
#include <functional>

#include "paramedit/core/paramids.h"
#include "paramedit/core/sheetlayout.h"
#include "parvio/connectedset.h"

class CUieScalablePage;
class wxButton;
class wxChoice;
class wxFont;
class wxNotebook;
class wxBookCtrlEvent;
class wxStaticText;

class CUieSheet : public wxPanel {
 public:
  // A command button to add to the row.
  struct ButtonEntry {
    wxString text;
    int commandId = 0;
    wxWindow* created = nullptr;  // out: the control made
  };

  explicit CUieSheet(int buttonSlots = paramedit::kViewButtonSlots);
  ~CUieSheet() override;

  bool Create(wxWindow* parent);

  void AddPage(CUieScalablePage* page);
  wxNotebook* GetTabControl() const { return m_tabs; }
  CUieScalablePage* GetPage(int index) const;
  CUieScalablePage* GetActivePage() const;
  int GetActiveIndex() const;
  int GetPageCount() const;

  void GrowForButtons();
  void AddButton(ButtonEntry& entry, int slot);
  void AddStationCombo(ButtonEntry& entry);
  void FillStationCombo();
  // Places the tabs, the row and the active page for a sheet of cx by cy.
  void Layout(int cx, int cy);
  using wxPanel::Layout;

  int GetSelectedConnection() const { return m_selConnection; }
  int GetSelectedIndex() const { return m_selIndex; }
  CConnectedSetData& GetConnectionData() { return m_connData; }
  wxChoice* GetStationCombo() const { return m_pStationCombo; }
  wxButton* GetButton(int slot) const;
  wxFont* GetSheetFont() const { return m_pFont; }

  // Run when the user brings the first tab (the chart) to the front.
  void SetFirstTabHandler(std::function<void()> handler) { m_onFirstTab = std::move(handler); }

  // The station list's handlers (also what a user's choice or focus runs).
  void OnStationChanged();
  void OnStationFocus();

 private:
  void OnTabChanged(wxBookCtrlEvent& event);
  void OnTabKey(wxKeyEvent& event);
  void OnComboSelected(wxCommandEvent& event);
  void OnComboFocus(wxFocusEvent& event);
  void Reselect();
  int TextExtent(const wxString& text, int* height = nullptr) const;
  void StartRow();
  bool MakeConnectionCurrent(int connection);

  int m_selConnection = 0;
  wxFont* m_pFont = nullptr;
  std::array<wxButton*, paramedit::kMaxButtonSlots> m_buttons{};
  wxChoice* m_pStationCombo = nullptr;
  wxStaticText* m_pStationLabel = nullptr;
  int m_selIndex = 0;
  CConnectedSetData m_connData;
  paramedit::ButtonRowPacker m_row;
  int m_buttonSlots;
  wxNotebook* m_tabs = nullptr;
  std::vector<int> m_entryConnections;
  std::function<void()> m_onFirstTab;
};
