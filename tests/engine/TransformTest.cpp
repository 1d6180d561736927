// Transform: Euler angles in the game's order, world poses through a scaled, rotated parent.
#include <glm/gtc/quaternion.hpp>

#include "support/EngineFixture.h"

using TransformTest = EngineFixture;

namespace {
// Checks rotations and points with a tolerance, since angles and matrices do not come back bit for
// bit. The first test sends Euler angles to a quaternion and back and compares the rotations, not
// the angles. The second follows one child as it gains a parent, moves with it and leaves it
// again.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps))); }
// A quaternion and its negative are the same rotation, hence the absolute value. The limit allows
// a difference of about half a degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }
}  // namespace

TEST_F(TransformTest, EulerAnglesReadBackToTheSameRotation) {
    // At a pitch of 90, -90 or 270, yaw and roll turn about the same axis, so many angle triples
    // give one rotation and the input cannot be expected back.
    const glm::vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {-30, 200, 45}, {89.9f, 10, 0}, {90, 35, 0},
                               {-90, 0, 20}, {270, 90, 180}, {0, 359.99f, 0}, {45, -45, 135}};
    for (const glm::vec3& e : cases) {
        glm::quat q = Transform::Euler(e);
        glm::vec3 back = Transform::ToEuler(q);
        EXPECT_TRUE(SameRotation(Transform::Euler(back), q)) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0.0f && back[i] < 360.0f) << back[i];
    }
    // z first, then x, then y: a yaw of 90 turns forward (+z) to +x.
    EXPECT_TRUE(Near(Transform::Euler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(Transform::Euler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnderAScaledRotatedParent) {
    GameObject* parent = Make("Parent");
    parent->transform()->SetPosition({10, 0, 5});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = Make("Child");
    child->transform()->SetPosition({1, 2, 3});
    child->transform()->SetEulerAngles({0, 30, 0});
    // The world pose is kept, so the local one must change: the offset (-9, 2, -2), turned back by
    // 90 degrees and halved, is (1, 1, -4.5), with a local scale of 0.5.
    child->transform()->SetParent(parent->transform());
    EXPECT_TRUE(Near(child->transform()->position(), {1, 2, 3}));
    EXPECT_TRUE(Near(child->transform()->eulerAngles(), {0, 30, 0}));
    EXPECT_TRUE(Near(child->transform()->lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(parent->transform()->InverseTransformPoint(child->transform()->position()),
                     child->transform()->localPosition()));
    parent->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->transform()->position(), glm::vec3(1, 2, 3) - glm::vec3(10, 0, 5)))
        << "the child moves with its parent";
    child->transform()->SetParent(nullptr, false);
    EXPECT_TRUE(Near(child->transform()->position(), child->transform()->localPosition()));
}
