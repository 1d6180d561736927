// A headless engine for tests: reset before and after each test, a private data directory,
// helpers to build objects, load scene text and step frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);
    /// A key pressed for one frame and let go in the next.
    void PressKey(KeyCode key);
    /// Creates an active object (under `parent` when given).
    GameObject* Make(const std::string& name, GameObject* parent = nullptr);
    /// Builds the objects of scene or prefab XML text; fails the test on an error.
    GameObject* Build(const std::string& xml);
    /// Loads scene XML text as the current scene; returns the error text ("" on success).
    std::string LoadScene(const std::string& xml, int index = 0);

    Engine& engine() { return Engine::Get(); }
    const std::string& dataDir() const { return dataDir_; }

private:
    std::string dataDir_;
};
