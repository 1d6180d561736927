// Automation queries over bound fields: records, arrays, pointers, properties, calls, comparisons.
#include <memory>

#include "app/Query.h"
#include "engine/Probe.h"
#include "support/EngineFixture.h"

namespace {
// A record whose defaults are visible in query results. IsLocked starts as true and Best as the
// longest duration, so a slot that leaves Best out reads 10675199.02:48:05.4775807.
struct MissionSlot {
    RECORD_CLASS(MissionSlot);
    bool IsLocked = true;
    TimeSpan Best = TimeSpan::MaxValue();
    int Reward = 0;
};
// The quoted names are the ones that prefab attributes and query paths use. Renaming one here
// breaks the texts in the tests, while renaming the C++ member alone does not.
void MissionSlot::Bind(ClassBinder<MissionSlot>& b) {
    b.Field("IsLocked", &MissionSlot::IsLocked);
    b.Field("Best", &MissionSlot::Best);
    b.Field("Reward", &MissionSlot::Reward);
}

// Offers queries one member of each kind: an array of records, an owned record that may be null, a
// vector, a counter, a computed property and two callable methods.
class Ledger : public Component {
    COMPONENT_CLASS(Ledger);
    std::vector<MissionSlot> Slots;
    std::unique_ptr<MissionSlot> Current;
    glm::vec3 Offset{0.5f, 0.0f, -2.0f};
    int calls = 0;
    // Returns a copy, so a write to one of its fields would be lost. That is why the write to
    // FirstSlot.Reward is expected to fail. An empty array gives a default slot.
    MissionSlot FirstSlot() const { return Slots.empty() ? MissionSlot{} : Slots[0]; }
    void Reset() { ++calls; }
    void Add(int32_t n) { calls += n; }
};
REGISTER_COMPONENT(Ledger);
// FirstSlot is bound with a getter only, and Reset and Add are bound as messages, which makes them
// reachable through query::Call.
void Ledger::Bind(ClassBinder<Ledger>& b) {
    b.Inherit<Component>();
    b.Field("Slots", &Ledger::Slots);
    b.Field("Current", &Ledger::Current);
    b.Field("Offset", &Ledger::Offset);
    b.Field("calls", &Ledger::calls);
    b.Property("FirstSlot", &Ledger::FirstSlot);
    b.Message("Reset", &Ledger::Reset);
    b.Message("Add", &Ledger::Add);
}

using Queries = EngineFixture;

// Folds result and error into one string, so a single table can hold values and failures side by
// side.
std::string Read(const std::string& q) {
    std::string v, e;
    return query::Read(q, v, e) ? v : "error: " + e;
}
}  // namespace

TEST_F(Queries, ReadPathsThroughRecordsArraysAndPointers) {
    // The first slot omits Best and the second omits Reward, so the table can tell defaults from
    // values read out of the file.
    GameObject* go = Build(R"(<Prefab><GameObject name="Book" tag="GameData"><Ledger>
        <Slots><Item IsLocked="false" Reward="10"/><Item Best="00:01:30.5"/></Slots>
      </Ledger></GameObject></Prefab>)");
    ASSERT_TRUE(go);
    Ledger* l = go->GetComponent<Ledger>();
    const std::pair<std::string, std::string> cases[] = {
        {"#GameData:Ledger.Slots[0].IsLocked", "false"},
        {"Book:Ledger.Slots[0].Reward", "10"},
        {"Book:Ledger.Slots[1].Best", "00:01:30.5000000"},
        {"Book:Ledger.Slots[0].Best", "10675199.02:48:05.4775807"},
        {"Book:Ledger.Offset", "0.5 0 -2"},
        {"Book:Ledger.Current", "null"},
        {"Book:Ledger.Current.Reward", "error: MissionSlot is null before .Reward"},
        {"Book:Ledger.Slots[2].Reward", "error: index 2 out of range (size 2)"},
        {"Book:Ledger.Nope", "error: Ledger has no field Nope"},
        {"Book:Rigid.mass", "error: Book has no component Rigid"},
        {"Book:Ledger.FirstSlot.Reward", "10"},
        {"Book.active", "true"},
        {"Missing.exists", "false"},
    };
    for (const auto& [q, expected] : cases) EXPECT_EQ(Read(q), expected) << q;
    // The path that failed on the null pointer now gives a value, which shows that the pointer is
    // followed anew for each query.
    l->Current = std::make_unique<MissionSlot>();
    l->Current->Reward = 7;
    EXPECT_EQ(Read("Book:Ledger.Current.Reward"), "7");
}

TEST_F(Queries, WriteAndCallByName) {
    GameObject* go = Build(R"(<Prefab><GameObject name="Book"><Ledger/>
        <GameObject name="Page"><Probe/></GameObject></GameObject></Prefab>)");
    ASSERT_TRUE(go);
    std::string e;
    EXPECT_TRUE(query::Write("Book/Page:Probe.colour", "Green", e)) << e;
    // The relative path starts from Page, the object that holds the probe, so .. means Book.
    // Reading the reference gives the name of its object.
    EXPECT_TRUE(query::Write("Book/Page:Probe.target", "..", e)) << e;
    EXPECT_TRUE(query::Write("Book:Transform.position", "1 2 3", e)) << e;
    EXPECT_FALSE(query::Write("Book:Ledger.FirstSlot.Reward", "3", e)) << "a property's copy is not writable";
    EXPECT_FALSE(query::Write("Book/Page:Probe.count", "lots", e));
    EXPECT_EQ(e, "bad value 'lots' (expected int)");
    EXPECT_EQ(Read("Book/Page:Probe.colour"), "Green");
    EXPECT_EQ(Read("Book/Page:Probe.target"), "Book");
    // Only Book was moved. Page has no offset of its own, so its position follows its parent and
    // reads the same.
    EXPECT_EQ(Read("Book/Page:Transform.position"), "1 2 3");
    std::string three = "3";
    EXPECT_TRUE(query::Call("Book:Ledger.Reset", nullptr, e)) << e;
    EXPECT_TRUE(query::Call("Book:Ledger.Add", &three, e)) << e;
    // A null argument pointer means that none was given. Add needs one, so the call must fail and
    // not fall back on a number.
    EXPECT_FALSE(query::Call("Book:Ledger.Add", nullptr, e));
    // One from Reset and three from Add; the refused call adds nothing.
    EXPECT_EQ(go->GetComponent<Ledger>()->calls, 4);
}

TEST_F(Queries, ComparisonsReadNumbersColoursAndDurationsAsSuch) {
    struct Case { const char* actual; const char* op; const char* expected; bool result; };
    // As text, 10 would sort before 9 and a day before 23:59:59. Equality needs a small tolerance:
    // 80 in hex is 128 / 255, about 0.502, and must match 0.5, while fe is 254 / 255, about 0.996,
    // and must differ from 1. A colour without alpha counts as opaque.
    const Case cases[] = {
        {"10", ">", "9", true},  {"10", "<", "9", false}, {"0.1", "==", "0.10000000149", true},
        {"1 2 3", "==", "1 2 3.00001", true}, {"abc", "contains", "b", true}, {"abc", "!=", "abc", false},
        {"true", "==", "true", true},
        // colours in either written form
        {"1 0 0 1", "==", "#ff0000", true}, {"1 0 0 1", "==", "#FF0000FF", true}, {"1 0 0 0.5", "==", "#ff000080", true},
        {"1 0 0 1", "==", "#fe0000", false}, {"1 0 0", "==", "1 0 0 1", true}, {"0 0 1 1", "!=", "#0000ff", false},
        // durations as durations, not as text
        {"00:01:05", ">", "00:00:59", true}, {"1.00:00:00", ">", "23:59:59.9999999", true},
        {"-00:00:01", "<", "00:00:00", true}, {"00:01:00", "==", "00:01:00.0000000", true},
        {"10675199.02:48:05.4775807", ">=", "00:01:30", true},
    };
    for (const Case& c : cases) {
        bool r = false;
        std::string e;
        // The return value says whether the two texts can be compared at all; the answer itself
        // arrives in r.
        ASSERT_TRUE(query::Compare(c.actual, c.op, c.expected, r, e)) << e;
        EXPECT_EQ(r, c.result) << c.actual << " " << c.op << " " << c.expected;
    }
    bool r;
    std::string e;
    // Order needs a number or a duration on both sides. Here the call itself fails, so r is not
    // looked at.
    EXPECT_FALSE(query::Compare("abc", "<", "3", r, e));
    EXPECT_FALSE(query::Compare("00:01:00", "<", "soon", r, e));
}

TEST_F(Queries, ValuesPrintInTheirDocumentedForms) {
    // Some inputs differ from their printed form on purpose: 3;1;4 gains brackets and spaces, -0
    // loses its sign, and a duration is padded to seven decimals. The minus of a duration covers
    // all of it, days and time alike.
    GameObject* go = Build(R"(<Prefab><GameObject name="P">
        <Probe label="two words" speed="0.1" colour="Blue" numbers="3;1;4" target="/P"/>
        <Ledger Offset="-0 1 -2.5"><Slots><Item Best="-1.02:03:04.5"/></Slots></Ledger></GameObject></Prefab>)");
    ASSERT_TRUE(go);
    go->transform()->SetEulerAngles({0, 90, 0});
    // Three steps of a quarter second make exactly 0.75, since 0.25 has an exact binary form; the
    // time can therefore be compared as text.
    Step(3, 0.25f);
    const std::pair<std::string, std::string> cases[] = {
        {"P:Probe.label", "two words"},
        {"P:Probe.speed", "0.1"},
        {"P:Probe.count", "0"},
        {"P:Probe.colour", "Blue"},
        {"P:Probe.numbers", "[3; 1; 4]"},
        {"P:Probe.target", "P"},
        {"P:Probe.other", "null"},
        {"P:Probe.enabled", "true"},
        {"P:Ledger.Slots[0].Best", "-1.02:03:04.5000000"},
        {"P:Transform.rotation", "0 90 0"},
        {"P:Transform.localScale", "1 1 1"},
        {"P:Ledger.Offset", "0 1 -2.5"},
        {"time", "0.75"},
        {"frame", "3"},
        {"scene", "-1"},
    };
    for (const auto& [q, expected] : cases) EXPECT_EQ(Read(q), expected) << q;
}
