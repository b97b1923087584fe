// The program's end that windows keep from coming: every such window is
// named in one message, each with why it keeps the end, so that the user
// learns all there is to do before the next try.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct WindowKeepingOpen {
  std::string window;  // its title
  std::string reason;  // a sentence
};

std::string EndRefusedMessage(const std::vector<WindowKeepingOpen>& windows);

}  // namespace shell
