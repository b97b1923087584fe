// The multi-monitor: one grid row per connection (1 to 32) and one column
// per chosen item. Timer 100 starts one worker at a time that reads the
// connected stations' rows through the window's gate; the rows come back
// by value and the window writes them into the grid. A refresh ends at the
// first row whose read failed: the window shows it emptied and asks about
// it at once, and the next refresh goes on from there, with that row again
// after Retry. A row retried is read whatever another window answered
// meanwhile; once it answers, the connection list says connected again
// unless the user answered otherwise since.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <mutex>
#include <vector>

#include "monitor/core/driveanswers.h"
#include "monitor/core/multimonitordata.h"
#include "parvio/connectedset.h"
#include "shell/core/connectionrows.h"
#include "shell/periodicworker.h"

namespace platform::ui {
class FlexGrid;
}
class CDMInterface;

class CMultiMonitorDlg : public wxPanel {
 public:
  CMultiMonitorDlg();
  ~CMultiMonitorDlg() override;

  // Makes the window (items, connections and their states, columns) and
  // starts the refresh at once and then every second. 0.
  int Create(wxWindow* parent);

  BOOL IsBusy() const;
  // A failed row's question is open.
  bool IsAsking() const { return m_asking; }
  int CancelAndWait();
  // Closes frame once the running refresh has ended.
  void CloseWhenIdle(wxWindow* frame);

  platform::ui::FlexGrid* Grid() const { return m_grid; }
  int UsedColumns() const { return m_usedCols; }
  // The item choice changed: the next refresh reloads items and titles.
  void RequestReload() { m_reload = true; }
  void RefreshNow() { m_worker.RunNow(); }

 private:
  struct Job {
    std::mutex lock;
    monitor::MultiMonitorRefresh refresh;
  };

  void LoadItems(bool withTitles);
  void SetupColumns();
  bool PrepareRefresh();
  void ShowRows(std::vector<monitor::RowUpdate> rows);
  void ShowRow(const monitor::RowUpdate& row);
  // Whether the user chose Retry.
  bool AskAboutFailedRow(const monitor::RowUpdate& row);
  // A row's values were read (after a Retry, the list learns it).
  void RowAnswered(int connection);

  void OnSelectItems(wxCommandEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnCloseRetry(wxTimerEvent& event);

  platform::ui::FlexGrid* m_grid = nullptr;
  CConnectionList m_connections;
  int m_usedCols = 1;
  std::vector<monitor::MultiMonitorItem> m_items;
  std::shared_ptr<CDMInterface> m_gate;
  bool m_reload = false;
  bool m_stopped = false;
  bool m_asking = false;  // a failed row's question is open: no refresh starts
  int m_nextRow = 1;      // the connection the next refresh starts with
  // Per row, its Retry (its place among all answers) while the row is read
  // whatever the list says; 0 for none.
  uint64_t m_retried[monitor::kMultiRows] = {};
  // The Retry's "connected" is still to be written to the list.
  bool m_retryToStore[monitor::kMultiRows] = {};
  // The states of the window's check when it opened and of its own
  // answers, for stations whose state the file does not know.
  monitor::LearnedStates m_learned;
  wxTimer m_closeRetry;
  wxWindow* m_closingFrame = nullptr;
  std::shared_ptr<Job> m_job = std::make_shared<Job>();
  // Last, so that it is stopped and joined before the rest goes.
  CPeriodicWorker<std::vector<monitor::RowUpdate>> m_worker;
};
