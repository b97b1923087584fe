// The initialization modes offered, and what the chosen one writes.
#include <gtest/gtest.h>

#include "initmodesection.h"
#include "profile.h"
#include "shell/core/appstate.h"
#include "shell/core/initmodes.h"
#include "testsupport.h"

namespace {

// No application is started here. The tests read the section straight from the copied program
// folder, and the conceal globals are cleared around each test.
class InitModeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_bConcealLevel1 = g_bConcealLevel2 = 0; }
  void TearDown() override { g_bConcealLevel1 = g_bConcealLevel2 = 0; }

  // Replaces the section with these keys.
  void Modes(const std::vector<std::pair<std::string, std::string>>& keys) {
    shelltest::WriteInitModes(program_.file("Kemrin.INI"), keys);
  }
  // Returns the names in the order offered for a set type, using the current conceal globals.
  std::vector<std::string> Offered(int setType) {
    std::vector<std::string> names;
    for (const shell::InitModeEntry& e : shell::ReadInitModes(setType, g_bConcealLevel1, g_bConcealLevel2))
      names.push_back(e.name);
    return names;
  }

  testsupport::ProgramFolderCopy program_;
};

TEST_F(InitModeTest, ModesFollowTheSetTypeAndTheConcealedLevels) {
  Modes({{"NumOfList", "5"},
         {"Mode0", "all codes"},
         {"Conceals0", "40"},
         {"Mode1", "level 1"},
         {"Conceals1", "10"},
         {"Mode2", "level 2"},
         {"Conceals2", "20"},
         {"Mode3", ""},
         {"Conceals3", "70"},
         {"Mode4", "every level"},
         {"Conceals4", "7F"}});
  // Mode 3 has a name of "" and never appears in any list here, even though it has a mask.
  EXPECT_EQ(Offered(4), (std::vector<std::string>{"all codes", "every level"}));
  EXPECT_EQ(Offered(3), std::vector<std::string>{}) << "another set type sees none without a level";
  g_bConcealLevel1 = 1;
  // With level 1 on, set type 3 sees the mode masked 10 as well as the one masked 7F.
  EXPECT_EQ(Offered(3), (std::vector<std::string>{"level 1", "every level"}));
  g_bConcealLevel2 = 1;
  EXPECT_EQ(Offered(4), (std::vector<std::string>{"all codes", "level 1", "level 2", "every level"}));

  // Leading blanks, lower-case digits and a "0x" prefix are all accepted. Text that is not hex
  // gives 0.
  EXPECT_EQ(shell::ParseHexMask(" 7f"), 0x7F);
  EXPECT_EQ(shell::ParseHexMask("0x40"), 0x40);
  EXPECT_EQ(shell::ParseHexMask("zz"), 0);
}

TEST_F(InitModeTest, SelectionDefaultsByListPositionAndReadsOverrides) {
  // Modes 0 and 2 offered, mode 1 hidden: entry 2 is list position 1.
  Modes({{"NumOfList", "9"}, {"Mode0", "a"}, {"Conceals0", "40"}, {"Mode1", "hidden"}, {"Conceals1", "10"},
         {"Mode2", "b"}, {"Conceals2", "40"}, {"Mode3", "c"}, {"Conceals3", "40"}, {"FuncKind3", "9"},
         {"SetVal3", "77"}, {"Mode4", "d"}, {"Conceals4", "40"}, {"Mode5", "e"}, {"Conceals5", "40"},
         {"Mode6", "f"}, {"Conceals6", "40"}, {"Mode7", "g"}, {"Conceals7", "40"}, {"Mode8", "h"}, {"Conceals8", "40"}});
  std::vector<shell::InitModeEntry> entries = shell::ReadInitModes(4, false, false);
  // Nine modes minus the hidden mode 1 leave eight entries.
  ASSERT_EQ(entries.size(), 8u);
  struct Case {
    int position, kind, value;
  };
  // Without overrides, the value is the list position plus one and the kind is 4: position 5 is
  // Mode6 and gives 6. Position 2 is Mode3, whose FuncKind3 and SetVal3 give kind 9 and value 77.
  // The last two positions give kinds 250 and 251, each with value 2.
  for (Case c : {Case{0, 4, 1}, Case{1, 4, 2}, Case{2, 9, 77}, Case{5, 4, 6}, Case{6, 250, 2}, Case{7, 251, 2}}) {
    int kind = 0;
    EXPECT_EQ(shell::InitModeSelection(entries, c.position, &kind), c.value) << c.position;
    EXPECT_EQ(kind, c.kind) << c.position;
  }
  int kind = 0;
  // A position past the last entry gives -1 and also sets the kind to -1.
  EXPECT_EQ(shell::InitModeSelection(entries, 8, &kind), -1);
  EXPECT_EQ(kind, -1);
}

}  // namespace
