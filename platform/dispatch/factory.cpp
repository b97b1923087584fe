/*
 * Creates components from their registered modules. CreateInstance reads the module path from the
 * registry store, loads the module through a process-wide cache, resolves DllGetClassObject and
 * asks the returned factory for the object. RegisterServer and UnregisterServer load the same way
 * and call the named export. ModulePathOf maps an address back to the file that holds it.
 */
#include "dispatch/factory.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <mutex>
#include <unordered_map>

#include "dispatch/classregistry.h"
#include "paths.h"

namespace platform::dispatch {

ClassFactory::~ClassFactory() = default;

namespace {

// Modules stay loaded for the life of the process: their objects may live
// anywhere in the host, and unloading code that still has windows is fatal.
void* LoadModule(const std::string& path) {
  static std::mutex mutex;
  static std::unordered_map<std::string, void*> loaded;
  // The lock spans both the lookup and dlopen, so concurrent callers record one handle per path. A
  // failed load is not cached, so a later call tries again.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(path);
  if (it != loaded.end()) return it->second;
  // RTLD_NOW resolves every symbol at load, so missing dependencies fail here and not at a first
  // call. RTLD_LOCAL keeps the module's symbols out of later lookups in other modules.
  void* handle = dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) loaded.emplace(path, handle);
  return handle;
}

HRESULT CallServerExport(const std::string& modulePath, const char* name) {
  void* module = LoadModule(modulePath);
  if (!module) return E_MODNOTFOUND;
  auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(module, name));
  if (!fn) return CO_E_ERRORINDLL;
  return fn();
}

}  // namespace

HRESULT CreateInstance(const Guid& clsid, const CreateParams& params, DispatchObject** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::string path = InprocServerPath(clsid);
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  void* module = LoadModule(path);
  if (!module) return E_MODNOTFOUND;
  auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(module, "DllGetClassObject"));
  if (!getClassObject) return CO_E_ERRORINDLL;
  ClassFactory* factory = nullptr;
  HRESULT hr = getClassObject(&clsid, &factory);
  if (Failed(hr)) return hr;
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->CreateInstance(params, out);
}

HRESULT CreateInstance(const std::string& progId, const CreateParams& params, DispatchObject** out) {
  Guid clsid;
  if (!ClassIdFromProgId(progId, clsid)) {
    // out may be null here, unlike in the clsid overload, which would reject it with E_POINTER.
    if (out) *out = nullptr;
    return REGDB_E_CLASSNOTREG;
  }
  return CreateInstance(clsid, params, out);
}

HRESULT RegisterServer(const std::string& modulePath) { return CallServerExport(modulePath, "DllRegisterServer"); }

HRESULT UnregisterServer(const std::string& modulePath) {
  return CallServerExport(modulePath, "DllUnregisterServer");
}

std::string ModulePathOf(const void* addressInModule) {
  Dl_info info{};
  if (!dladdr(addressInModule, &info) || !info.dli_fname) return "";
  char resolved[PATH_MAX];
  // realpath resolves symlinks and relative names. When it fails, the name dladdr reported is
  // returned as it stands.
  if (realpath(info.dli_fname, resolved)) return resolved;
  return info.dli_fname;
}

}  // namespace platform::dispatch
