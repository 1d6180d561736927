/*
 * Shows the driving figures of one sweeper in a label. Every frame it makes sure it has an active
 * car, handles the brush key, reads speed, gear, revolutions and brush state, and rewrites the
 * text only when one of the rounded values differs from the last one shown.
 */
#include "vehicle/DriveStatsHud.h"

#include <cmath>

#include "core/Format.h"
#include "platform/engine/Input.h"
#include "platform/gui/Localization.h"
#include "platform/gui/UILabel.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarControll.h"

REGISTER_COMPONENT(DriveStatsHud);

void DriveStatsHud::Bind(ClassBinder<DriveStatsHud>& b) {
    b.Inherit<Component>();
    b.Field("car", &DriveStatsHud::car);
    b.Field("label", &DriveStatsHud::label);
    b.Field("formatKey", &DriveStatsHud::formatKey);
    b.Field("brushKey", &DriveStatsHud::brushKey);
}

void DriveStatsHud::Update() {
    CarControll* c = car.Get();
    // A car that was switched off is dropped too, so the read-out moves on to whichever tagged
    // sweeper is active.
    if (!c || !c->gameObject()->activeInHierarchy()) {
        c = nullptr;
        for (GameObject* go : GameObject::FindGameObjectsWithTag("CarControlObject"))
            if (go->activeInHierarchy() && (c = go->GetComponent<CarControll>())) break;
        car.Reset(c);
    }
    UILabel* out = label.Get();
    if (!c || !out) return;
    if (brushKey && Input::GetKeyDown(KeyCode::C)) c->SetIsCleaning(!c->IsCleaning());

    const Rigidbody* body = c->body();
    glm::vec3 v = body ? body->velocity() : glm::vec3(0.0f);
    v.y = 0.0f;
    // Metres per second to km/h: 10 m/s shows as 36.
    const int kmh = static_cast<int>(std::lround(glm::length(v) * 3.6f));
    const int gear = c->carControlData.CurrentGear + 1;
    // Rounded to tens so the figure does not flicker: 1234 becomes 1230.
    const int rpm = static_cast<int>(std::lround(std::fabs(c->carControlData.EngineRPM) / 10.0f)) * 10;
    const int brush = c->IsCleaning() ? 1 : 0;
    // The stored values start at -1, which no speed or brush state equals, so the first pass
    // writes the text.
    if (kmh == lastKmh_ && gear == lastGear_ && rpm == lastRpm_ && brush == lastBrush_) return;
    lastKmh_ = kmh;
    lastGear_ = gear;
    lastRpm_ = rpm;
    lastBrush_ = brush;
    FormatTo(text_, Localization::Get(formatKey), kmh, gear, rpm,
             std::string_view(Localization::Get(brush ? "LABEL_BRUSH_ON" : "LABEL_BRUSH_OFF")));
    out->SetText(text_);
}
