// Connects the editing window's window-free code to the application: its
// texts, file type, work buffer, concealed levels and the progress dialog
// in which whole-set transfers run.
#pragma once

namespace paramedit {

// Installs the application's host once; later calls do nothing.
void InstallAppHost();

}  // namespace paramedit
