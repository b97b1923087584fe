// The simulated drive of hubvox, the sample definition file and the sample
// parameter file describe one drive.
#include <gtest/gtest.h>

#include "hubvoxfixture.h"
#include "paramtestutil.h"

namespace {

using namespace paramtest;

TEST(SampleDriveTest, SimulatedDriveHoldsTheDefinitionsFactorySettings) {
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  SetPtr set = NewSet();
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, SampleDefinition().c_str()), 0);
  int u96 = hubvox.GetCode(256, "u96");
  int variant = ((u96 >> 4) & 0xF) - 1;
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), variant, 0), 0);
  EXPECT_EQ(hubvox.GetCode(256, "u97"), variant);
  for (int i = 0; i < set->entryCount; ++i) {
    const stParaEntry& e = set->entries[i];
    WORD raw = 0;
    srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, e.value, &raw, nullptr, nullptr, nullptr, set->f03Value,
                        set->u97Value, set->u98Value, e.cancelFlags);
    EXPECT_EQ(hubvox.GetCode(256, e.name), raw) << e.name;
  }
  // The sample parameter file was saved from that drive.
  SetPtr file = NewSet();
  ASSERT_EQ(srvPrd_Para_Rd((testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2").c_str(), 0, file.get(), 0), 0);
  EXPECT_EQ(file->u97Value, variant);
  EXPECT_EQ(file->typeWord, u96 >> 12);
  EXPECT_EQ(file->voltageCode, u96 & 0xF);
  EXPECT_EQ(file->capacityCode, hubvox.GetCode(256, "u98"));
  EXPECT_DOUBLE_EQ(Entry(*file, "W87").value, hubvox.GetCode(256, "W87"));
}

}  // namespace
