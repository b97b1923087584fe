/*
 * Builds the editing host from the application's language texts, file type, work buffer and
 * concealment flags, and runs each whole-set transfer modally in a progress dialog.
 */
#include "apphost.h"

#include "shell/core/appsettings.h"
#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "shell/mainframe.h"
#include "shell/core/messages.h"
#include "shell/progressdlg.h"
#include "shell/tavrelapp.h"

namespace paramedit {

namespace {

// The file named under the read or write key of the animation section, or the built-in name when
// that key is empty, taken from the program's folder.
std::string AnimationPath(bool writing) {
  std::string name = ReadAppIniString(kAnimationSection, writing ? kAnimationDriveWriteKey : kAnimationDriveReadKey);
  if (name.empty()) name = writing ? kAnimationDriveWrite : kAnimationDriveRead;
  return GetExeFolder() + name;
}

// The dialog's worker and progress calls ignore their void* argument, and the worker always
// reports 0.
void RunInProgressDialog(const TransferJob& job) {
  CProgressDlg dialog(nullptr);
  dialog.animationPath = wxString::FromUTF8(AnimationPath(job.writing));
  // The worker's copy of the job keeps what it works on alive, also when
  // it does not stop in time and outlives the dialog.
  dialog.worker = [work = job.work](void*) -> unsigned {
    work();
    return 0;
  };
  dialog.progress = [progress = job.progress](int request, void*) { return progress(request); };
  dialog.ShowModal();
}

}  // namespace

void InstallAppHost() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Host host;
  host.text = [](uint32_t id) { return LangText(id); };
  // Without an application object the file type is 0 and the work buffer null.
  host.fileType = [] {
    CTavrelApp* app = GetTavrelApp();
    return app ? app->GetFileType() : 0;
  };
  host.workBuffer = []() -> void* {
    CTavrelApp* app = GetTavrelApp();
    return app ? app->GetWorkBuffer() : nullptr;
  };
  host.concealLevel1 = [] { return g_bConcealLevel1 != 0; };
  host.concealLevel2 = [] { return g_bConcealLevel2 != 0; };
  host.runTransfer = RunInProgressDialog;
  InstallHost(host);
}

}  // namespace paramedit
