/*
 * Hands a scene's chosen quality level to the global QualitySettings, on awake or by message.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Application.h"

REGISTER_COMPONENT(RenderSettings);

void RenderSettings::Bind(ClassBinder<RenderSettings>& b) {
    b.Inherit<Component>();
    b.Field("qualityLevel", &RenderSettings::qualityLevel);
    b.Message("SetQualityLevel", &RenderSettings::SetQualityLevel);
}

void RenderSettings::SetQualityLevel(int32_t level) {
    qualityLevel = level;
    QualitySettings::SetQualityLevel(level);
}

void RenderSettings::Awake() {
    // Zero is a real level, so only negative values skip the call.
    if (qualityLevel >= 0) QualitySettings::SetQualityLevel(qualityLevel);
}
