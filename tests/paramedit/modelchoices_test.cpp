// The information page's choices against the sample installation: the
// lists of the base-capacity settings, and the model words (u96, u97, u98)
// that a region, voltage or capacity choice gives the sample set.
#include "paramedit/core/modelchoices.h"

#include <gtest/gtest.h>

#include "paramedit/core/prmdataset.h"
#include "hubvoxfixture.h"
#include "paramtesthost.h"
#include "parvio.h"

namespace paramedit {
namespace {

class ModelChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0); }
  stParaEntry& Entry(const char* name) { return *data.GetEntry(srvPrd_Func_Get(&data.Set(), name)); }
  int Word(const char* name) { return static_cast<int>(Entry(name).value); }
  ModelFiles Files() { return ModelFilesFor(BaseCapacityFile(), data.Set().modelName); }

  paramtest::ScopedHost host;
  testsupport::TestRegistry registry;
  CPrmDataSet data{4};
};

std::vector<std::string> Names(const std::vector<ModelChoice>& choices) {
  std::vector<std::string> names;
  for (const ModelChoice& c : choices) names.push_back(c.name);
  return names;
}

TEST_F(ModelChoicesTest, TheListsComeFromTheBaseCapacityAndModelFiles) {
  const ModelFiles files = Files();
  EXPECT_EQ(files.model, "IniFile\\ModelRavo.ini");
  EXPECT_EQ(DriveTypeName(files, DriveKindOf(data.Set())), "LM");
  const std::vector<ModelChoice> voltages = VoltageChoices(files);
  ASSERT_EQ(voltages.size(), 2u);
  EXPECT_EQ(voltages[1].name, "400V");
  EXPECT_EQ(voltages[1].code, 4);
  EXPECT_EQ(PositionOfCode(voltages, data.Set().voltageCode), 1);
  // 400V lists no 0.75kW, 200V no 22kW and 30kW.
  const std::vector<ModelChoice> at400 = CapacityChoices(files, "400V");
  EXPECT_EQ(at400.size(), 10u);
  EXPECT_EQ(at400.front().name, "1.5kW");
  EXPECT_EQ(PositionOfCode(at400, 16), 7);
  EXPECT_EQ(Names(CapacityChoices(files, "200V")).back(), "18.5kW");
  EXPECT_EQ(RegionNames(data.Set()).size(), 4u);
}

TEST_F(ModelChoicesTest, OnlyAnExactTrueListsAVoltage) {
  testsupport::ProgramFolderCopy program;
  const std::string model = program.file("IniFile/ModelRavo.ini");
  std::string text = testsupport::ReadFile(model);
  for (size_t at; (at = text.find("V=TRUE")) != std::string::npos;) text.replace(at, 6, "V=true");
  testsupport::WriteFile(model, text);
  EXPECT_TRUE(VoltageChoices(Files()).empty());
}

TEST_F(ModelChoicesTest, RegionWords) {
  // Bits 4 to 7 of u96 hold the region plus 1.
  EXPECT_EQ(RegionWord(0x4231, 2), 0x4231);
  EXPECT_EQ(RegionWord(0x4231, 0), 0x4211);
  EXPECT_EQ(VoltageWord(0xE034, 2), 0xE032);
}

TEST_F(ModelChoicesTest, EachChoiceGivesTheModelWords) {
  struct Case {
    const char* what;
    int region, voltage, capacity;  // -1: not chosen
    int u96, u97, u98, status;
  };
  const Case cases[] = {
      {"region 0", 0, -1, -1, 0xE014, 0, 16, 0},
      {"region 2 keeps the word", 2, -1, -1, 0xE034, 2, 16, 0},
      {"200V class", -1, 2, -1, 0xE032, 2, 16, 0},
      {"capacity 5.5kW", -1, -1, 12, 0xE034, 2, 12, 0},
      {"200V with 22kW is refused", -1, 2, 17, 0xE034, 2, 16, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
    int status = 0;
    if (c.region >= 0) status = ApplyRegion(data.Set(), c.region);
    if (c.voltage >= 0) status = ApplyVoltage(data.Set(), c.voltage, c.capacity >= 0 ? c.capacity : 16);
    else if (c.capacity >= 0) status = ApplyCapacity(data.Set(), c.capacity);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Word("u96"), c.u96);
    EXPECT_EQ(Word("u97"), c.u97);
    EXPECT_EQ(Word("u98"), c.u98);
    EXPECT_EQ(+Entry("u96").factoryDefault, c.u96);
    if (status == 0) { EXPECT_EQ(+data.Set().u98Value, c.u98); }
  }
  // The capacity's codes follow it: the motor capacity P02 of 5.5kW.
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  ASSERT_EQ(ApplyCapacity(data.Set(), 12), 0);
  EXPECT_DOUBLE_EQ(Entry("P02").value, 5.5);
}

// Numbers no model word can hold, as a damaged or hand-edited file may
// carry them: the codes keep their definition's numbers, so the model read
// is the sample's own.
TEST_F(ModelChoicesTest, HugeNumbersInAFileKeepTheDefinitionsModel) {
  std::string text = testsupport::ReadFile(paramtest::SampleFile());
  const auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("u96,  250,  96,   57396,", "u96,  250,  96, 99999999999,");
  replace("u97,  250,  97,       2,       2,       5,", "u97,  250,  97,       2,       2, 1.0e300,");
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("huge.FNC2"), text);
  ASSERT_EQ(data.ReadFile(dir.file("huge.FNC2")), 0);
  CPrmDataSet sample(4);
  ASSERT_EQ(sample.ReadFile(paramtest::SampleFile()), 0);
  EXPECT_EQ(DriveKindOf(data.Set()), DriveKindOf(sample.Set()));
  EXPECT_EQ(RegionNames(data.Set()).size(), 4u);  // as many as there are variants
}

TEST_F(ModelChoicesTest, ARebuildKeepsTheValuesOfTheSet) {
  ASSERT_EQ(data.ChangeValue(srvPrd_Func_Get(&data.Set(), "F07"), 3.5), 0);
  data.SetFileComment("kept");
  const int count = data.Set().entryCount;
  const RebuildResult result = RebuildFromDefinition(data, paramtest::SampleDefinition(), data.Set().u97Value);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(+data.Set().entryCount, count);
  EXPECT_DOUBLE_EQ(Entry("F07").value, 3.5);
  EXPECT_EQ(+Entry("F07").changed, 0);
  EXPECT_EQ(Word("u96"), 0xE034);
  EXPECT_EQ(std::string(data.Set().definitionFilePath), paramtest::SampleDefinition());
  // A file that is no definition leaves the set as it was.
  const RebuildResult missing = RebuildFromDefinition(data, "/nonexistent/fnc_none.csv", 2);
  EXPECT_NE(missing.status, 0);
  EXPECT_FALSE(missing.refused);
  EXPECT_DOUBLE_EQ(Entry("F07").value, 3.5);
}

// A drive of 7.5 kW whose limit words hold its P03 of 37.00 A (3.70 to
// 74.00), read and rebuilt from a definition whose limits for that capacity
// are 1.60 to 32.00: the rebuild names P03 and holds it at its factory
// setting, so that the file saved opens without a word and saves the same
// bytes again.
TEST_F(ModelChoicesTest, ARebuildHoldsAndNamesTheValuesTheNewLimitsDoNotHold) {
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  paramtest::WriteConnectionFile(registry.settingsFolder());
  hubvox.SetCode(256, "u98", 13);
  CPrmDataSet drive(kParaSetTypeRavo);
  drive.SetDefinitionPath(paramtest::SampleDefinition());
  ASSERT_EQ(drive.ReadFromDrive(1, 1), 0);
  const auto p03 = [](CPrmDataSet& set) -> stParaEntry& { return *set.GetEntry(srvPrd_Func_Get(&set.Set(), "P03")); };
  ASSERT_DOUBLE_EQ(p03(drive).value, 37.0);
  ASSERT_DOUBLE_EQ(p03(drive).maxValue, 74.0);

  const RebuildResult result =
      RebuildFromDefinition(drive, testsupport::InstalledProgramFolder() + "fnc_vx3t_1100a.csv", drive.Set().u97Value);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.heldCodes, "P03");
  EXPECT_DOUBLE_EQ(p03(drive).maxValue, 32.0);
  EXPECT_DOUBLE_EQ(p03(drive).value, 16.0);
  EXPECT_DOUBLE_EQ(p03(drive).referenceValue, 16.0);
  drive.FollowModelCodes();  // as the document does when it tells its views

  testsupport::TempDir dir;
  ASSERT_EQ(drive.WriteFile(dir.file("rebuilt.FNC2")), 0);
  const std::string saved = testsupport::ReadFile(dir.file("rebuilt.FNC2"));
  EXPECT_NE(saved.find("\nP03,    3,   3,   16.00,   16.00,   32.00,    1.60,"), std::string::npos) << saved;
  CPrmDataSet opened(kParaSetTypeRavo);
  ASSERT_EQ(opened.ReadFile(dir.file("rebuilt.FNC2")), 0);
  EXPECT_EQ(ParaFileOddValues(nullptr, 0), 0);
  ASSERT_EQ(opened.WriteFile(dir.file("again.FNC2")), 0);
  EXPECT_EQ(testsupport::ReadFile(dir.file("again.FNC2")), saved);
  // A rebuild whose limits hold every value names none.
  EXPECT_EQ(RebuildFromDefinition(data, paramtest::SampleDefinition(), data.Set().u97Value).heldCodes, "");
}

// A saved set names its definition by file name, which opening looks for
// in the program folder only: a rebuild reads a definition from there,
// and one chosen elsewhere only when the program folder holds the same
// file under its name. The set keeps the stamp of its last save.
TEST_F(ModelChoicesTest, ARebuildTakesOnlyADefinitionThatOpeningFindsAgainAndKeepsTheStamp) {
  testsupport::TempDir program, elsewhere;
  const std::string definition = testsupport::ReadFile(paramtest::SampleDefinition());
  testsupport::WriteFile(program.file("fnc_vx3t_1203a.csv"), definition);
  testsupport::WriteFile(elsewhere.file("fnc_vx3t_1203a.csv"), definition);
  testsupport::WriteFile(elsewhere.file("fnc_vx3t_1204a.csv"), definition);
  testsupport::WriteFile(elsewhere.file("fnc_vx3t_1100a.csv"), definition);  // another file of a name the folder lacks
  testsupport::WriteFile(program.file("fnc_vx3t_1100a.csv"), definition + "\n");
  const struct {
    std::string chosen, taken;
  } cases[] = {
      {program.file("fnc_vx3t_1203a.csv"), program.file("fnc_vx3t_1203a.csv")},
      {elsewhere.file("fnc_vx3t_1203a.csv"), program.file("fnc_vx3t_1203a.csv")},
      {elsewhere.file("fnc_vx3t_1204a.csv"), ""},
      {elsewhere.file("fnc_vx3t_1100a.csv"), ""},
      {elsewhere.file("missing.csv"), ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DefinitionOpeningFinds(c.chosen, program.path()), c.taken) << c.chosen;

  const std::string stamp = data.Set().stamp;
  ASSERT_FALSE(stamp.empty());
  ASSERT_EQ(RebuildFromDefinition(data, paramtest::SampleDefinition(), data.Set().u97Value).status, 0);
  EXPECT_EQ(std::string(data.Set().stamp), stamp) << "a rebuild is no save";
}

}  // namespace
}  // namespace paramedit
