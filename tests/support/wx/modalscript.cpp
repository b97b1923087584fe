/*
 * Implements the modal hook: wx calls Enter before each modal dialog shows and Exit after it ends.
 * Between the two calls the script hands the dialog the oldest queued step and keeps one 20-second
 * watchdog timer for it.
 */
#include "modalscript.h"

#include <gtest/gtest.h>
#include <wx/timer.h>

namespace shelltest {

namespace {
constexpr int kWatchdogMs = 20000;
}

ModalScript::ModalScript() { Register(); }

ModalScript::~ModalScript() {
  Unregister();
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog step(s) were never used";
}

ModalScript& ModalScript::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

int ModalScript::Enter(wxDialog* dialog) {
  ++opened_;
  if (steps_.empty()) return wxID_CANCEL;
  Step step = std::move(steps_.front());
  steps_.pop_front();
  auto watchdog = std::make_unique<wxTimer>();
  watchdog->Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
    if (!dialog->IsModal()) return;
    ADD_FAILURE() << "a dialog stayed open after its step";
    dialog->EndModal(wxID_CANCEL);
  });
  watchdog->StartOnce(kWatchdogMs);
  watchdogs_[dialog] = std::move(watchdog);
  // Deferred with CallAfter so the step runs inside the dialog's modal loop; returning wxID_NONE
  // lets wx show the dialog normally.
  dialog->CallAfter([dialog, step] { step(dialog); });
  return wxID_NONE;
}

void ModalScript::Exit(wxDialog* dialog) { watchdogs_.erase(dialog); }

void ClickButton(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  // Without such a button the click goes to the dialog itself, whose own handlers may still answer
  // the id.
  wxWindow* target = button ? button : dialog;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(target);
  target->GetEventHandler()->ProcessEvent(click);
}

}  // namespace shelltest
