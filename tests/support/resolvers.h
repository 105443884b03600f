// The two ways of resolving beneath a drive's folder, for tests that run
// once with each: the kernel's openat2 and the openat walk that stands in
// for it where the kernel has none.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <somarik/host/machine/beneath.h>

namespace somarik::host {

inline const char* resolver_name(Resolver r) { return r == Resolver::Kernel ? "Kernel" : "Walk"; }
inline void PrintTo(Resolver r, std::ostream* out) { *out << resolver_name(r); }

inline const auto BOTH_RESOLVERS = ::testing::Values(Resolver::Kernel, Resolver::Walk);
inline std::string resolver_test_name(const ::testing::TestParamInfo<Resolver>& p) { return resolver_name(p.param); }

}  // namespace somarik::host
