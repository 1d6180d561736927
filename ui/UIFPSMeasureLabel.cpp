/*
 * Update gathers frames and time, and recomputes the rate and its text when an interval is over;
 * OnGUI just puts the latest text on the label.
 */
#include "ui/UIFPSMeasureLabel.h"

#include "core/Format.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(UIFPSMeasureLabel);

void UIFPSMeasureLabel::Bind(ClassBinder<UIFPSMeasureLabel>& b) {
    b.Inherit<Component>();
    b.Field("uiLabel", &UIFPSMeasureLabel::uiLabel);
    b.Field("frameCount", &UIFPSMeasureLabel::frameCount);
    b.Field("dt", &UIFPSMeasureLabel::dt);
    b.Field("fps", &UIFPSMeasureLabel::fps);
    b.Field("updateRate", &UIFPSMeasureLabel::updateRate);
    b.Field("curFPSText", &UIFPSMeasureLabel::curFPSText);
}

void UIFPSMeasureLabel::Awake() { curFPSText = Format("FPS: {0:##0.00}", fps); }

void UIFPSMeasureLabel::Update() {
    frameCount += 1;
    dt += static_cast<double>(Time::deltaTime());
    // The first test prevents a division by zero. At the default rate of 4 an interval is 0.25
    // seconds.
    if (updateRate > 0.0 && dt > 1.0 / updateRate) {
        fps = frameCount / dt;
        // Subtracting the interval keeps the overshoot: 0.26 seconds leaves 0.01 for the next
        // measurement.
        dt -= 1.0 / updateRate;
        frameCount = 0;
        FormatTo(curFPSText, "FPS: {0:##0.00}", fps);
    }
}

void UIFPSMeasureLabel::OnGUI() {
    if (curFPSText.empty()) return;
    if (UILabel* label = uiLabel.Get()) label->SetText(curFPSText);
}
