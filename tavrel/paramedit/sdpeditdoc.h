// The document class registered with the parameter-edit window kind; it is
// the parameter document as it stands.
#pragma once

#include "prmeditdoc.h"

class CSdpEditDoc : public CPrmEditDoc {
 public:
  CSdpEditDoc() = default;

 private:
  wxDECLARE_DYNAMIC_CLASS(CSdpEditDoc);
};
