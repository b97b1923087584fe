// The windowed tests of parameter editing: the application started with
// its main window, a hubvox of the test's own behind connection 1, and
// helpers that open the sample file and find the editing window's parts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/gdicmn.h>

#include "hubvoxfixture.h"
#include "modalscript.h"
#include "paramedit/prmeditdoc.h"
#include "paramedit/prmeditview.h"
#include "paramtesthost.h"
#include "shelltest.h"

class CPrmChartEditPage;

namespace paramtest {

class ParamWindowTest : public shelltest::ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The sample file opened as a document, and its view.
  CPrmEditDoc* OpenSample();
  CPrmEditView* ViewOf(CPrmEditDoc* doc) const;
  // The sample opened, once its view has placed its pages (use inside
  // ASSERT_NO_FATAL_FAILURE).
  void OpenSampleView(CPrmEditDoc*& doc, CPrmEditView*& view);
  // The same, once the view's table shows its rows.
  void OpenSampleChart(CPrmEditDoc*& doc, CPrmEditView*& view, CPrmChartEditPage*& chart);
  // The view and table of a document's window, once the table shows its
  // rows (use inside ASSERT_NO_FATAL_FAILURE).
  void TableOf(CPrmEditDoc* doc, CPrmEditView*& view, CPrmChartEditPage*& chart);
  // Entry of a code by name.
  stParaEntry& Entry(CPrmEditDoc* doc, const char* name) const;
  int Index(CPrmEditDoc* doc, const char* name) const;
  // Forgets a document's changes, so that it closes without a question.
  static void Discard(CPrmEditDoc* doc);
  // Sends a command to a view as its menu would, and runs the events.
  static void Command(CPrmEditView* view, int command);
  // Whether a menu item of a window's menu bar is enabled as the menu
  // shows it when it opens.
  static bool MenuItemEnabled(wxWindow* frame, int id);
  // A point of the tab of a page slot of the view, in the tab control;
  // (-1, -1) when the tab is not on the screen.
  static wxPoint TabPoint(CPrmEditView* view, int slot);

  // A drive of the test's own: the installed sample drive's file, changed
  // by edit, written into the test's folder (its definition still found),
  // and set for hubvox to start with. Call before SetUp.
  void UseOwnDrive(const std::string& name, const std::function<void(std::string&)>& edit);

  // Set before SetUp to start hubvox with a drive of the test's own.
  testsupport::HubvoxOptions hubvoxOptions;
  std::unique_ptr<testsupport::HubvoxProcess> hubvox;
  testsupport::TempDir files;
};

}  // namespace paramtest
