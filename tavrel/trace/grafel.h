// CGrafel: the application's host of one graph control. Every member of the
// control's dispatch interface is one typed member here (GetX/SetX for each
// property X, the methods under their own names), generated from the
// control's property table (grafel/grafelwrapper.h), each exactly one
// dispatch call; the class keeps no state of the control's.
//
// The trace views create it in place of control 2698 of their form (and
// attach its window there); graph printing creates one with id 100 per
// page. A failing call throws platform::dispatch::DispatchException.
#pragma once

#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "dispatch/dispatch.h"
#include "grafel/grafelwrapper.h"

class CGrafel : public grafel::GrafelMembers<CGrafel> {
 public:
  CGrafel();
  virtual ~CGrafel();
  CGrafel(const CGrafel&) = delete;
  CGrafel& operator=(const CGrafel&) = delete;

  static const char* GetClsid();

  // Creates the control in parent; the class name and the context are
  // ignored. False when the control cannot be created.
  virtual bool Create(const char* className, const char* windowName, long style, const wxRect& rect,
                      wxWindow* parent, int id, void* context = nullptr);
  // The same, optionally with a saved property set (null: the defaults).
  bool Create(const char* windowName, long style, const wxRect& rect, wxWindow* parent, int id,
              const platform::dispatch::PropertyBag* properties = nullptr, bool storage = false);

  // The control lives while its window does: a parent that goes first
  // takes it along.
  bool HasControl() const { return control_ != nullptr && window_; }
  // The control's window, null without a control.
  wxWindow* GetWindow() const;
  // The control's drawing into any device context (printing), or null.
  platform::dispatch::ViewObject* GetViewObject() const;
  // Puts the graph as the window shows it on the clipboard as a picture on
  // white; false without a control or when the clipboard cannot be opened.
  bool CopyToClipboard();

  // The hosted control; without one, an object that answers every call
  // with an empty result, so that a caller of a wrapper whose creation
  // failed reads zeros instead of failing.
  platform::dispatch::DispatchObject& GrafelDispatch();

 private:
  platform::dispatch::DispatchObject* control_ = nullptr;
  wxWeakRef<wxWindow> window_;
};

// Registers the graph control of the program folder in the registry store,
// as installing it does; the result of its registration.
int32_t RegisterGraphControl();
