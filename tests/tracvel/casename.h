// Test names of a table of cases: the case's name, with blanks and dashes
// made underscores.
#pragma once

#include <string>

namespace tracvel_test {

struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& ch : name)
      if (ch == ' ' || ch == '-') ch = '_';
    return name;
  }
};

}  // namespace tracvel_test
