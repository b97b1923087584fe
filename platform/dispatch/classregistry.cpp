/*
 * Writes and removes the registry entries of in-process classes and type libraries under
 * kClassesRoot. These are the CLSID key with its server, ProgID and flag subkeys, the ProgID key
 * that points back to the CLSID, and the TypeLib version key with its interface keys. Writer
 * attempts every write of a run even after one fails, and the HRESULT reports whether any failed.
 * The query functions read the same keys.
 */
#include "dispatch/classregistry.h"

#include <cstdio>

#include "paths.h"
#include "registry.h"

namespace platform::dispatch {

namespace {

std::string Join(const std::string& key, const std::string& sub) { return key + "\\" + sub; }

std::string VersionText(uint16_t major, uint16_t minor) {
  char buf[16];
  // A major of 1 and a minor of 0 give "1.0".
  std::snprintf(buf, sizeof buf, "%u.%u", major, minor);
  return buf;
}

std::string LocaleText(uint32_t locale) {
  char buf[16];
  // The locale is written in lowercase hex without padding: 0x409 gives "409".
  std::snprintf(buf, sizeof buf, "%x", locale);
  return buf;
}

// A run of writes that remembers whether every one succeeded.
struct Writer {
  bool ok = true;
  // "@" names a key's default value. Putting the write before && ok makes it run even when ok is
  // already false.
  void Default(const std::string& key, const std::string& value) { ok = Registry::WriteString(key, "@", value) && ok; }
  void Value(const std::string& key, const std::string& name, const std::string& value) {
    ok = Registry::WriteString(key, name, value) && ok;
  }
  void Key(const std::string& key) { ok = Registry::CreateKey(key) && ok; }
};

}  // namespace

std::string ClassKey(const Guid& clsid) { return std::string(kClassesRoot) + "\\CLSID\\" + clsid.ToString(); }
std::string TypeLibKey(const Guid& libId) { return std::string(kClassesRoot) + "\\TypeLib\\" + libId.ToString(); }

HRESULT RegisterClassObject(const ClassRegistration& reg) {
  const std::string key = ClassKey(reg.clsid);
  Writer w;
  w.Default(key, reg.userTypeName);
  w.Default(Join(key, "InprocServer32"), reg.modulePath);
  w.Value(Join(key, "InprocServer32"), "ThreadingModel", reg.threadingModel);
  if (!reg.progId.empty()) w.Default(Join(key, "ProgID"), reg.progId);
  if (reg.control) w.Key(Join(key, "Control"));
  if (reg.insertable) w.Key(Join(key, "Insertable"));
  // A module path "/x/a.so" with bitmap 1 gives "/x/a.so, 1".
  if (reg.toolboxBitmap != 0)
    w.Default(Join(key, "ToolboxBitmap32"), reg.modulePath + ", " + std::to_string(reg.toolboxBitmap));
  // A nonzero status writes "0" as the MiscStatus default and the number itself under its subkey
  // "1".
  if (reg.miscStatus != 0) {
    w.Default(Join(key, "MiscStatus"), "0");
    w.Default(Join(key, "MiscStatus\\1"), std::to_string(reg.miscStatus));
  }
  if (!reg.typeLib.IsNull()) {
    w.Default(Join(key, "TypeLib"), reg.typeLib.ToString());
    w.Default(Join(key, "Version"), reg.typeLibVersion);
  }
  if (!reg.progId.empty()) {
    const std::string progKey = std::string(kClassesRoot) + "\\" + reg.progId;
    w.Default(progKey, reg.userTypeName);
    w.Default(Join(progKey, "CLSID"), reg.clsid.ToString());
    if (reg.insertable) w.Key(Join(progKey, "Insertable"));
  }
  return w.ok ? S_OK : SELFREG_E_CLASS;
}

// A key that is already absent counts as success. The ProgID key is deleted even if the class key
// could not be deleted.
HRESULT UnregisterClassObject(const Guid& clsid, const std::string& progId) {
  bool ok = true;
  if (Registry::KeyExists(ClassKey(clsid))) ok = Registry::DeleteKeyTree(ClassKey(clsid));
  if (!progId.empty()) {
    const std::string progKey = std::string(kClassesRoot) + "\\" + progId;
    if (Registry::KeyExists(progKey)) ok = Registry::DeleteKeyTree(progKey) && ok;
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT RegisterTypeLibrary(const TypeLibRegistration& reg) {
  const std::string versionKey = Join(TypeLibKey(reg.libId), VersionText(reg.major, reg.minor));
  Writer w;
  w.Default(versionKey, reg.helpString);
  // The module path goes under the subkey "<locale hex>\linux" of the version key.
  w.Default(Join(versionKey, LocaleText(reg.locale) + "\\linux"), reg.modulePath);
  w.Default(Join(versionKey, "FLAGS"), "0");
  w.Default(Join(versionKey, "HELPDIR"), FolderOf(reg.modulePath));
  if (!reg.helpFile.empty()) w.Value(versionKey, "HelpFile", reg.helpFile);
  for (const InterfaceRegistration& itf : reg.interfaces) {
    const std::string key = std::string(kClassesRoot) + "\\Interface\\" + itf.iid.ToString();
    w.Default(key, itf.name);
    w.Default(Join(key, "TypeLib"), reg.libId.ToString());
    w.Value(Join(key, "TypeLib"), "Version", VersionText(reg.major, reg.minor));
  }
  return w.ok ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT UnregisterTypeLibrary(const Guid& libId, uint16_t major, uint16_t minor) {
  bool ok = true;
  const std::string libKey = TypeLibKey(libId);
  const std::string versionKey = Join(libKey, VersionText(major, minor));
  if (Registry::KeyExists(versionKey)) ok = Registry::DeleteKeyTree(versionKey);
  // The library key is removed only when it has no version left under it.
  if (Registry::KeyExists(libKey) && Registry::SubKeys(libKey).empty()) ok = Registry::DeleteKeyTree(libKey) && ok;
  const std::string interfaces = std::string(kClassesRoot) + "\\Interface";
  // Every interface whose TypeLib default names libId is deleted, whatever version it records.
  for (const std::string& iid : Registry::SubKeys(interfaces)) {
    std::string named;
    if (Registry::ReadString(Join(Join(interfaces, iid), "TypeLib"), "@", named) && Guid::Parse(named) == libId)
      ok = Registry::DeleteKeyTree(Join(interfaces, iid)) && ok;
  }
  return ok ? S_OK : SELFREG_E_TYPELIB;
}

// A class counts as registered when its InprocServer32 default value reads back as a non-empty
// path.
bool IsClassRegistered(const Guid& clsid) { return !InprocServerPath(clsid).empty(); }

// Only the presence of the version key is checked.
bool IsTypeLibraryRegistered(const Guid& libId, uint16_t major, uint16_t minor) {
  return Registry::KeyExists(Join(TypeLibKey(libId), VersionText(major, minor)));
}

// clsid is left untouched when the ProgID or its CLSID text cannot be read or parsed.
bool ClassIdFromProgId(const std::string& progId, Guid& clsid) {
  std::string text;
  if (!Registry::ReadString(std::string(kClassesRoot) + "\\" + progId + "\\CLSID", "@", text)) return false;
  auto parsed = Guid::Parse(text);
  if (!parsed) return false;
  clsid = *parsed;
  return true;
}

std::string InprocServerPath(const Guid& clsid) {
  std::string path;
  if (!Registry::ReadString(Join(ClassKey(clsid), "InprocServer32"), "@", path)) return "";
  return path;
}

}  // namespace platform::dispatch
