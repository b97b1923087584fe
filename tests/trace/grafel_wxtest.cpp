// CGrafel, the trace windows' host of the graph control: its members are the
// control's property table, it registers the control it ships with, and a
// host without a control reads zeros instead of failing.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "dispatch/factory.h"
#include "grafel/grafelids.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/grafel.h"

namespace {

namespace pd = platform::dispatch;

struct TableLine {
  const char* name;
  int32_t dispid;
  pd::VarType type;
};

constexpr pd::VarType VarTypeOf(const char* type) {
  return type[0] == 'T' ? pd::VarType::Bstr
         : type[0] == 'B' ? pd::VarType::Bool
         : type[0] == 'F' ? pd::VarType::R4
                          : pd::VarType::I4;  // Long and Color
}

// Every line of the control's property table.
std::vector<TableLine> PropertyTable() {
  return {
#define GRAFEL_PROPERTY(Type, Name, DispId, Default, Family, Number) {#Name, DispId, VarTypeOf(#Type)},
#define GRAFEL_EXTRA_PROPERTY(Type, Name, DispId) {#Name, DispId, VarTypeOf(#Type)},
#include "grafel/grafel_properties.def"
  };
}

class GrafelHost : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Real-time trace", wxPoint(0, 0), wxSize(760, 520));
    // A second child keeps the frame from stretching the control over it.
    new wxWindow(frame_, wxID_ANY, wxPoint(0, 0), wxSize(4, 4));
    frame_->Show();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    shelltest::Pump(50);
  }
  bool CreateIn(CGrafel& graph) {
    return graph.Create("Grp", 0, wxRect(10, 10, 720, 440), frame_, 2698);
  }
  pd::Variant Read(CGrafel& graph, int32_t dispid, pd::VarType type) {
    return pd::InvokeHelper(graph.GrafelDispatch(), dispid, pd::InvokeKind::PropertyGet, type);
  }

  // A store without the control: the host registers the one beside the program.
  testsupport::TestRegistry store_;
  wxFrame* frame_ = nullptr;
};

TEST_F(GrafelHost, EveryTableLineIsAMemberOfTheControlWithItsIdAndType) {
  CGrafel graph;
  ASSERT_TRUE(CreateIn(graph)) << "the control of the program folder is registered on first use";
  const pd::TypeInfo& info = graph.GrafelDispatch().GetTypeInfo();
  const std::vector<TableLine> table = PropertyTable();
  ASSERT_GT(table.size(), 300u);
  for (const TableLine& line : table) {
    const pd::MemberInfo* member = info.FindById(line.dispid);
    ASSERT_NE(member, nullptr) << line.name;
    EXPECT_EQ(member->name, line.name);
    EXPECT_EQ(member->kind, pd::MemberKind::Property) << line.name;
    EXPECT_EQ(member->type, line.type) << line.name;
  }
}

TEST_F(GrafelHost, EachMemberIsOneCallOfItsDispatchId) {
  CGrafel graph;
  ASSERT_TRUE(CreateIn(graph));
  graph.SetTitleText("Motor speed");
  EXPECT_EQ(Read(graph, grafel::DISPID_TitleText, pd::VarType::Bstr).bstr(), "Motor speed");
  EXPECT_EQ(graph.GetTitleText(), "Motor speed");
  graph.SetSampleTime(5);
  EXPECT_EQ(Read(graph, grafel::DISPID_SampleTime, pd::VarType::I4).i4(), 5);
  graph.SetCh3Enable(TRUE);
  EXPECT_TRUE(Read(graph, grafel::DISPID_Ch3Enable, pd::VarType::Bool).boolean());
  EXPECT_EQ(graph.GetCh3Enable(), TRUE);
  graph.SetY3LnCl(0x0000C000u);
  EXPECT_EQ(Read(graph, grafel::DISPID_Y3LnCl, pd::VarType::I4).i4(), 0x0000C000);
  graph.SetAxisY2NScale(-12.5f);
  EXPECT_FLOAT_EQ(Read(graph, grafel::DISPID_AxisY2NScale, pd::VarType::R4).r4(), -12.5f);
  graph.SetMinZoomWidth(640);  // a property served by get and set operations
  EXPECT_EQ(graph.GetMinZoomWidth(), 640);
  EXPECT_EQ(graph.GetWindow()->GetId(), 2698);
  EXPECT_EQ(graph.GetWindow()->GetParent(), frame_);
  EXPECT_NE(graph.GetViewObject(), nullptr);

}

TEST_F(GrafelHost, WithoutAControlEveryCallReadsZero) {
  CGrafel never;
  EXPECT_FALSE(never.HasControl());
  EXPECT_EQ(never.GetWindow(), nullptr);
  EXPECT_EQ(never.GetViewObject(), nullptr);
  EXPECT_EQ(never.GetSampleTime(), 0);
  EXPECT_EQ(never.FuncGrpDraw(1), 0);
  never.SetTitleText("ignored");

  // The control goes with its parent window; the host then has none.
  CGrafel graph;
  ASSERT_TRUE(CreateIn(graph));
  EXPECT_FALSE(CreateIn(graph)) << "one control per host";
  delete frame_;
  frame_ = nullptr;
  EXPECT_FALSE(graph.HasControl());
  EXPECT_EQ(graph.GetSampleTime(), 0);
}

}  // namespace
