// The game's models, by family. Each function returns finished builders named as the game
// knows them ("Sweeper_Mini", "Prop_Bin", …).
#pragma once

#include <string>
#include <vector>

#include "tools/ModelToolMesh.h"

namespace modeltool {
std::vector<ModelBuilder> Sweepers();
std::vector<ModelBuilder> Cars();
std::vector<ModelBuilder> Props();
std::vector<ModelBuilder> Buildings();
std::vector<ModelBuilder> GarbageAndDecals();
std::vector<ModelBuilder> Markers();
/// Where a sweeper's beacon node stands (the prefab places its beacon object there).
glm::vec3 SweeperBeaconPosition(const std::string& name);
}  // namespace modeltool
