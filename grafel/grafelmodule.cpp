// The module's exports: registration, the class factories and the unload
// check, as an in-process server offers them.
#include <wx/app.h>

#include "dispatch/classregistry.h"
#include "dispatch/factory.h"
#include "grafel/grafelids.h"
#include "grafelctrl.h"
#include "grafelproppage.h"

namespace pd = platform::dispatch;

namespace grafel {

namespace {

pd::Guid G(const char* text) { return *pd::Guid::Parse(text); }

// Finds this module's path from the address of this very function.
std::string ThisModule() { return pd::ModulePathOf(reinterpret_cast<const void*>(&ThisModule)); }

// One factory per window class; the object it makes is always built as a child of the host's
// parent window.
template <class Object>
class WindowFactory : public pd::ClassFactory {
 public:
  // A null out pointer fails at once; otherwise out is cleared first, so the caller sees null on
  // every later failure.
  pd::HRESULT CreateInstance(const pd::CreateParams& params, pd::DispatchObject** out) override {
    if (!out) return pd::E_POINTER;
    *out = nullptr;
    // The objects are windows: they need a running application and a parent.
    if (!wxTheApp || !params.parentWindow) return pd::E_INVALIDARG;
    *out = new Object(static_cast<wxWindow*>(params.parentWindow), params);
    return pd::S_OK;
  }
};

// The control module: its factories and what it registers.
class CGrafelModule {
 public:
  // Function-local statics, so each factory is made on the first lookup and then reused; any other
  // class id gives null, which DllGetClassObject turns into CLASS_E_CLASSNOTAVAILABLE.
  static pd::ClassFactory* FactoryFor(const pd::Guid& clsid) {
    static WindowFactory<CGrafelCtrl> control;
    static WindowFactory<CGrafelPropPage> page;
    if (clsid == G(kControlClsid)) return &control;
    if (clsid == G(kPropPageClsid)) return &page;
    return nullptr;
  }

  // Registers the type library, then the control, then the page; the first failure returns its
  // error at once and leaves the earlier entries in place.
  static pd::HRESULT Register() {
    const std::string module = ThisModule();
    pd::TypeLibRegistration lib;
    lib.libId = G(kTypeLibId);
    lib.major = kTypeLibMajor;
    lib.minor = kTypeLibMinor;
    lib.locale = kTypeLibLocale;
    lib.helpString = kTypeLibHelpString;
    lib.helpFile = kTypeLibHelpFile;
    lib.modulePath = module;
    // The library lists two interfaces: the dispatch interface and the events interface.
    lib.interfaces = {{G(kDispatchIid), kDispatchName}, {G(kEventsIid), kEventsName}};
    if (pd::Failed(pd::RegisterTypeLibrary(lib))) return pd::SELFREG_E_TYPELIB;

    pd::ClassRegistration control;
    control.clsid = G(kControlClsid);
    control.progId = kControlProgId;
    control.userTypeName = kControlName;
    control.modulePath = module;
    control.control = true;
    // Marked as a control, but not offered as insertable.
    control.insertable = false;
    control.miscStatus = kMiscStatus;
    control.toolboxBitmap = kIdbToolbox;
    control.typeLib = G(kTypeLibId);
    control.typeLibVersion = "1.0";
    if (pd::Failed(pd::RegisterClassObject(control))) return pd::SELFREG_E_CLASS;

    // The page registers only its id, name and module, with no prog id; Unregister therefore
    // passes an empty prog id for it.
    pd::ClassRegistration page;
    page.clsid = G(kPropPageClsid);
    page.userTypeName = kPropPageName;
    page.modulePath = module;
    if (pd::Failed(pd::RegisterClassObject(page))) return pd::SELFREG_E_CLASS;
    return pd::S_OK;
  }

  // Undoes the three registrations in the same order, stopping at the first failure.
  static pd::HRESULT Unregister() {
    if (pd::Failed(pd::UnregisterTypeLibrary(G(kTypeLibId), kTypeLibMajor, kTypeLibMinor))) return pd::SELFREG_E_TYPELIB;
    if (pd::Failed(pd::UnregisterClassObject(G(kControlClsid), kControlProgId))) return pd::SELFREG_E_CLASS;
    if (pd::Failed(pd::UnregisterClassObject(G(kPropPageClsid), ""))) return pd::SELFREG_E_CLASS;
    return pd::S_OK;
  }
};

}  // namespace
}  // namespace grafel

extern "C" {

TAVREL_EXPORT pd::HRESULT DllRegisterServer() { return grafel::CGrafelModule::Register(); }

TAVREL_EXPORT pd::HRESULT DllUnregisterServer() { return grafel::CGrafelModule::Unregister(); }

// Either pointer null gives E_POINTER; otherwise the factory pointer is written even when the
// class is unknown, as null.
TAVREL_EXPORT pd::HRESULT DllGetClassObject(const pd::Guid* clsid, pd::ClassFactory** factory) {
  if (!clsid || !factory) return pd::E_POINTER;
  *factory = grafel::CGrafelModule::FactoryFor(*clsid);
  return *factory ? pd::S_OK : pd::CLASS_E_CLASSNOTAVAILABLE;
}

// Only live controls are counted, not property pages: S_FALSE while any control exists.
TAVREL_EXPORT pd::HRESULT DllCanUnloadNow() { return grafel::CGrafelCtrl::LiveCount() == 0 ? pd::S_OK : pd::S_FALSE; }

}
