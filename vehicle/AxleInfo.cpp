/*
 * Binds an axle record's wheels and flags by name; the record has no behaviour here.
 */
#include "vehicle/AxleInfo.h"

#include "platform/physics/WheelCollider.h"

void AxleInfo::Bind(ClassBinder<AxleInfo>& b) {
    b.Field("leftWheel", &AxleInfo::leftWheel);
    b.Field("rightWheel", &AxleInfo::rightWheel);
    b.Field("motor", &AxleInfo::motor);
    b.Field("steering", &AxleInfo::steering);
}
