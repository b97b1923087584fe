// A cursor over the comma fields of one record or line of Parvio's text
// formats.
#pragma once

#include <cstring>
#include <string>

#include "fieldreaders.h"
#include "parvio/fileservices.h"
#include "textlines.h"

namespace parvio {

// A cursor over the comma fields of one record or line.
class FieldCursor {
 public:
  explicit FieldCursor(const char* text) : p_(text) {}

  // A short field (blanks before it skipped, at most 255 characters).
  std::string Short() {
    char field[kShortFieldChars + 1] = "";
    if (p_ && *p_) p_ = srvPrd_YukouChar_Get(p_, field);
    else p_ = nullptr;
    return field;
  }
  // A long field (line breaks kept, one final line break removed).
  std::string Long() {
    if (!p_ || !*p_) {
      p_ = nullptr;
      return {};
    }
    std::string field(kLongFieldChars + 1, '\0');
    p_ = ReadLongField(p_, field.data());
    field.resize(std::strlen(field.c_str()));
    return field;
  }
  long long Integer() { return ParseInteger(Short()); }
  double Number() { return ParseNumber(Short()); }
  const char* Position() const { return p_; }
  void SetPosition(const char* p) { p_ = p; }

 private:
  const char* p_;
};

}  // namespace parvio
