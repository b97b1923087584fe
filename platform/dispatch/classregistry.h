// Registration of components in the registry store, the way in-process
// servers register themselves: classes under HKEY_CLASSES_ROOT\CLSID, their
// ProgIDs, type libraries under HKEY_CLASSES_ROOT\TypeLib and their
// interfaces under HKEY_CLASSES_ROOT\Interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dispatch/guid.h"
#include "dispatch/hresult.h"
#include "wintypes.h"

namespace platform::dispatch {

inline constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";

struct ClassRegistration {
  Guid clsid;
  std::string progId;        // may be empty
  std::string userTypeName;  // the key's default value
  std::string modulePath;    // the shared library that serves the class
  std::string threadingModel = "Apartment";
  bool control = false;     // marked as a control
  bool insertable = false;  // offered in insert-object lists
  uint32_t miscStatus = 0;  // the content aspect's status bits
  int32_t toolboxBitmap = 0;  // resource id of the toolbox picture, 0 none
  Guid typeLib;             // null when the class names no type library
  std::string typeLibVersion;
};

struct InterfaceRegistration {
  Guid iid;
  std::string name;
};

struct TypeLibRegistration {
  Guid libId;
  uint16_t major = 1;
  uint16_t minor = 0;
  uint32_t locale = 0;
  std::string helpString;
  std::string helpFile;
  std::string modulePath;
  std::vector<InterfaceRegistration> interfaces;
};

// S_OK, or SELFREG_E_CLASS when the store cannot be written.
TAVREL_EXPORT HRESULT RegisterClassObject(const ClassRegistration& reg);
// Removes the class key and the ProgID key (when given); S_OK also when
// they were not there. SELFREG_E_CLASS when the store cannot be written.
TAVREL_EXPORT HRESULT UnregisterClassObject(const Guid& clsid, const std::string& progId);

// S_OK, or SELFREG_E_TYPELIB when the store cannot be written.
TAVREL_EXPORT HRESULT RegisterTypeLibrary(const TypeLibRegistration& reg);
// Removes the version's key (and the library's key when no version is left)
// and the interfaces that name the library.
TAVREL_EXPORT HRESULT UnregisterTypeLibrary(const Guid& libId, uint16_t major, uint16_t minor);

TAVREL_EXPORT bool IsClassRegistered(const Guid& clsid);
TAVREL_EXPORT bool IsTypeLibraryRegistered(const Guid& libId, uint16_t major, uint16_t minor);
// The class that a ProgID names; false when the ProgID is not registered.
TAVREL_EXPORT bool ClassIdFromProgId(const std::string& progId, Guid& clsid);
// The module registered for a class, "" when none.
TAVREL_EXPORT std::string InprocServerPath(const Guid& clsid);

TAVREL_EXPORT std::string ClassKey(const Guid& clsid);
TAVREL_EXPORT std::string TypeLibKey(const Guid& libId);

}  // namespace platform::dispatch
