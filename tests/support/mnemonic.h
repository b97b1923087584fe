// The mnemonic letter of a control's or menu's label, as the toolkit reads
// it: the letter after the first single '&' ("&&" is a plain '&'), in lower
// case; 0 for none.
#pragma once

#include <wx/string.h>

#include <cctype>

namespace testsupport {

inline char MnemonicOf(const wxString& label) {
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1].GetValue())));
  }
  return 0;
}

}  // namespace testsupport
