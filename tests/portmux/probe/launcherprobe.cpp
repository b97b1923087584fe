// Loads the transport library the way a program does at start and reports
// whether a channel can be opened right after: "loaded open=<status>".
// Usage: portmux_launcher_probe <library>
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  void* library = dlopen(argv[1], RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  using OpenFn = int (*)(const char*, int*);
  using CloseFn = int (*)(int);
  auto open = reinterpret_cast<OpenFn>(dlsym(library, "CommOpen"));
  auto close = reinterpret_cast<CloseFn>(dlsym(library, "CommClose"));
  if (!open || !close) return 1;
  int handle = -1;
  int status = open("USB 1 100", &handle);
  std::printf("loaded open=%d\n", status);
  if (status == 0) close(handle);
  return 0;
}
