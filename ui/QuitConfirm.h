// The way out of the test grounds: Escape (gamepad B or Back) asks whether to leave, P (gamepad
// Start) pauses with the same window; while it shows, the player's cars stand still. Escape
// again closes it (back one screen); Return or the leave button quits.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

class UILabel;

class QuitConfirm : public Component {
    COMPONENT_CLASS(QuitConfirm);

    Ref<GameObject> panel;                          // the window, hidden while closed
    Ref<UILabel> titleLabel;                        // its question
    std::string quitQuestionKey = "LABEL_QUIT_QUESTION";
    std::string pausedKey = "LABEL_PAUSED";
    std::string pausedTag = "CarControlObject";     // objects told "OnPauseGame" / "OnResumeGame"

    bool IsOpen() const { return open_; }
    /// Shows the window, asking to leave (false) or as the pause window (true).
    void Open(bool asPause);
    /// Closes the window and lets the cars drive on ("Cancel" from its button).
    void Cancel();
    /// Leaves the program ("Confirm" from its button).
    void Confirm();

    void Start() override;
    void Update() override;

private:
    void SendToCars(const MessageId& id);
    bool open_ = false;
};
