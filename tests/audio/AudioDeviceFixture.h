// A headless engine with a real OpenAL device on its null driver (mixes without a sound card);
// the test is skipped where OpenAL opens no device.
#pragma once

#include <cstdlib>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "support/EngineFixture.h"

class AudioDevice : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioModule::Get().Shutdown();
        setenv("ALSOFT_DRIVERS", "null", 1);
        AudioModule::Get().Init(false);
        if (!AudioModule::Get().hasDevice()) GTEST_SKIP() << "OpenAL opened no device here";
    }
    void TearDown() override {
        AudioListener::SetPause(false);
        AudioModule::Get().Shutdown();
        EngineFixture::TearDown();
    }
};
