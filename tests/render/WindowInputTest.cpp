// The window platform turns SDL's events into the game's input: keys, the mouse as the finger
// (origin bottom-left), touches with their phases, a gamepad's stick, triggers and buttons, and
// focus changes as the application's pause. Runs on SDL's offscreen driver: no display needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "app/WindowPlatform.h"
#include "gui/UiTestSupport.h"
#include "platform/render/RenderModule.h"
#include "support/EngineFixture.h"

namespace {

// Feeds handmade SDL events and a virtual gamepad's state to WindowPlatform, then reads the
// outcome from Input, Screen and Application. Key and Finger build events and hand them to Push;
// Poll then plays the part of one game frame's input step, so a press or release shows as an edge
// after the Poll that delivers it. Gamepad tests set the virtual state, call SDL_JoystickUpdate to
// have SDL report it, and only then Poll. PauseProbe notes the pause calls a component gets, in
// order.
class PauseProbe : public Component {
    COMPONENT_CLASS(PauseProbe);
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};
REGISTER_COMPONENT(PauseProbe);
void PauseProbe::Bind(ClassBinder<PauseProbe>& b) { b.Inherit<Component>(); }

class WindowInput : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        HostConfig config;
        config.vsync = false;
        ASSERT_TRUE(window_.Init(config, error)) << error;
        SDL_PumpEvents();
        // Opening the window can queue events of its own, such as focus changes, which would
        // otherwise mix with those a test pushes. The Poll after it starts a new input frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // start from a quiet queue
        Poll();
    }
    void TearDown() override {
        // Closed before the engine is torn down, the reverse of the order in SetUp.
        window_.Shutdown();
        EngineFixture::TearDown();
    }
    // One frame of input. BeginFrame comes first so that the previous frame's edges and finished
    // touches end before new events arrive; two events pushed before one Poll land in the same
    // frame.
    void Poll() {
        Input::BeginFrame();
        window_.PollEvents();
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL returns 1 when the event is queued, 0 when a filter drops it and a negative number
        // on error. The fatal check leaves only this helper: the calling test goes on, already
        // marked as failed.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Fills in the key code but leaves the scancode at zero, so these tests exercise a mapping by
    // key code.
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_.window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        Push(e);
    }
    // Coordinates are fractions of the window measured from the top left, as SDL gives them; the
    // platform turns them into pixels from the bottom left.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    WindowPlatform window_;
};

}  // namespace

TEST_F(WindowInput, KeysAndMouseArriveAsGameInput) {
    // The size that HostConfig has by default, since SetUp sets only vsync. The pixel positions in
    // the tests below are worked out from it.
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    struct Case { SDL_Keycode sdl; KeyCode key; };
    // The phone's back key counts as Escape, so both reach the game as one key.
    const Case keys[] = {{SDLK_SPACE, KeyCode::Space}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_w, KeyCode::W},
                         {SDLK_5, KeyCode::Alpha5}, {SDLK_F3, KeyCode::F3}, {SDLK_RETURN, KeyCode::Return}};
    for (const Case& c : keys) {
        // Press and release go into separate frames, because each edge is looked for right after
        // its own Poll.
        Key(c.sdl, true);
        Poll();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << Input::KeyName(c.key);
        Key(c.sdl, false);
        Poll();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << Input::KeyName(c.key);
    }
    // One arrow and one letter: both kinds of key drive the axes.
    Key(SDLK_UP, true);
    Key(SDLK_a, true);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Key(SDLK_UP, false);
    Key(SDLK_a, false);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = SDL_GetWindowID(window_.window());
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = SDL_PRESSED;
    b.button.x = 100;
    b.button.y = 20;
    Push(b);
    Poll();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y from the top, so 20 becomes 720 - 20 = 700.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 700));  // origin bottom-left
    b.type = SDL_MOUSEBUTTONUP;
    b.button.state = SDL_RELEASED;
    Push(b);
    Poll();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // In the frame of the release the up edge is set while the button already reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowInput, FingersAreTouchesAndTheFirstIsThePointer) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Poll();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // 0.5 * 1280 = 640 across and (1 - 0.25) * 720 = 540 up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(640, 540));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.5f);  // a second finger: a touch, not the pointer
    Poll();
    ASSERT_EQ(Input::touchCount(), 2);
    // The pointer stays with finger 7, though finger 8 came down later and elsewhere.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(640, 540));

    Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    Poll();
    int moved = 0, still = 0;
    // Phases are counted rather than read by index, so the order of the touches does not matter
    // here.
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Moved) ++moved;
        if (Input::GetTouch(i).phase == TouchPhase::Stationary) ++still;
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(still, 1);
    // The pointer follows its finger: 0.75 * 1280 = 960 and 0.5 * 720 = 360.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(960, 360));

    Finger(SDL_FINGERUP, 7, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.5f);
    Poll();
    // Lifted fingers stay listed for the frame that reports them as ended and are gone after the
    // next Poll.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Poll();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInput, GamepadStickTriggersAndButtons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one low bit for each axis, as the next line does for buttons, to tell SDL which
    // controls the pad has; a control left out of the mask would not be mapped.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The offscreen window never has the focus; SDL drops pad input of unfocused apps by default.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Poll();  // the device-added event opens it
    // The attach call gives a device index, not an instance ID, hence the conversion. SDL finds a
    // joystick by instance ID only once it is open, so a null result means that the Poll above did
    // not open the pad.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr) << "the platform did not open the gamepad";

    // A virtual pad's trigger axes span the full range: -32768 is released, 32767 fully pressed.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    // Both triggers need this before the first check: on that range an axis left at 0 would read
    // as half pressed.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // SDL's stick y grows downward, so a negative value means up and gives a positive Vertical.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // stick up
    SDL_JoystickUpdate();
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The stick is centred first, so the Vertical of 1 below can come only from the right trigger.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickUpdate();
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);  // gas

    // 3000 of 32767 is about 0.09 of the travel and must read as exactly 0, not as a small value.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickUpdate();
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);  // brake

    struct Case { SDL_GameControllerButton button; KeyCode key; };
    // B and Back share Escape, so each pass releases its button before the next; otherwise the
    // second press would not give a fresh down edge.
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, KeyCode::Space}, Case{SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
                          Case{SDL_CONTROLLER_BUTTON_BACK, KeyCode::Escape}, Case{SDL_CONTROLLER_BUTTON_START, KeyCode::P}}) {
        SDL_JoystickSetVirtualButton(joy, c.button, SDL_PRESSED);
        SDL_JoystickUpdate();
        Poll();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << "button " << c.button;
        SDL_JoystickSetVirtualButton(joy, c.button, SDL_RELEASED);
        SDL_JoystickUpdate();
        Poll();
        EXPECT_FALSE(Input::GetKey(c.key)) << "button " << c.button;
    }
    // The stick still rests inside its dead zone, so the full -1 comes from the D-pad alone.
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickUpdate();
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    SDL_JoystickDetachVirtual(index);
    Poll();
    // The D-pad was never released: removing the pad has to take its direction away as well.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(WindowInput, FocusAndBackgroundPauseAndResumeTheApplication) {
    auto* probe = Make("Probe")->AddComponent<PauseProbe>();
    GameObject* hidden = Make("Hidden");
    auto* asleep = hidden->AddComponent<PauseProbe>();
    // An inactive object must not hear of pauses; its list is checked to be empty at the end.
    hidden->SetActive(false);
    // Sends one window event and polls at once, so each focus change is handled in its own frame.
    auto window = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_.window());
        e.window.event = static_cast<Uint8>(id);
        Push(e);
        Poll();
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // told once
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    Push(bg);
    Poll();
    EXPECT_TRUE(window_.Suspended()) << "in the background no frames run";
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    Push(bg);
    Poll();
    EXPECT_FALSE(window_.Suspended());
    // Five events make four calls: the repeated focus loss adds none, while going to the
    // background and coming back add the second true and false.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(asleep->calls.empty());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Poll();
    EXPECT_TRUE(Application::quitRequested());
}

// Whatever is held when the window loses the focus (or the phone goes to the background) is let
// go: the key-up and the button release happen in another program and never reach us, so a held
// arrow key would otherwise keep the sweeper driving on its own.
TEST_F(WindowInput, FocusLossLetsGoOfKeysPointerAndTouches) {
    struct Case { const char* what; Uint32 type; Uint8 windowEvent; };
    // The second case is an application event with no window part, so its windowEvent stays 0.
    const Case cases[] = {{"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
                          {"background", SDL_APP_WILLENTERBACKGROUND, 0}};
    for (const Case& c : cases) {
        Key(SDLK_UP, true);
        // Space is held only to check the up edge, while Up is checked through its held state and
        // the axis.
        Key(SDLK_SPACE, true);
        Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
        Finger(SDL_FINGERDOWN, 4, 0.2f, 0.2f);
        Poll();
        // Fatal checks, because the releases tested below mean nothing unless everything was held
        // to begin with.
        ASSERT_TRUE(Input::GetKey(KeyCode::Up)) << c.what;
        ASSERT_TRUE(Input::GetMouseButton(0)) << c.what;
        ASSERT_EQ(Input::touchCount(), 2) << c.what;

        SDL_Event e{};
        e.type = c.type;
        e.window.windowID = SDL_GetWindowID(window_.window());
        // SDL_Event is a union read according to its type, so filling in the window fields does no
        // harm for the background event.
        e.window.event = c.windowEvent;
        Push(e);
        Poll();
        EXPECT_FALSE(Input::GetKey(KeyCode::Up)) << c.what;
        // Letting go reads as a normal release, with its up edge, so code that waits for the key
        // to come up still gets it.
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space)) << c.what;
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f) << c.what;
        EXPECT_FALSE(Input::GetMouseButton(0)) << c.what;
        EXPECT_TRUE(Input::GetMouseButtonUp(0)) << c.what;
        ASSERT_EQ(Input::touchCount(), 2) << c.what;
        // Canceled rather than Ended, so the game can tell an interrupted touch from a lifted
        // finger. As with lifted ones, the touches last one more frame.
        for (int i = 0; i < Input::touchCount(); ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Canceled) << c.what;
        Poll();
        EXPECT_EQ(Input::touchCount(), 0) << c.what;

        // The late release that arrives on return changes nothing; a new finger is the pointer again.
        Key(SDLK_UP, false);
        // Finger 3 was the pointer before the loss. If the platform still counted it as such,
        // finger 5 would be a plain touch and the button would not go down.
        Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
        Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f);
        Poll();
        EXPECT_TRUE(Input::GetMouseButtonDown(0)) << c.what;
        // 0.25 * 1280 = 320 and 0.5 * 720 = 360, the place of finger 5.
        EXPECT_EQ(Input::mousePosition(), glm::vec2(320, 360)) << c.what;
        Finger(SDL_FINGERUP, 5, 0.25f, 0.5f);
        Key(SDLK_SPACE, false);
        Poll();
        // The first Poll reports finger 5 as ended and the second removes it, so the next case
        // starts with nothing held.
        Poll();
        EXPECT_EQ(Input::touchCount(), 0) << c.what;
    }
}

// A pad pulled out with a button held leaves no key stuck down.
TEST_F(WindowInput, UnpluggedGamepadReleasesItsButtons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Poll();
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);
    // Released triggers keep the pad neutral apart from the two buttons under test.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_JoystickUpdate();
    Poll();
    // Each button sets two keys, a game key and a joystick key: A gives Space and JoystickA, Start
    // gives P and JoystickStart. The press is confirmed here so that the checks after the
    // unplugging prove something.
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    ASSERT_TRUE(Input::GetKey(KeyCode::JoystickStart));
    // The test sends no button release; the key state has to be cleaned up from the removal alone.
    SDL_JoystickDetachVirtual(index);
    Poll();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickA));
    EXPECT_FALSE(Input::GetKey(KeyCode::P));
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickStart));
}

// After the player resizes the window, the screen size and the pointer's bottom-left origin follow.
TEST_F(WindowInput, ResizedWindowMovesThePointerOrigin) {
    SDL_SetWindowSize(window_.window(), 800, 600);
    // The new size is known to the game only after this Poll has handled the resize.
    Poll();
    ASSERT_EQ(Screen::width(), 800);
    ASSERT_EQ(Screen::height(), 600);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = SDL_GetWindowID(window_.window());
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = SDL_PRESSED;
    b.button.x = 10;
    b.button.y = 100;
    Push(b);
    Poll();
    // The flip uses the new height: 600 - 100 = 500. With the old 720 it would give 620.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 500));
    b.type = SDL_MOUSEBUTTONUP;
    b.button.state = SDL_RELEASED;
    Push(b);
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.25f);
    Poll();
    ASSERT_EQ(Input::touchCount(), 1);
    // 0.5 * 800 = 400 and (1 - 0.25) * 600 = 450, so touches follow the new size as the mouse
    // does.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(400, 450));
}

// Two sources of one key (B and Back are both Escape; the keyboard's Space and the pad's A): the
// key stays down until the last of them is let go.
TEST_F(WindowInput, KeyHeldBySeveralSourcesStaysDownUntilTheLastLetsGo) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Poll();
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // Gives each button change a frame of its own, so the checks see the state after every single
    // step.
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy, b, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
        Poll();
    };

    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    // Back still holds Escape although B is up. JoystickB has B as its only source and goes at
    // once, so the shared key must be tracked separately from the button's own key.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickB));
    button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    Key(SDLK_SPACE, true);
    Poll();
    // A presses and releases a key that the keyboard already holds: two sources, then one, so
    // Space stays down. The steps after this let go in the opposite order.
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the keyboard still holds it";
    button(SDL_CONTROLLER_BUTTON_A, true);
    Key(SDLK_SPACE, false);
    Poll();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the pad still holds it";
    // Pulling the pad counts as letting go of its A button, the last source holding Space.
    SDL_JoystickDetachVirtual(index);
    Poll();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(WindowInput, TwoThumbsHoldTwoButtonsAndAThumbThatSlidesOffLetsGo) {
    // Gas at the bottom right, steering at the bottom left, as a phone's driving screen has them.
    Build(R"(<Prefab><GameObject name="UI"><UIRoot virtualWidth="1280" virtualHeight="720"/>
      <GameObject name="Gas"><Transform position="500 -200 0"/><UISprite width="200" height="200"/><UIButton/><UiMessageProbe/></GameObject>
      <GameObject name="Left"><Transform position="-500 -200 0"/><UISprite width="200" height="200"/><UIButton/><UiMessageProbe/></GameObject>
    </GameObject></Prefab>)");
    auto* gas = GameObject::Find("/UI/Gas")->GetComponent<UiMessageProbe>();
    auto* left = GameObject::Find("/UI/Left")->GetComponent<UiMessageProbe>();
    // Input has to be polled before the engine runs its frame, or the buttons would react one
    // frame late.
    auto frame = [&] {
        Poll();
        Engine::Get().RunFrame(1.0f / 60.0f);
    };
    // The UI's size equals the window's and its positions count from the centre, so the Gas button
    // at (500, -200) has its middle at x = 640 + 500 = 1140 and 360 - 200 = 160 from the bottom.
    // The other one lies at x = 140, and each reaches 100 pixels to either side.
    const float y = 1.0f - 160.0f / 720.0f;  // SDL's finger y runs from the top
    frame();
    Finger(SDL_FINGERDOWN, 1, 1140.0f / 1280.0f, y);
    frame();
    Finger(SDL_FINGERDOWN, 2, 140.0f / 1280.0f, y);
    frame();
    EXPECT_EQ(gas->got, (std::vector<std::string>{"OnPress(true)"}));
    EXPECT_EQ(left->got, (std::vector<std::string>{"OnPress(true)"}));
    // 150 lies within the left button's 40 to 240, so no new message may follow; the next move, to
    // 0.5 * 1280 = 640, is well outside.
    Finger(SDL_FINGERMOTION, 2, 150.0f / 1280.0f, y);  // a wobble inside the button holds it
    frame();
    Finger(SDL_FINGERMOTION, 2, 0.5f, y);  // slides off to the middle of the screen
    frame();
    // The release comes when the thumb leaves the button, not when it is lifted, and this must not
    // disturb the other thumb's press.
    EXPECT_EQ(left->got, (std::vector<std::string>{"OnPress(true)", "OnPress(false)"}));
    Finger(SDL_FINGERUP, 2, 0.5f, y);
    frame();
    EXPECT_EQ(left->got.size(), 2u) << "no click for a thumb that slid off";
    EXPECT_EQ(gas->got, (std::vector<std::string>{"OnPress(true)"})) << "the gas stays held throughout";
    Finger(SDL_FINGERUP, 1, 1140.0f / 1280.0f, y);
    frame();
    // Lifted while still on the button, so the release is followed by a click.
    EXPECT_EQ(gas->got, (std::vector<std::string>{"OnPress(true)", "OnPress(false)", "OnClick"}));

    // The second thumb presses while the first is the pointer; the mouse reaches the same buttons.
    gas->got.clear();
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 1140;
    // SDL's mouse y also runs from the top, so 160 from the bottom is 720 - 160.
    m.button.y = 720 - 160;
    Push(m);
    frame();
    m.type = SDL_MOUSEBUTTONUP;
    Push(m);
    frame();
    EXPECT_EQ(gas->got, (std::vector<std::string>{"OnPress(true)", "OnPress(false)", "OnClick"}));
}

TEST_F(WindowInput, TiltKeysTiltTheDeviceAndLetItComeBackLevel) {
    // The setting goes in through Init, so the window from SetUp is closed and opened again with
    // it on.
    window_.Shutdown();
    HostConfig config;
    config.vsync = false;
    config.tiltKeys = true;
    std::string error;
    ASSERT_TRUE(window_.Init(config, error)) << error;
    // The tilt moves with real time, so this really waits: holdFor(600) makes 30 rounds of at
    // least 20 ms, each with a Poll and a FrameSeconds call whose result is not needed.
    auto holdFor = [&](int ms) {
        for (int t = 0; t < ms; t += 20) {
            SDL_Delay(20);
            Poll();
            window_.FrameSeconds();
        }
    };
    Key(SDLK_e, true);
    holdFor(600);
    // At 30 degrees the sideways part of gravity is sin(30) = 0.5.
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f) << "E tilts right, at most 30 degrees";
    EXPECT_NEAR(glm::length(Input::acceleration()), 1.0f, 1e-4f) << "a tilted device still feels 1 g";
    Key(SDLK_e, false);
    // E goes up and Q down in the same frame, so the tilt has to swing from +30 to -30 degrees
    // without resting at level.
    Key(SDLK_q, true);
    holdFor(100);
    // Read early in the swing, when it must have left one limit without having reached the other.
    float x = Input::acceleration().x;
    EXPECT_LT(x, 0.5f);
    EXPECT_GT(x, -0.5f) << "the tilt turns over gradually, not at once";
    holdFor(900);
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-4f);
    Key(SDLK_q, false);
    holdFor(600);
    EXPECT_NEAR(Input::acceleration().x, 0.0f, 1e-4f) << "let go, the device comes back level";
}
