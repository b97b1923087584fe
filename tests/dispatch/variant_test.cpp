/*
 * Checks Variant::ChangeType against a table of source values, target types, expected HRESULTs and
 * expected results. It also checks that a real turned into text and back gives exactly the same
 * float.
 */
#include "dispatch/variant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pd = platform::dispatch;
using pd::Variant;
using pd::VarType;

namespace {

// One row of the table; expected is compared only when result is S_OK.
struct Conversion {
  Variant from;
  VarType to;
  pd::HRESULT result;
  Variant expected;
};

TEST(Variant, ConvertsBetweenTheInterfaceTypes) {
  int32_t target = 42;
  // Notable rows: true becomes -1; reals round half to even (2.5 to 2, 3.5 to 4); text is trimmed;
  // "True" is accepted and "yes" is not; Empty becomes 0; ByRefI4 is read through its pointer;
  // values beyond int32 give DISP_E_OVERFLOW; and nothing converts into a by-reference type.
  const Conversion cases[] = {
      {Variant::Bool(true), VarType::I4, pd::S_OK, Variant::I4(-1)},
      {Variant::Bool(false), VarType::I4, pd::S_OK, Variant::I4(0)},
      {Variant::I4(7), VarType::Bool, pd::S_OK, Variant::Bool(true)},
      {Variant::I4(0), VarType::Bool, pd::S_OK, Variant::Bool(false)},
      {Variant::R4(2.5f), VarType::I4, pd::S_OK, Variant::I4(2)},  // to the even neighbour
      {Variant::R4(3.5f), VarType::I4, pd::S_OK, Variant::I4(4)},
      {Variant::R4(-1.4f), VarType::I4, pd::S_OK, Variant::I4(-1)},
      {Variant::I4(300), VarType::R4, pd::S_OK, Variant::R4(300.0f)},
      {Variant::Bstr(" 123 "), VarType::I4, pd::S_OK, Variant::I4(123)},
      {Variant::Bstr("-2.75"), VarType::R4, pd::S_OK, Variant::R4(-2.75f)},
      {Variant::Bstr("True"), VarType::Bool, pd::S_OK, Variant::Bool(true)},
      {Variant::Bstr("0"), VarType::Bool, pd::S_OK, Variant::Bool(false)},
      {Variant::I4(-5), VarType::Bstr, pd::S_OK, Variant::Bstr("-5")},
      {Variant::R4(0.1f), VarType::Bstr, pd::S_OK, Variant::Bstr("0.100000001")},
      {Variant(), VarType::I4, pd::S_OK, Variant::I4(0)},
      {Variant::ByRefI4(&target), VarType::I4, pd::S_OK, Variant::I4(42)},
      {Variant::Bstr("abc"), VarType::I4, pd::DISP_E_TYPEMISMATCH, Variant()},
      {Variant::Bstr("yes"), VarType::Bool, pd::DISP_E_TYPEMISMATCH, Variant()},
      {Variant::Bstr("99999999999"), VarType::I4, pd::DISP_E_OVERFLOW, Variant()},
      {Variant::R4(3e10f), VarType::I4, pd::DISP_E_OVERFLOW, Variant()},
      {Variant::I4(1), VarType::ByRefI4, pd::DISP_E_TYPEMISMATCH, Variant()},
  };
  for (const Conversion& c : cases) {
    Variant out;
    // The type names in the message identify the failing row.
    EXPECT_EQ(c.from.ChangeType(c.to, out), c.result) << pd::VarTypeName(c.from.type()) << " -> " << pd::VarTypeName(c.to);
    if (c.result == pd::S_OK) {
      EXPECT_EQ(out, c.expected) << pd::VarTypeName(c.from.type()) << " -> " << pd::VarTypeName(c.to);
    }
  }
}

TEST(Variant, RealTextRoundTripsExactly) {
  // 0.1f printing as "0.100000001" shows nine significant digits, enough to bring back any float
  // exactly, including 1/3.
  for (float f : {0.1f, -300.0f, 3000.0f, 1.0f / 3.0f, 123456.789f}) {
    Variant text, back;
    ASSERT_EQ(Variant::R4(f).ChangeType(VarType::Bstr, text), pd::S_OK);
    ASSERT_EQ(text.ChangeType(VarType::R4, back), pd::S_OK);
    EXPECT_EQ(back.r4(), f);
  }
}

}  // namespace
