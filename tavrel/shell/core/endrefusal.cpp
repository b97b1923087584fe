/*
 * Each window becomes one line formatted from its own language text, and the joined lines fill the
 * single placeholder of the outer message.
 */
#include "shell/core/endrefusal.h"

#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "textformat.h"

namespace shell {

std::string EndRefusedMessage(const std::vector<WindowKeepingOpen>& windows) {
  std::string lines;
  // The newline goes before every line but the first, so the list has no leading or trailing
  // break.
  for (const WindowKeepingOpen& w : windows)
    lines += (lines.empty() ? "" : "\n") + platform::CheckedFormat(LangText(kTxtEndRefusedWindow), "%s: %s", "ss",
                                                                    w.window.c_str(), w.reason.c_str());
  return platform::CheckedFormat(LangText(kTxtEndRefused), "Tavrel cannot end now:\n%s", "s", lines.c_str());
}

}  // namespace shell
