/*
 * Exposes the light's settings by name and registers enabled lights in RenderRegistry, from which
 * main() picks one. OnEnable and OnDisable must stay paired, since the registry is handed the raw
 * this pointer.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

REGISTER_COMPONENT(Light);

void Light::Bind(ClassBinder<Light>& b) {
    b.Inherit<Component>();
    b.Field("color", &Light::color);
    b.Field("intensity", &Light::intensity);
    b.Field("ambientColor", &Light::ambientColor);
    b.Field("shadows", &Light::shadows);
    b.Field("shadowDistance", &Light::shadowDistance);
    b.Field("fog", &Light::fog);
    b.Field("fogColor", &Light::fogColor);
    b.Field("fogStart", &Light::fogStart);
    b.Field("fogEnd", &Light::fogEnd);
}

Light* Light::main() {
    static std::vector<Light*> lights;
    RenderRegistry::Lights().Collect(lights);
    // With several lights enabled, the first one collected wins.
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { RenderRegistry::Lights().Add(this); }
void Light::OnDisable() { RenderRegistry::Lights().Remove(this); }
