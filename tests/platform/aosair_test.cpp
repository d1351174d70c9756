/*
 * Checks that an AoSair guard runs its function once when its scope ends, by return or by a thrown
 * exception, and not at all after dispensar().
 */
#include "platform/aosair.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorv::platform {
namespace {

TEST(AoSairTest, RunsOnReturnAndOnExceptionButNotWhenDismissed) {
    int vezes = 0;
    {
        AoSair a([&] { ++vezes; });
    }
    EXPECT_EQ(vezes, 1);
    try {
        AoSair a([&] { ++vezes; });
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(vezes, 2);
    {
        AoSair a([&] { ++vezes; });
        a.dispensar();
    }
    EXPECT_EQ(vezes, 2);
}

}  // namespace
}  // namespace zorv::platform
