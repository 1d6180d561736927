/*
 * Holds one list for each kind of render component, built on first use, so registration doesn't
 * depend on the order of static initialisation. ClearAll empties the lists but keeps the list
 * objects, so references to them stay valid.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace RenderRegistry {
ComponentList<Camera>& Cameras() { static ComponentList<Camera> list; return list; }
ComponentList<Light>& Lights() { static ComponentList<Light> list; return list; }
ComponentList<MeshRenderer>& Renderers() { static ComponentList<MeshRenderer> list; return list; }
ComponentList<ParticleSystem>& Particles() { static ComponentList<ParticleSystem> list; return list; }
void ClearAll() {
    Cameras().Clear();
    Lights().Clear();
    Renderers().Clear();
    Particles().Clear();
}
}  // namespace RenderRegistry
