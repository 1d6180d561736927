/*
 * Registers the fields of a garbage record with the reflection binder under their member names.
 */
#include "data/GarbageItem.h"

void GarbageItem::Bind(ClassBinder<GarbageItem>& b) {
    b.Field("GarbageType", &GarbageItem::GarbageType);
    b.Field("CargoSpace", &GarbageItem::CargoSpace);
    b.Field("RewardCoin", &GarbageItem::RewardCoin);
    b.Field("minSweeperLevel", &GarbageItem::minSweeperLevel);
}
