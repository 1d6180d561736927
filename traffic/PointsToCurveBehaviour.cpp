/*
 * Registers a component and binds its _cuvePoints field on top of Component's own.
 */
#include "traffic/PointsToCurveBehaviour.h"

REGISTER_COMPONENT(PointsToCurveBehaviour);

void PointsToCurveBehaviour::Bind(ClassBinder<PointsToCurveBehaviour>& b) {
    b.Inherit<Component>();
    b.Field("_cuvePoints", &PointsToCurveBehaviour::_cuvePoints);
}
