// The view of the parameter document: the sheet view with the editing
// pages, and the commands that move a whole set between the document and a
// drive (three kinds of write, the read, the initialization-mode write),
// the checks that guard them, the save, search, concealed-level and undo
// commands.
#pragma once

#include <cstdint>
#include <functional>

#include "paramedit/core/drivechecks.h"
#include "paramedit/core/listingprint.h"
#include "prmeditdoc.h"
#include "uiesheetview.h"

namespace shell {
class ShellServices;
}
class wxBookCtrlEvent;
class wxMenu;
class wxMouseEvent;
class CFncComparePage;
class CPrmChartEditPage;

class CPrmEditView : public CUieSheetView, public CPrmDriveMatchCheck, public CPrmOpenEdit {
 public:
  CPrmEditView() = default;
  ~CPrmEditView() override;

  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  int GetHeaderLineCount() const override { return 7; }
  wxPrintout* OnCreatePrintout() override;

  CPrmEditDoc* GetPrmDocument() const { return dynamic_cast<CPrmEditDoc*>(GetDocument()); }
  paramedit::CPrmDataSet* GetPrmDataSet() const;
  int GetFileKind() const { return m_fileKind; }
  CPrmChartEditPage* GetChartPage() const;
  // The chart page while it is the sheet's active page, else null.
  CPrmChartEditPage* ActiveChartPage() const;
  CFncComparePage* GetComparePage() const;

  void SetWriteOption(int value) { m_writeOption = value; }
  int GetWriteOption() const { return m_writeOption; }
  const wxString& GetSearchText() const { return m_searchText; }
  // The main frame's undo: the chart page's last value edit.
  void OnEditUndo();

  // Checks (each shows its own message when it refuses).
  bool CheckInitialData();
  bool CheckDriveKind();
  bool CheckDriveMatch(int* voltageMode, const std::string& stopped) override;
  bool CheckDriveMatch(int* voltageMode) { return CheckDriveMatch(voltageMode, {}); }
  // The table's open value edit ended (CPrmOpenEdit), through the gate.
  bool TakeOpenEdit() override;
  // The one gate of the window's commands: every command, from wherever
  // it comes (the menu bar and its keys, the tool bar, the row of buttons,
  // the table page's buttons, its context menu and its tree of views, a
  // change of page, another window brought to the front), passes here
  // before its handler runs. A value still being typed into the table
  // is taken first, as Return takes it, so that no command reads, writes,
  // compares, prints or saves the set without it; Undo gives it up instead
  // and goes no further, leaving the edit before it as it is. False: the
  // command is not to run (the value was refused and told, or it was the
  // Undo that gave it up, or a value was being taken when it came).
  // command: the command's id, wxID_ANY for a route that is no command
  // (a change of page or view, the context menu, another window).
  bool BeforeCommand(int command);

  // The transfers of the commands, after their checks.
  int WriteToDrive(int writeMode);
  int ReadFromDrive(int readMode);
  int ExecInitMode(int kind, double value);

  // The commands, as the menu, the row's buttons or a page give them.
  void RunWriteCommand(int command, int writeMode);
  void RunReadCommand();
  void RunInitModeCommand();

  // The print block of one listing job: the set's listing, or the
  // comparison while the compare page is active; false: nothing to print.
  bool FillListingJob(paramedit::ListingJob& job, int charsPerLine);

 protected:
  // Every command event of the window comes through here before its
  // handler: it passes BeforeCommand.
  bool TryBefore(wxEvent& event) override;
  void FillPageSlots(wxWindow* parent) override;
  void OnInitialUpdate() override;
  // The tuning states of the tuning pages (0 while a page does not exist).
  virtual int TuningState(int page) const;
  // The chart page's part after a transfer, a change or a search.
  virtual void RefreshChart();
  virtual void RefreshChartEntry(int index);
  // The chart page's two print settings: its print flag (1: the short
  // listing in columns) and its narrowed flag (the listing's layout).
  virtual void GetPrintOptions(int* columns, int* selection) const;
  // The compare page's part of a print job: it fills the block and the
  // comparison heading; false when it has nothing.
  virtual bool FillComparisonJob(paramedit::ListingJob& job, int columns);

 private:
  // The station of the current connection, for the checks and the
  // initialization-mode write.
  int CurrentStation();
  // The main window's services; null without a main window.
  shell::ShellServices* Services() const;
  // Station polling stays off while write runs (when there is a main window).
  void RunPaused(const std::function<void()>& write);
  void AttachMenuBar();
  // The tuning pages that have shown drive values show the document's.
  void RefreshTuningPages();
  void DetachRecentFiles();
  // True when the command must stop: a transfer of the set still runs.
  bool RefuseWhileTransferring();
  bool TuningGuard(int command);
  bool Show(const paramedit::CheckResult& result, const std::string& stopped = {});
  int PollInitialization(int station, const stParaEntry& entry, int kind);
  // The whole set read from the selected station, untold; failure: the
  // text of a read that did not come through (empty for one that did).
  int ReadSet(int readMode, std::string* failure);
  // The read after an initialization the drive took (code: the code
  // written), told as such when it fails.
  int ReadAfterInitialization(const std::string& code);

  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnPrint(wxCommandEvent& event);
  void OnWriteChanged(wxCommandEvent& event);
  void OnWriteAll(wxCommandEvent& event);
  void OnWriteDiffer(wxCommandEvent& event);
  void OnRead(wxCommandEvent& event);
  void OnInitMode(wxCommandEvent& event);
  void OnCompare(wxCommandEvent& event);
  void OnInitializeData(wxCommandEvent& event);
  void OnConcealLevel1(wxCommandEvent& event);
  void OnConcealLevel2(wxCommandEvent& event);
  void OnSearch(wxCommandEvent& event);
  void OnUndo(wxCommandEvent& event);
  void OnUpdateUndo(wxUpdateUIEvent& event);
  void OnUpdateSave(wxUpdateUIEvent& event);
  void OnPageChanging(wxBookCtrlEvent& event);
  void OnTabsMouseDown(wxMouseEvent& event);

  int32_t m_fileKind = 0;
  wxString m_searchText;
  int32_t m_writeOption = 0;
  int32_t m_printColumns = 0;
  int32_t m_printSelection = 0;
  wxMenu* m_recentMenu = nullptr;  // the frame menu's recent files, while the file history uses it
  bool m_inCommandGate = false;    // BeforeCommand is taking the table's edit

  wxDECLARE_DYNAMIC_CLASS(CPrmEditView);
  wxDECLARE_EVENT_TABLE();
};
