// Where a sweeper that has to be put back goes: a scene offers one placement (the drive-test
// ground its start line, the city the nearest lane of its road graph). Without one the sweeper
// goes back to where it last stood upright on its wheels.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class RecoveryPlacement {
public:
    virtual ~RecoveryPlacement() = default;

    /// The placement of the current scene; null when the scene has none.
    static RecoveryPlacement* Current();
    /// Registered by the scene's placement when it is created, cleared (null) when it goes.
    static void SetCurrent(RecoveryPlacement* placement);

    /// A pose on the road for a sweeper found at `position` heading along `forward`; false when
    /// there is none (the sweeper then goes back to its last upright pose).
    virtual bool PlaceFor(const glm::vec3& position, const glm::vec3& forward, glm::vec3& outPosition,
                          glm::quat& outRotation) = 0;
};
