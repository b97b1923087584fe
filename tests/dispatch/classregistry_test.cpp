/*
 * Checks registering COM-style class objects and type libraries into a registry store, reading
 * back the keys that registration writes and confirming that removal deletes them again. Each test
 * opens a testsupport::TestRegistry before it registers anything. A class registration writes its
 * module path, its ProgID mapping, its MiscStatus, threading model and Control keys, while a type
 * library registration writes its version and locale subkeys and its interface keys. Creating an
 * instance reports whether the class is unregistered or its module file is missing.
 */
#include "dispatch/classregistry.h"

#include <gtest/gtest.h>

#include "dispatch/factory.h"
#include "registry.h"
#include "testsupport.h"

namespace pd = platform::dispatch;
using platform::Registry;

namespace {

const pd::Guid kClass = *pd::Guid::Parse("{11111111-2222-3333-4444-555555555555}");
const pd::Guid kLib = *pd::Guid::Parse("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
const pd::Guid kItf = *pd::Guid::Parse("{12345678-1234-1234-1234-123456789ABC}");

// Builds a control registration for kClass that loads from module and points at type library kLib,
// version 1.0.
pd::ClassRegistration SampleClass(const std::string& module) {
  pd::ClassRegistration reg;
  reg.clsid = kClass;
  reg.progId = "SAMPLE.SampleCtrl.1";
  reg.userTypeName = "Sample Control";
  reg.modulePath = module;
  reg.control = true;
  // 0x20191 is 131072 + 401 = 131473, which registration stores in decimal under MiscStatus\1.
  reg.miscStatus = 0x20191;
  reg.toolboxBitmap = 1;
  reg.typeLib = kLib;
  reg.typeLibVersion = "1.0";
  return reg;
}

TEST(ClassRegistry, RegistersAClassWithItsProgIdAndRemovesIt) {
  testsupport::TestRegistry store;
  ASSERT_EQ(pd::RegisterClassObject(SampleClass("/opt/sample/libsample.so")), pd::S_OK);
  ASSERT_EQ(pd::RegisterClassObject(SampleClass("/opt/sample/libsample.so")), pd::S_OK);  // twice is fine

  EXPECT_TRUE(pd::IsClassRegistered(kClass));
  EXPECT_EQ(pd::InprocServerPath(kClass), "/opt/sample/libsample.so");
  pd::Guid found;
  // ProgID lookup ignores case: the lowercase spelling finds the class.
  ASSERT_TRUE(pd::ClassIdFromProgId("sample.samplectrl.1", found));
  EXPECT_EQ(found, kClass);
  const std::string key = pd::ClassKey(kClass);
  std::string value;
  ASSERT_TRUE(Registry::ReadString(key + "\\MiscStatus\\1", "@", value));
  EXPECT_EQ(value, "131473");
  ASSERT_TRUE(Registry::ReadString(key + "\\InprocServer32", "ThreadingModel", value));
  EXPECT_EQ(value, "Apartment");
  EXPECT_TRUE(Registry::KeyExists(key + "\\Control"));
  // Only the control flag is set, so no Insertable key is written.
  EXPECT_FALSE(Registry::KeyExists(key + "\\Insertable"));

  ASSERT_EQ(pd::UnregisterClassObject(kClass, "SAMPLE.SampleCtrl.1"), pd::S_OK);
  EXPECT_FALSE(pd::IsClassRegistered(kClass));
  EXPECT_FALSE(pd::ClassIdFromProgId("SAMPLE.SampleCtrl.1", found));
  // Removing a class that is already gone still returns S_OK.
  EXPECT_EQ(pd::UnregisterClassObject(kClass, "SAMPLE.SampleCtrl.1"), pd::S_OK);  // already gone
}

TEST(ClassRegistry, TypeLibraryTakesItsInterfacesAlongWhenRemoved) {
  testsupport::TestRegistry store;
  pd::TypeLibRegistration lib;
  lib.libId = kLib;
  // 1033 is 0x409, the hex locale subkey under version 1.0 that is read below.
  lib.locale = 1033;
  lib.helpString = "Sample module";
  lib.modulePath = "/opt/sample/libsample.so";
  lib.interfaces = {{kItf, "_DSample"}};
  ASSERT_EQ(pd::RegisterTypeLibrary(lib), pd::S_OK);
  EXPECT_TRUE(pd::IsTypeLibraryRegistered(kLib, 1, 0));
  std::string path;
  ASSERT_TRUE(Registry::ReadString(pd::TypeLibKey(kLib) + "\\1.0\\409\\linux", "@", path));
  EXPECT_EQ(path, "/opt/sample/libsample.so");
  EXPECT_TRUE(Registry::KeyExists("HKEY_CLASSES_ROOT\\Interface\\" + kItf.ToString()));

  // Removing the library also deletes the interface keys it registered.
  ASSERT_EQ(pd::UnregisterTypeLibrary(kLib, 1, 0), pd::S_OK);
  EXPECT_FALSE(pd::IsTypeLibraryRegistered(kLib, 1, 0));
  EXPECT_FALSE(Registry::KeyExists(pd::TypeLibKey(kLib)));
  EXPECT_FALSE(Registry::KeyExists("HKEY_CLASSES_ROOT\\Interface\\" + kItf.ToString()));
}

TEST(ClassRegistry, CreationNamesWhatIsMissing) {
  testsupport::TestRegistry store;
  // The out pointer starts non-null so the test can show that a failed creation clears it.
  pd::DispatchObject* object = reinterpret_cast<pd::DispatchObject*>(0x1);
  EXPECT_EQ(pd::CreateInstance(kClass, {}, &object), pd::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(pd::CreateInstance(std::string("SAMPLE.SampleCtrl.1"), {}, &object), pd::REGDB_E_CLASSNOTREG);

  testsupport::TempDir dir;
  ASSERT_EQ(pd::RegisterClassObject(SampleClass(dir.file("libmissing.so"))), pd::S_OK);
  // The class is registered but its module file does not exist, so both creation and server
  // registration report E_MODNOTFOUND.
  EXPECT_EQ(pd::CreateInstance(kClass, {}, &object), pd::E_MODNOTFOUND);
  EXPECT_EQ(pd::RegisterServer(dir.file("libmissing.so")), pd::E_MODNOTFOUND);
}

}  // namespace
