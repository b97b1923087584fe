// Result codes of the dispatch layer, with the values the component model
// gives them, so that callers and logs speak the same numbers.
#pragma once

#include <cstdint>

namespace platform::dispatch {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
// S_FALSE is a success code too, because Succeeded tests only the sign.
inline constexpr HRESULT S_FALSE = 1;
// Values with the top bit set become negative int32_t through the cast, which is what Failed
// tests.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
// The 0x8007 prefix marks facility 7, where system error codes are wrapped as HRESULTs.
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
// The 0x8002 prefix marks facility 2, which holds the dispatch errors.
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
// The 0x8004 prefix marks facility 4, whose codes each interface defines for itself.
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);
inline constexpr HRESULT E_MODNOTFOUND = static_cast<HRESULT>(0x8007007E);

// Only the top bit decides: S_OK and S_FALSE succeed, and every code from 0x80000000 upwards
// fails.
inline constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
inline constexpr bool Failed(HRESULT hr) { return hr < 0; }

}  // namespace platform::dispatch
