// The inverter types of the installation.
#include <gtest/gtest.h>

#include <string>

#include "profile.h"
#include "shell/core/invertertypes.h"
#include "testsupport.h"

namespace {

// The copied program folder's Kemrin.INI is written before Load() reads it.
TEST(InverterTypeTest, AtMostTenTypesOfAtMostNineteenCharacters) {
  testsupport::TestRegistry registry;
  testsupport::ProgramFolderCopy program;
  std::string ini = program.file("Kemrin.INI");
  platform::Profile::Write(ini, "InverterType", "NumOfInverter", "12");
  platform::Profile::Write(ini, "InverterType", "Inverter0", std::string(30, 'n').c_str());
  platform::Profile::Write(ini, "InverterType", "Inverter9", "LAST");
  platform::Profile::Write(ini, "EnableInverter", "Inverter9", "0");
  shell::InverterTypes types;
  types.Load();
  // NumOfInverter says 12, but Count() stops at 10.
  EXPECT_EQ(types.Count(), 10);
  char name[20];
  int enabled = -1;
  ASSERT_EQ(types.Get(0, name, &enabled), 1);
  // A 30-character name comes back cut to 19 characters, which with the terminator fills name[20].
  EXPECT_EQ(std::string(name), std::string(19, 'n'));
  EXPECT_EQ(enabled, 1) << "enabled unless the key says 0";
  // A null name is accepted when only the enabled flag is wanted.
  ASSERT_EQ(types.Get(9, nullptr, &enabled), 1);
  EXPECT_EQ(enabled, 0);
  // Indices 10 and -1 are outside the list and return 0.
  EXPECT_EQ(types.Get(10, name, &enabled), 0);
  EXPECT_EQ(types.Get(-1, name, &enabled), 0);
}

}  // namespace
