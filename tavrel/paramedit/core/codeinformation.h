// The function-code information window belongs to the main window; the
// pages that select a code (the compare list, the chart) tell it which code
// to show through this one hook. The window installs the hook while it
// exists and removes it when it goes; without it nothing is shown.
#pragma once

#include <functional>

namespace paramedit {

class CPrmDataSet;

using CodeInformationHook = std::function<void(int entryIndex, CPrmDataSet& set)>;

void SetCodeInformationHook(CodeInformationHook hook);
bool HasCodeInformation();
// Shows entry entryIndex (1-based) of the set, when the window exists.
void ShowCodeInformation(int entryIndex, CPrmDataSet& set);

}  // namespace paramedit
