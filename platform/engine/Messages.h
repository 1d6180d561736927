// Message arguments built from plain values, for sends by name.
#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/Reflection.h"

/// The argument of a send, taking bool, int32, float, double, string or an enum value.
template <class A> MsgArg MakeArg(const A& a) {
    MsgArg m;
    if constexpr (std::is_same_v<A, bool>) { m.kind = ArgKind::Bool; m.b = a; }
    else if constexpr (std::is_enum_v<A>) { m.kind = ArgKind::Enum; m.enumType = &DescribeEnum(A{}); m.i = static_cast<int32_t>(a); }
    else if constexpr (std::is_same_v<A, int32_t>) { m.kind = ArgKind::Int32; m.i = a; }
    else if constexpr (std::is_same_v<A, float>) { m.kind = ArgKind::Float; m.f = a; }
    else if constexpr (std::is_same_v<A, double>) { m.kind = ArgKind::Double; m.d = a; }
    else if constexpr (std::is_same_v<A, std::string>) { m.kind = ArgKind::String; m.s = &a; }
    else static_assert(sizeof(A) == 0, "message argument must be bool, int32, float, double, string or enum");
    return m;
}
