// Messages by name: receivers, argument kinds, required receivers, destruction during dispatch.
#include <algorithm>

#include "engine/Probe.h"
#include "support/EngineFixture.h"

namespace {
class Messages : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The event list is one static shared by the whole test program, so whatever an earlier
        // test left is dropped before the first comparison.
        ProbeEvents().clear();
    }
    // Filters the recorded events by the text Ping, which also matches QuietPing, then empties the
    // whole list. Lifecycle events such as Awake are thrown away with it, and a second call in a
    // row returns nothing.
    std::vector<std::string> Pings() {
        std::vector<std::string> out;
        for (const std::string& e : ProbeEvents())
            if (e.find("Ping") != std::string::npos) out.push_back(e);
        ProbeEvents().clear();
        return out;
    }
};
using Events = std::vector<std::string>;
const MessageId kPing("Ping");
}  // namespace

TEST_F(Messages, EveryComponentWithAMatchingHandlerReceives) {
    GameObject* go = Make("M");
    go->AddComponent<Probe>()->label = "one";
    go->AddComponent<QuietProbe>();
    go->AddComponent<Probe>()->label = "two";
    struct Case { MsgArg arg; Events expected; };
    std::string text = "hello";
    // QuietProbe binds only a Ping without an argument, so M answers the first row alone.
    // Receivers answer in the order their components were added.
    const Case cases[] = {
        {MsgArg{}, {"one:Ping", "M:QuietPing", "two:Ping"}},
        {MakeArg(true), {"one:PingBool:true", "two:PingBool:true"}},
        {MakeArg(ProbeColour::Blue), {"one:PingColour:Blue", "two:PingColour:Blue"}},
        {MakeArg(text), {"one:PingText:hello", "two:PingText:hello"}},
        {MakeArg(int32_t{3}), {}},  // nobody takes an int: skipped silently
    };
    for (const Case& c : cases) {
        go->SendMessage(kPing, c.arg);
        EXPECT_EQ(Pings(), c.expected);
    }
    EXPECT_EQ(Log::Captured().find("no receiver"), std::string::npos);
}

TEST_F(Messages, RequiredReceiverLogsWhenNobodyAnswers) {
    GameObject* go = Make("Lonely");
    go->AddComponent<QuietProbe>();
    EXPECT_FALSE(go->SendMessage(kPing, MakeArg(1.5f), SendMessageOptions::RequireReceiver));
    EXPECT_NE(Log::Captured().find("SendMessage Ping has no receiver on Lonely"), std::string::npos);
    // Without this, the message logged above would make the empty-log check below fail.
    Log::ClearCapture();
    EXPECT_TRUE(go->SendMessage(kPing, SendMessageOptions::RequireReceiver));
    EXPECT_TRUE(Log::Captured().empty());
    go->SetActive(false);
    EXPECT_FALSE(go->SendMessage(kPing)) << "inactive objects receive nothing";
}

TEST_F(Messages, ReceiverDestroyedDuringDispatchIsSkipped) {
    GameObject* go = Make("D");
    Probe* first = go->AddComponent<Probe>();
    first->label = "first";
    go->AddComponent<Probe>()->label = "second";
    // Ping records before it destroys, so first still shows up, and removing it must not cost
    // second its turn.
    first->destroySelfOnPing = true;
    go->SendMessage(kPing);
    EXPECT_EQ(Pings(), (Events{"first:Ping", "second:Ping"}));

    // A handler that destroys a later receiver's object: that receiver is skipped.
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    Probe* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    // B is a child of A and would be reached after it. A's handler destroys B first, which leaves
    // A:Ping as the only event.
    pa->destroyOnPing.Reset(b);
    a->BroadcastMessage(kPing);
    EXPECT_EQ(Pings(), (Events{"A:Ping"}));
}

TEST_F(Messages, TextArgumentsPickTheHandlerThatReadsThem) {
    GameObject* go = Make("T");
    go->AddComponent<Probe>();
    std::string blue = "Blue", yes = "true", words = "some words";
    // Each text goes to the handler whose type can read it: Blue is a ProbeColour name, true is a
    // bool, and null means no argument. The string handler could take Blue and true as well, but
    // gets only text that fits neither.
    go->SendMessageText(kPing, &blue);
    go->SendMessageText(kPing, &yes);
    go->SendMessageText(kPing, nullptr);
    EXPECT_EQ(Pings(), (Events{"T:PingColour:Blue", "T:PingBool:true", "T:Ping"}));
    go->SendMessageText(kPing, &words);
    EXPECT_EQ(Pings(), (Events{"T:PingText:some words"}));
}
