// Plays steps inside the modal loops of the dialogs a test opens. Each
// step gets the dialog that opened next, runs once its modal loop runs,
// and is expected to end it (through its buttons, as a user would). A
// dialog that opens when no step is left ends at once with Cancel, without
// showing; one that a step leaves open is cancelled after a while, with a
// test failure, so a test never hangs on a dialog.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>

class wxTimer;

namespace shelltest {

class ModalScript : public wxModalDialogHook {
 public:
  using Step = std::function<void(wxDialog*)>;

  ModalScript();
  ~ModalScript() override;

  ModalScript& Then(Step step);
  int Opened() const { return opened_; }
  bool Done() const { return steps_.empty(); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  std::deque<Step> steps_;
  std::map<wxDialog*, std::unique_ptr<wxTimer>> watchdogs_;
  int opened_ = 0;
};

// Sends a button's click to a dialog, as pressing it would.
void ClickButton(wxWindow* dialog, int id);

// A control of a dialog by id; null (with a test failure) when missing.
template <class T>
T* Control(wxWindow* dialog, int id) {
  T* control = dialog ? dynamic_cast<T*>(dialog->FindWindow(id)) : nullptr;
  if (!control) ADD_FAILURE() << "control " << id << " is missing";
  return control;
}

}  // namespace shelltest
