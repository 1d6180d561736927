// The headless host: a fixed frame time and nothing to show.
#include "app/HostPlatform.h"

#include <chrono>

#include "platform/audio/AudioModule.h"
#include "platform/engine/Application.h"
#include "platform/render/RenderModule.h"

namespace {
class HeadlessPlatform : public HostPlatform {
public:
    explicit HeadlessPlatform(float dt) : dt_(dt) {}
    bool Init(const HostConfig& config, std::string&) override {
        Screen::SetSize(config.width, config.height);
        // The null drawing back end (the GUI frame still runs) and the silent sound device.
        RenderModule::Get().InitHeadless(config.width, config.height);
        AudioModule::Get().Init(true);
        return true;
    }
    void PollEvents() override {}
    float FrameSeconds() override { return dt_; }
    void Present() override {
        // The frame's working time on the wall clock; its interval is the fixed step.
        auto now = std::chrono::steady_clock::now();
        float workMs = std::chrono::duration<float, std::milli>(now - frameStart_).count();
        RenderModule::Get().FrameDone(workMs, dt_ * 1000.0f, dt_ * 1000.0f, false);
        frameStart_ = std::chrono::steady_clock::now();
    }
    void Shutdown() override {}

private:
    float dt_;
    std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
};
}  // namespace

std::unique_ptr<HostPlatform> CreateHeadlessPlatform(float dt) { return std::make_unique<HeadlessPlatform>(dt); }
