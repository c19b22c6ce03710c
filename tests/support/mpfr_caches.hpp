#pragma once
// MPFR keeps the constants it has worked out (ln 2 and others) in caches of
// each thread; a test that ends with them still held would be a leak to the
// sanitizer. Including this header frees the main thread's caches when the
// tests end; threads of a test free their own with free_thread_caches.
#include <gtest/gtest.h>
#include <mpfr.h>

namespace test_support {

inline void free_thread_caches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

class mpfr_caches_freed : public ::testing::Environment {
public:
    void TearDown() override { mpfr_free_cache(); }
};

inline ::testing::Environment* const mpfr_caches_environment =
    ::testing::AddGlobalTestEnvironment(new mpfr_caches_freed);

}  // namespace test_support
