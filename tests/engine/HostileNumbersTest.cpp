// Numbers from files and scripts are checked at the door: finite, within what their field holds
// and the game can use. A bad one is reported with file and line and changes nothing.
#include <cmath>
#include <limits>

#include "app/Query.h"
#include "data/XMLSerializer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "vehicle/CarControlData.h"

using HostileNumbers = EngineFixture;

// Runs each component through a scene text and looks for the expected fragment inside the error
// that comes back. Most fragments stop after the value and the field, so the rest of the wording
// may change without touching the table; those with a range or a type in brackets pin that part
// too.
TEST_F(HostileNumbers, SceneFilesRefuseNumbersTheirFieldsCannotUse) {
    struct Case { const char* component; const char* expected; };
    const Case cases[] = {
        {"<ParticleSystem maxParticles='2000000000'/>", "bad value '2000000000' for maxParticles (expected int from 0 to 10000)"},
        {"<ParticleSystem emissionRate='1e30'/>", "for emissionRate (expected float from 0 to 10000)"},
        {"<ParticleSystem startSize='nan'/>", "bad value 'nan' for startSize"},
        {"<ParticleSystem startSpeed='1e39'/>", "bad value '1e39' for startSpeed"},
        {"<Rigidbody mass='nan'/>", "bad value 'nan' for mass"},
        {"<Rigidbody mass='inf'/>", "bad value 'inf' for mass"},
        {"<Rigidbody mass='-5'/>", "bad value '-5' for mass (expected float from 0.001 to 1e+07)"},
        {"<Rigidbody mass='0'/>", "bad value '0' for mass"},
        {"<WheelCollider radius='1e30'/>", "bad value '1e30' for radius"},
        {"<WheelCollider><suspensionSpring spring='-1'/></WheelCollider>", "bad value '-1' for spring"},
        {"<Transform position='nan 0 0'/>", "bad vector 'nan 0 0' for position"},
        {"<Transform position='1e30 0 0'/>", "position '1e30 0 0' is out of range"},
        {"<Transform scale='1 -inf 1'/>", "bad vector '1 -inf 1' for scale"},
        {"<Probe count='99999999999'/>", "bad value '99999999999' for count (expected int)"},
    };
    for (const Case& c : cases) {
        std::string error = LoadScene(std::string("<Scene>\n<GameObject name='A'>\n") + c.component + "\n</GameObject></Scene>");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.component << "\n got: " << error;
        EXPECT_NE(error.find(":3: "), std::string::npos) << "the line of the element: " << error;
    }
    // The edges themselves are fine.
    EXPECT_EQ(LoadScene("<Scene><GameObject name='A'><ParticleSystem maxParticles='10000' emissionRate='10000'/>"
                        "<Rigidbody mass='0.001'/><Transform position='1000000 0 -1000000'/></GameObject></Scene>"), "");
}

// Checks both directions of TimeSpan: Parse refuses what does not fit, while FromSeconds clamps
// it. A tick is a ten-millionth of a second, as the 15'000'000 ticks for 1.5 seconds at the end
// show.
TEST_F(HostileNumbers, DurationsParseWithoutOverflowAndRefuseBadComponents) {
    struct Case { const char* text; bool ok; int64_t ticks; };
    // The negative range reaches one tick further than the positive one, so the digits ending in
    // 4775808 parse with a minus sign and overflow without it. A parser that built the positive
    // value first and then negated it would lose the first row. In the third row 01:02:03.5 is
    // 3600 + 120 + 3 = 3723 seconds plus half a second, 5'000'000 ticks.
    const Case cases[] = {
        {"-10675199.02:48:05.4775808", true, std::numeric_limits<int64_t>::min()},
        {"10675199.02:48:05.4775807", true, std::numeric_limits<int64_t>::max()},
        {"01:02:03.5", true, 3723 * TimeSpan::TicksPerSecond + 5'000'000},
        {"-00:00:01", true, -TimeSpan::TicksPerSecond},
        {"10675199.02:48:05.4775808", false, 0},
        {"-10675199.02:48:05.4775809", false, 0},
        {"99999999999.00:00:00", false, 0},
        {"99999999999999999999.00:00:00", false, 0},
        {"0:-30:-30", false, 0},
        {"+0:00:30", false, 0},
        {"00:60:00", false, 0},
        {"24:00:00", false, 0},
        {"00:00:00.12345678", false, 0},
        {"00: 01:00", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // 42 is a marker that no row yields. A refused text must leave it in place, so a caller's
        // earlier value survives a failed parse; the 0 in the refused rows is not compared.
        TimeSpan t{42};
        EXPECT_EQ(TimeSpan::Parse(c.text, t), c.ok) << c.text;
        EXPECT_EQ(t.ticks, c.ok ? c.ticks : 42) << c.text;
        TimeSpan back;
        if (c.ok) {
            // ToString has to give text that Parse accepts and that leads to the same tick. This
            // includes the smallest value, whose positive counterpart does not fit in 64 bits.
            EXPECT_TRUE(TimeSpan::Parse(t.ToString(), back) && back == t) << "reads back: " << t.ToString();
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Conversion from a double has no way to report failure, so values beyond the range stop at
    // the nearest end and NaN becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(1e30), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(-inf), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::FromSeconds(nan).ticks, 0);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).ticks, 15'000'000);
}

// Tries the same kinds of bad number by two other ways in: query::Write, which returns false with
// a message, and direct calls from code, where a refusal shows only in the value that stays.
TEST_F(HostileNumbers, ScriptsAndCodeCannotSetWhatFilesCannot) {
    ASSERT_EQ(LoadScene("<Scene><GameObject name='Car'><Rigidbody mass='1200'/><ParticleSystem/></GameObject></Scene>"), "");
    std::string error;
    for (const char* bad : {"nan", "-1", "1e30"}) {
        EXPECT_FALSE(query::Write("Car:Rigidbody.mass", bad, error)) << bad;
        EXPECT_NE(error.find("expected float from"), std::string::npos) << error;
    }
    EXPECT_FALSE(query::Write("Car:ParticleSystem.maxParticles", "99999999", error));
    EXPECT_FALSE(query::Write("Car:Transform.position", "0 nan 0", error));
    // Besides proving that a good write passes, this sets the position that the refused
    // SetPosition further down must leave alone.
    EXPECT_TRUE(query::Write("Car:Transform.position", "1 2 3", error)) << error;

    GameObject* car = GameObject::Find("Car");
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 1200.0f);
    // Both calls must be ignored, not clamped: the mass stays at the 1200 loaded from the scene,
    // neither NaN nor the lower limit.
    rb->SetMass(std::numeric_limits<float>::quiet_NaN());
    rb->SetMass(-3.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 1200.0f);
    // One infinite component refuses the whole vector. Had the two zeros been stored, the position
    // would no longer read 1 2 3.
    car->transform()->SetPosition(glm::vec3(std::numeric_limits<float>::infinity(), 0, 0));
    car->transform()->SetLocalScale(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(car->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(car->transform()->localScale(), glm::vec3(1));

    ParticleSystem* ps = car->GetComponent<ParticleSystem>();
    // These are plain fields, so no setter can refuse the assignment, and the limit has to be
    // applied while the system runs. At 1e30 particles a second even a short step asks for more
    // than an int can count.
    ps->maxParticles = 2'000'000'000;  // set from code: still held to the cap
    ps->emissionRate = 1e30f;
    ps->Play();
    Step(3);
    EXPECT_LE(ps->particleCount(), ParticleSystem::kMaxParticles);
}

// Starts from a tuning record that loads, spoils one value at a time and expects the whole record
// to be refused. Each failure then has a single cause.
TEST_F(HostileNumbers, TuningRecordsRefuseValuesOutsidePhysicalSense) {
    const std::string shipped = [] {
        std::string text;
        EXPECT_TRUE(Resources::LoadText("raw/Sweeper_Mini", text));
        return text;
    }();
    // Without this check a record that was refused for some other reason would make the cases
    // below pass for nothing.
    ASSERT_TRUE(XMLSerializer::Deserialize<CarControlData>(shipped).has_value());
    struct Case { const char* from; const char* to; const char* expected; };
    const Case cases[] = {
        {"<Radius>0.32</Radius>", "<Radius>1e30</Radius>", "FrontLeftWheel/Radius: '1e30': out of range"},
        {"<Mass>18</Mass>", "<Mass>NaN</Mass>", "FrontLeftWheel/Mass: 'NaN': out of range"},
        {"<Mass>18</Mass>", "<Mass>-18</Mass>", "out of range"},
        {"<EngineTorque>6470</EngineTorque>", "<EngineTorque>INF</EngineTorque>", "EngineTorque: 'INF': out of range"},
        {"<brakeTorque>1410</brakeTorque>", "<brakeTorque>-1410</brakeTorque>", "brakeTorque"},
        {"<MaxSteeringAngle>34</MaxSteeringAngle>", "<MaxSteeringAngle>720</MaxSteeringAngle>", "MaxSteeringAngle"},
    };
    // Only the first match is replaced. The expected path FrontLeftWheel/Radius therefore also
    // relies on that wheel being the first in the text with this radius.
    for (const Case& c : cases) {
        std::string text = shipped;
        size_t at = text.find(c.from);
        // Stops the test when the shipped values are retuned and the text to replace is gone; the
        // table then needs the new numbers.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::string error;
        EXPECT_FALSE(XMLSerializer::Deserialize<CarControlData>(text, &error).has_value()) << c.to;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.to << "\n got: " << error;
    }
    // Dereferenced without a check because the same text has already passed the assertion above.
    CarControlData record = *XMLSerializer::Deserialize<CarControlData>(shipped);
    // Validate also works on a record changed in memory, with no XML involved, and names the array
    // element by its index.
    record.GearRatio[1] = 1e9f;
    EXPECT_NE(record.Validate().find("GearRatio[1]"), std::string::npos);
}
