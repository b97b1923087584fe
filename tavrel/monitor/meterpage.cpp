/*
 * Runs the meter page: two CMeterCtrl meters drawn inside the page's frames, each fed by the item
 * chosen in its list. The Start button runs the page's own poller. On each tick, OnTick checks the
 * sheet's state for the connection and fills the shared job, and the worker copies that job under
 * its lock and reads the drive through the data object. ShowReading then shows the result and,
 * after a failure, hands the question to the sheet. While the meters run the item lists are
 * disabled. Settings change through CMeterSetDlg and are saved once by OnClosing.
 */
#include "monitor/meterpage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "dialogs.h"
#include "monitor/core/metersettings.h"
#include "monitor/core/monitorids.h"
#include "monitor/core/sheetstate.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/metersetdlg.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "wxresources.h"

using namespace monitor;

wxIMPLEMENT_DYNAMIC_CLASS(CMeterPage, CDMInterfacePropertyPage);

wxBEGIN_EVENT_TABLE(CMeterPage, CDMInterfacePropertyPage)
  EVT_PAINT(CMeterPage::OnPaint)
  EVT_SIZE(CMeterPage::OnSize)
  EVT_BUTTON(kCtlMeterStartStop, CMeterPage::OnStartStop)
  EVT_BUTTON(kCtlMeterSettings, CMeterPage::OnMeterSettings)
  EVT_CHOICE(kCtlMeterLeftItem, CMeterPage::OnSelChangeLeftItem)
  EVT_CHOICE(kCtlMeterRightItem, CMeterPage::OnSelChangeRightItem)
wxEND_EVENT_TABLE()

namespace {

// The rectangle of window in the page's client coordinates.
wxRect RectInPage(const wxWindow* page, const wxWindow* window) {
  return wxRect(page->ScreenToClient(window->GetScreenPosition()), window->GetSize());
}

// wxRect holds a width and height, while the meter Rect holds right and bottom edges. For example,
// x 10 with width 100 gives left 10 and right 110.
meter::Rect ToMeterRect(const wxRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

CMeterPage::CMeterPage() : CMeterPage(nullptr) {}

CMeterPage::CMeterPage(CDriveMonitorPropSheet* sheet, DriveAccess* access)
    : CDMInterfacePropertyPage(sheet, kIddMeterPage),
      m_runningPicture(platform::ui::LoadBitmap(kBmpMeterRunning)),
      m_stoppedPicture(platform::ui::LoadBitmap(kBmpMeterStopped)),
      m_data(std::make_shared<CMeterMntData>(access)),
      m_poller(kTimerMeter,
               {[this] { return OnTick(); },
                [data = m_data, job = m_job](const shell::StopToken&) {
                  // The worker holds only shared pointers to the data and the job, not the page.
                  // It copies the job under the lock, so OnTick can fill the next job meanwhile.
                  MeterRequest request;
                  int16_t station = 0;
                  Reading reading;
                  {
                    std::lock_guard<std::mutex> hold(job->lock);
                    request = job->request;
                    station = job->station;
                    reading.connection = job->connection;
                    reading.answers = job->answers;
                  }
                  reading.read = data->Read(station, request);
                  // A failed read records what it met, for the sheet's question. A good read is
                  // converted into the left and right values, and converted tells whether that
                  // worked.
                  if (reading.read != 0) reading.failure = FailureAfterRead(*data, station, false);
                  if (reading.read == 0) reading.converted = ConvertMeterReply(request, &reading.left, &reading.right);
                  return reading;
                },
                [this](Reading reading) { ShowReading(reading); }}) {}

CMeterPage::~CMeterPage() {
  // If the poller's read does not end within the shell's limit, the user is told the transfer is
  // still stopping.
  if (!m_poller.StopAndJoin(shell::kWorkerJoinLimitMs)) InfoBoxId(shell::kTxtTransferStillStopping);
}

void CMeterPage::OnInitDialog() {
  using platform::ui::FindControl;
  m_leftFrame = FindControl<wxStaticBox>(this, kCtlMeterLeftFrame);
  m_rightFrame = FindControl<wxStaticBox>(this, kCtlMeterRightFrame);
  m_state = FindControl<wxStaticBitmap>(this, kCtlMeterState);
  m_leftList = FindControl<wxChoice>(this, kCtlMeterLeftItem);
  m_rightList = FindControl<wxChoice>(this, kCtlMeterRightItem);
  // Without any one of these controls the page fills no lists and sets no meters.
  if (!m_leftFrame || !m_rightFrame || !m_state || !m_leftList || !m_rightList) return;
  // With paint background style, OnPaint clears the background itself, so the page is not erased
  // and then drawn a second time.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  for (const MeterItem& item : m_data->Items()) {
    m_leftList->Append(wxString::FromUTF8(item.name));
    m_rightList->Append(wxString::FromUTF8(item.name));
  }
  for (int side = 0; side < kMeterSides; ++side) {
    // Only sides whose stored item exists get a state and a list selection. ApplyMeters then sets
    // up only the sides with a selection.
    if (const MeterItem* item = m_data->SelectedItem(side)) {
      m_sides[side] = SideStateOf(*item, m_data->User(side));
      List(side)->SetSelection(m_data->User(side).selectedItem);
    }
  }
  ApplyMeters();
  m_left.SetShowPeak(m_data->User(kMeterLeft).peakNeedle);
  m_right.SetShowPeak(m_data->User(kMeterRight).peakNeedle);
  m_state->SetBitmap(m_stoppedPicture);
}

void CMeterPage::ApplyMeters() {
  for (int side = 0; side < kMeterSides; ++side) {
    wxChoice* list = List(side);
    if (!list || list->GetSelection() == wxNOT_FOUND) continue;
    // The list's choice is written back to the data before the meter is set up from it.
    m_data->SelectItem(side, list->GetSelection());
    const MeterItem* item = m_data->SelectedItem(side);
    if (!item) continue;
    const MeterSideState& s = m_sides[side];
    CMeterCtrl& meter = Meter(side);
    meter.SetTitle(item->name);
    meter.SetRange(s.shownMinimum, s.shownMaximum);
    meter.SetUnit(item->unit);
    meter.SetValueDecimals(s.valueDecimals);
    meter.SetScaleDecimals(s.scaleDecimals);
    meter.SetAlertValue(s.alertValue);
  }
}

wxRect CMeterPage::MeterRect(int side) const {
  const wxStaticBox* frame = side == kMeterLeft ? m_leftFrame : m_rightFrame;
  const wxChoice* list = List(side);
  if (!frame || !list) return {};
  const wxRect frameRect = RectInPage(this, frame);
  // The top of the list, less half the frame inset, is passed as the lower limit of the meter's
  // rectangle.
  const int limit = RectInPage(this, list).GetTop() - kMeterFrameInset / 2;
  const meter::Rect r = MeterRectInFrame(ToMeterRect(frameRect), limit);
  return wxRect(r.left, r.top, r.Width(), r.Height());
}

// Refreshes without erasing; OnPaint then redraws both meters.
void CMeterPage::PaintMeters() { Refresh(false); }

void CMeterPage::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  // The meters paint only their own rectangles; the rest of the page comes from this clear.
  dc.Clear();
  for (int side = 0; side < kMeterSides; ++side) {
    const wxRect rect = MeterRect(side);
    // An empty rectangle, from a missing frame or list, skips that meter.
    if (!rect.IsEmpty()) Meter(side).Draw(dc, rect);
  }
}

void CMeterPage::OnSize(wxSizeEvent& event) {
  // Skip lets the size event go on to other handlers. On the next paint a changed rectangle makes
  // the meter rebuild its layers.
  event.Skip();
  Refresh(false);
}

void CMeterPage::SetStatus(uint32_t textId) {
  if (!m_pSheet) return;
  // The status text belongs to the sheet and is found there by its id. A textId of 0 empties it.
  if (auto* status = dynamic_cast<wxStaticText*>(wxWindow::FindWindowById(kCtlStatusText, m_pSheet)))
    status->SetLabel(textId ? platform::ui::LoadText(textId) : wxString());
}

// The status text keeps what the last read said until the meters read.
void CMeterPage::OnSetActive() {}

void CMeterPage::OnStartStop(wxCommandEvent&) {
  if (m_running) {
    wxBusyCursor wait;
    m_leftList->Enable();
    m_rightList->Enable();
    m_poller.Stop();
    m_running = 0;
    m_state->SetBitmap(m_stoppedPicture);
    // Stopping drops any pending peak reset; the next Start sets it again.
    m_data->m_peakReset = 0;
    SetStatus(kTxtStatusOtherState);
    return;
  }
  m_leftList->Disable();
  m_rightList->Disable();
  ApplyMeters();
  PaintMeters();
  // The peak reset makes the first reading become each side's peak.
  m_data->m_peakReset = 1;
  m_poller.Start(m_data->Period());
  m_running = 1;
  m_state->SetBitmap(m_runningPicture);
}

bool CMeterPage::OnTick() {
  // While running, the state picture alternates on every tick.
  m_blink = !m_blink;
  m_state->SetBitmap(m_blink ? m_runningPicture : m_stoppedPicture);
  if (!m_pSheet) return false;
  const int connection = m_pSheet->GetConnectionNo();
  const int station = m_pSheet->GetStationOf(connection);
  const int state = m_pSheet->GetStateOf(connection);
  // If the station changed since the values were shown, the meters are blanked first.
  // m_shownConnection 0 means nothing is shown.
  if (m_shownConnection != 0 && connection != m_shownConnection) ClearValues();
  const StationAction action = ActionFor(state);
  if (action != StationAction::Read) {
    // No page shows a station that is not read as if it answered.
    m_pSheet->ClearPageValues();
    // Not the meters' to say while another page is in front.
    if (IsShownOnScreen()) SetStatus(action == StationAction::AnswerFailed ? kTxtStatusFailed : kTxtStatusOtherState);
    return false;
  }
  m_data->BuildCodeList();
  // The worker copies these fields under the same lock, so it never sees a half-filled job.
  std::lock_guard<std::mutex> hold(m_job->lock);
  m_job->request = m_data->Request();
  m_job->station = static_cast<int16_t>(station);
  m_job->connection = connection;
  // The answer count at the start of the read lets the sheet drop a question about a read older
  // than the last answer.
  m_job->answers = m_pSheet->AnswerCount();
  return true;
}

void CMeterPage::ShowReading(const Reading& reading) {
  // A read of a station the sheet no longer shows says nothing about the
  // one it shows (the change cleared the meters already).
  if (m_pSheet && reading.connection != m_pSheet->GetConnectionNo()) return;
  const bool inFront = IsShownOnScreen();
  if (reading.read != 0) {
    // Whatever the answer, the values shown are no longer the drive's.
    if (!m_pSheet) return ClearValues();
    m_pSheet->ClearPageValues();
    // The status is emptied while the sheet asks, and its question names the failure.
    if (inFront) SetStatus(0);
    const int connection = reading.connection;
    m_pSheet->AskAfterFailedRead(connection, reading.answers, kTxtMeterReadFailedRetry, reading.failure);
    return;
  }
  // A good read lets the sheet write a Retry's connected state back to the list.
  if (m_pSheet) m_pSheet->ReadAnswered(reading.connection);
  // Values that could not be converted leave the meters as they were, yet the read still counts as
  // answered.
  if (reading.converted == 0) {
    m_shownConnection = reading.connection;
    const double values[kMeterSides] = {reading.left, reading.right};
    for (int side = 0; side < kMeterSides; ++side) {
      // After a reset the peak starts at the current value. Later, a value of 40 after a peak of
      // 55 keeps 55, and a value of 60 raises it to 60.
      if (m_data->m_peakReset) m_peaks[side] = values[side];
      m_peaks[side] = std::max(m_peaks[side], values[side]);
    }
    m_data->m_peakReset = 0;
    for (int side = 0; side < kMeterSides; ++side)
      if (Meter(side).SetValues(values[side], m_peaks[side])) RefreshRect(Meter(side).GetRect(), false);
  }
  if (inFront) SetStatus(kTxtStatusRead);
}

void CMeterPage::ClearValues() {
  // Zero marks that no connection is shown, so OnTick's station check does not clear again. The
  // next good read restarts the peaks.
  m_shownConnection = 0;
  m_data->m_peakReset = 1;
  for (int side = 0; side < kMeterSides; ++side) {
    m_peaks[side] = 0;
    if (Meter(side).SetValues(0, 0)) RefreshRect(Meter(side).GetRect(), false);
  }
}

void CMeterPage::OnClosing() {
  // Closing may arrive more than once; settings are saved only the first time.
  if (m_closed) return;
  m_closed = true;
  if (!m_data->SaveSettings()) MsgBoxId(kTxtMeterSettingsNotWritten, MB_OK | MB_ICONWARNING);
}

void CMeterPage::SideChanged(int side) {
  m_data->SelectItem(side, List(side)->GetSelection());
  if (const MeterItem* item = m_data->SelectedItem(side)) m_sides[side] = SideStateOf(*item, m_data->User(side));
  // A new item restarts that side's peak and needle at zero before the meter is set up and
  // repainted.
  m_peaks[side] = 0;
  Meter(side).SetValues(0, 0);
  ApplyMeters();
  PaintMeters();
}

void CMeterPage::OnSelChangeLeftItem(wxCommandEvent&) { SideChanged(kMeterLeft); }
void CMeterPage::OnSelChangeRightItem(wxCommandEvent&) { SideChanged(kMeterRight); }

void CMeterPage::OnMeterSettings(wxCommandEvent&) {
  MeterSettingsSide sides[kMeterSides];
  for (int side = 0; side < kMeterSides; ++side) {
    const MeterSideState& s = m_sides[side];
    // Each side's current state and the peak needle's setting seed the dialog.
    sides[side] = {s, s.shownMinimum, s.shownMaximum, s.valueDecimals, s.scaleDecimals, s.alertPercent,
                   Meter(side).IsShowPeak() ? 1 : 0};
  }
  CMeterSetDlg dialog(this);
  dialog.SetInitialValues(sides[kMeterLeft], sides[kMeterRight]);
  // Cancel leaves the meters and the stored values as they were.
  if (dialog.ShowModal() != wxID_OK) return;
  for (int side = 0; side < kMeterSides; ++side) {
    CMeterCtrl& meter = Meter(side);
    // A side without a selection gets an empty title and keeps its user values.
    const MeterItem* item = List(side)->GetSelection() == wxNOT_FOUND ? nullptr : m_data->SelectedItem(side);
    if (!item) {
      meter.SetTitle("");
      continue;
    }
    MeterUserValues& user = m_data->User(side);
    // The dialog's values go into the stored user values, and SideStateOf derives the shown state
    // from them.
    dialog.GetRange(side, &user.shownMinimum, &user.shownMaximum, &user.alertPercent);
    user.valueDecimals = dialog.GetValueDecimals(side);
    user.scaleDecimals = dialog.GetScaleDecimals(side);
    user.peakNeedle = dialog.GetShowPeak(side);
    m_sides[side] = SideStateOf(*item, user);
    meter.SetTitle(item->name);
    meter.SetUnit(item->unit);
    meter.SetRange(m_sides[side].shownMinimum, m_sides[side].shownMaximum);
    meter.SetValueDecimals(m_sides[side].valueDecimals);
    meter.SetScaleDecimals(m_sides[side].scaleDecimals);
    meter.SetAlertValue(m_sides[side].alertValue);
    meter.SetShowPeak(user.peakNeedle);
  }
  // One repaint after both sides are set.
  PaintMeters();
}
