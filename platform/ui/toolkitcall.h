// A call of the toolkit, looked up in the running process (it has the
// toolkit through wx), so that no toolkit headers are needed to build.
#pragma once

#ifdef __WXGTK__
#include <dlfcn.h>

namespace platform::ui {

// The function of that name, or null where the process has none.
template <class F>
F ToolkitCall(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace platform::ui
#endif
