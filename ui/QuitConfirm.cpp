/*
 * Polls the keyboard each frame and switches one window between closed, quit question and pause.
 * The flag open_ is the single state: opening from closed sends the pause message to the tagged
 * objects, and Cancel sends the matching resume.
 */
#include "ui/QuitConfirm.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/gui/UILabel.h"

REGISTER_COMPONENT(QuitConfirm);

namespace {
const MessageId kOnPauseGame("OnPauseGame");
const MessageId kOnResumeGame("OnResumeGame");
}  // namespace

void QuitConfirm::Bind(ClassBinder<QuitConfirm>& b) {
    b.Inherit<Component>();
    b.Field("panel", &QuitConfirm::panel);
    b.Field("titleLabel", &QuitConfirm::titleLabel);
    b.Field("quitQuestionKey", &QuitConfirm::quitQuestionKey);
    b.Field("pausedKey", &QuitConfirm::pausedKey);
    b.Field("pausedTag", &QuitConfirm::pausedTag);
    b.Property("IsOpen", &QuitConfirm::IsOpen);
    b.Message("Cancel", &QuitConfirm::Cancel);
    b.Message("Confirm", &QuitConfirm::Confirm);
}

// Only hides the panel; open_ is already false, so no resume message goes out.
void QuitConfirm::Start() {
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void QuitConfirm::Update() {
    // One key acts per frame, and Escape wins over P and Return.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (open_) Cancel();
        else Open(false);
    } else if (Input::GetKeyDown(KeyCode::P)) {
        if (open_) Cancel();
        else Open(true);
    } else if (open_ && Input::GetKeyDown(KeyCode::Return)) {
        Confirm();
    }
}

void QuitConfirm::Open(bool asPause) {
    if (UILabel* label = titleLabel.Get()) label->key = asPause ? pausedKey : quitQuestionKey;
    if (GameObject* p = panel.Get()) p->SetActive(true);
    // Calling Open on an open window changes the title key but does not pause the cars a second
    // time.
    if (!open_) SendToCars(kOnPauseGame);
    open_ = true;
}

void QuitConfirm::Cancel() {
    // Keeps each resume message paired with an earlier pause when the button or a caller cancels
    // twice.
    if (!open_) return;
    open_ = false;
    if (GameObject* p = panel.Get()) p->SetActive(false);
    SendToCars(kOnResumeGame);
}

void QuitConfirm::Confirm() { Application::Quit(0); }

void QuitConfirm::SendToCars(const MessageId& id) {
    for (GameObject* car : GameObject::FindGameObjectsWithTag(pausedTag))
        if (car->activeInHierarchy()) car->SendMessage(id);
}
