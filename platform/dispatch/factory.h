// Creating components by class id: the class's module is found in the
// registry store, loaded once, and asked for the class factory through its
// exported DllGetClassObject, as an in-process server is.
#pragma once

#include <cstdint>
#include <string>

#include "dispatch/dispatch.h"

namespace platform::dispatch {

// What a container passes to a new object.
struct CreateParams {
  void* parentWindow = nullptr;  // the container's wxWindow*, null for no window
  int32_t id = -1;               // control id in the container
  bool hasRect = false;          // the container already gives a position
  Rect rect;                     // in the container's client coordinates
  std::string windowName;
  int32_t style = 0;
  const PropertyBag* properties = nullptr;  // a saved property set, or null for defaults
  uint32_t ambientBackColor = 0x80000005;   // the container's background (the window colour)
};

class TAVREL_EXPORT ClassFactory {
 public:
  virtual ~ClassFactory();
  virtual HRESULT CreateInstance(const CreateParams& params, DispatchObject** out) = 0;
};

// The exports an in-process server offers, with these names.
extern "C" {
using DllGetClassObjectFn = HRESULT (*)(const Guid* clsid, ClassFactory** factory);
using DllRegisterServerFn = HRESULT (*)();
using DllCanUnloadNowFn = HRESULT (*)();
}

// REGDB_E_CLASSNOTREG when the class has no module in the store,
// E_MODNOTFOUND when the module does not load, CO_E_ERRORINDLL when it has
// no DllGetClassObject, otherwise the factory's result.
TAVREL_EXPORT HRESULT CreateInstance(const Guid& clsid, const CreateParams& params, DispatchObject** out);
TAVREL_EXPORT HRESULT CreateInstance(const std::string& progId, const CreateParams& params, DispatchObject** out);

// Loads the module and calls its DllRegisterServer or DllUnregisterServer,
// the way the registration tool does.
TAVREL_EXPORT HRESULT RegisterServer(const std::string& modulePath);
TAVREL_EXPORT HRESULT UnregisterServer(const std::string& modulePath);

// Full path of the shared object (or program) that holds the address.
TAVREL_EXPORT std::string ModulePathOf(const void* addressInModule);

}  // namespace platform::dispatch
