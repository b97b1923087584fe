/*
 * Keeps one optional display callback in a function-local static, which SetCodeInformationHook
 * replaces; ShowCodeInformation calls it only when one is installed and the entry index is at
 * least 1.
 */
#include "paramedit/core/codeinformation.h"

#include <utility>

namespace paramedit {

namespace {
CodeInformationHook& Hook() {
  static CodeInformationHook hook;
  return hook;
}
}  // namespace

void SetCodeInformationHook(CodeInformationHook hook) { Hook() = std::move(hook); }
bool HasCodeInformation() { return static_cast<bool>(Hook()); }

void ShowCodeInformation(int entryIndex, CPrmDataSet& set) {
  if (Hook() && entryIndex > 0) Hook()(entryIndex, set);
}

}  // namespace paramedit
