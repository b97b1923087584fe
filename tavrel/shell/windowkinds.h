// Whether windows of a kind are open, for the dialogs that refuse to change
// the drive link while other tool windows use it.
#pragma once

namespace shell {

// The tool windows that use the drive link or its settings: parameter,
// trace, drive-monitor, trial-run and multi-monitor windows.
inline constexpr const char* kToolWindowKinds[] = {".FNC", ".FNC2", ".RTM", ".HIM", ".MN2", ".TRI", ".MUL"};

// True while the kind with that filter extension has an open document.
bool IsKindOpen(const char* ext);
bool IsAnyToolWindowOpen();
bool IsTraceWindowOpen();

}  // namespace shell
