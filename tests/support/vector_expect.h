#pragma once
#include <gtest/gtest.h>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace testing_support {

// Component by component, so a failure names the axis that is off.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace testing_support
