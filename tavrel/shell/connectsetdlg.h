// The connection settings dialog (template 323): the 32 connections in a
// grid (control 2388) with their in-use check boxes, states, names and
// station numbers. Rows are edited in CInverterEntryDlg; the states can be
// polled online; OK makes the edited list the connection file. In
// single-station mode (a USB link) only connection 1 is shown and no
// station can be entered.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "shell/core/connectionlistnotice.h"
#include "shell/core/connectionrows.h"
#include "shell/core/shellservices.h"

namespace platform::ui {
class FlexGrid;
}

class CConnectSetDlg : public wxDialog {
 public:
  CConnectSetDlg(shell::ShellServices& services, bool singleStation, wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }
  // Runs the dialog; Cancel at once when the user does not want to go on
  // while a trace window is open.
  int ShowModal() override;

  // The dialog's commands.
  void EditRow();
  void DeleteRow();
  void PollStates();

 private:
  enum Column { kColNumber = 1, kColState = 2, kColName = 3, kColStation = 4 };

  bool Initialise();
  bool ToldAlready();
  static void ShowListMessage(const shell::DamagedListText& message);
  int ShownRows() const;
  void FillGrid(bool withStates);
  void FillRow(int n, bool withStates);
  std::vector<shell::ConnectionRow> RowsOfGrid() const;
  // Takes the grid into the list; false (after its message, with the
  // failing row current) when a row cannot be taken. notKept: the rows
  // whose changes the list did not take (no name).
  bool TakeGrid(std::vector<int>* notKept = nullptr);
  void ShowRow(int row);
  // Tells which rows were not kept; true when the user goes on.
  bool ConfirmRowsNotKept(const std::vector<int>& rows);
  void SelectFirstStationRow();
  void PollOnline();

  void OnEditRow(wxCommandEvent& event);
  void OnDeleteRow(wxCommandEvent& event);
  void OnPollStates(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  shell::ShellServices& m_services;
  bool m_singleStation;
  int m_startStation = 0;
  CConnectionList m_connections;
  shell::ConnectionStateTexts m_texts;
  platform::ui::FlexGrid* m_grid = nullptr;

  wxDECLARE_EVENT_TABLE();
};
