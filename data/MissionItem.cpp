/*
 * Registers the mission record's fields, design values and progress alike, with the reflection
 * binder. The texts repeat the member names exactly, "IsCompletted" included, and a path such as
 * "GameMissionData[2].IsLocked" relies on them.
 */
#include "data/MissionItem.h"

void MissionItem::Bind(ClassBinder<MissionItem>& b) {
    b.Field("MissionIndex", &MissionItem::MissionIndex);
    b.Field("MissionObjName", &MissionItem::MissionObjName);
    b.Field("MinSweeperLevel", &MissionItem::MinSweeperLevel);
    b.Field("MissionIconNr", &MissionItem::MissionIconNr);
    b.Field("StartPosition", &MissionItem::StartPosition);
    b.Field("AccomplishCoin", &MissionItem::AccomplishCoin);
    b.Field("IsCompletted", &MissionItem::IsCompletted);
    b.Field("BestMissionTime", &MissionItem::BestMissionTime);
    b.Field("ComplettedMissionCount", &MissionItem::ComplettedMissionCount);
    b.Field("IsLocked", &MissionItem::IsLocked);
    b.Field("RefillWaterPoint", &MissionItem::RefillWaterPoint);
    b.Field("EmptyTrashPoint", &MissionItem::EmptyTrashPoint);
}
