// Tuning records: the shipped six, the document format, the authoring save, and what a car does
// when its record is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/XMLSerializer.h"
#include "platform/engine/StoredSettings.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"
#include "vehicle/CarControll.h"

namespace {

// Exercises tuning records from document to driving car. Records are read with XMLSerializer,
// either directly in a test or by a CarControll built from a small prefab, and the two results are
// compared. Tests that need files of their own switch the content root to a private folder, write
// records into its raw directory and then build a car that names them. Saving goes to the data
// directory instead, so the tests look in both places.
const char* kSweeperNames[] = {"Sweeper_Mini", "Sweeper_Compact", "Sweeper_City",
                               "Sweeper_Vacuum", "Sweeper_Heavy", "Sweeper_Titan"};

// Builds a minimal car around the given record name. The wheel attributes refer to the child
// objects by name, so FL, FR, RL and RR must match in both places. Gravity is off because these
// tests build no ground to stand on.
std::string CarXml(const std::string& sweeperName) {
    return R"(<Prefab><GameObject name="Car" layer="PlayerCar">
      <Rigidbody mass="1000" useGravity="false"/>
      <CarControll SweeperName=")" + sweeperName + R"(" FrontLeftWheel="FL" FrontRightWheel="FR" BackLeftWheel="RL" BackRightWheel="RR"/>
      <GameObject name="FL"><WheelCollider/></GameObject><GameObject name="FR"><WheelCollider/></GameObject>
      <GameObject name="RL"><WheelCollider/></GameObject><GameObject name="RR"><WheelCollider/></GameObject>
    </GameObject></Prefab>)";
}

// Fixture with an optional private content folder. UseOwnContent must run before WriteRaw, which
// builds its path from ownContent_ and would otherwise start from an empty string.
class TuningRecordTest : public EngineFixture {
protected:
    /// A content folder of this test's own, holding raw/<name>.xml files.
    void UseOwnContent() {
        ownContent_ = dataDir() + "/content";
        std::filesystem::create_directories(ownContent_ + "/raw");
        // From here on resources are looked up in this folder, so a test sees just the records it
        // wrote itself.
        Resources::SetContentRoot(ownContent_);
    }
    void WriteRaw(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a car tries to load it.
        std::ofstream(ownContent_ + "/raw/" + name + ".xml") << text;
    }
    std::string ownContent_;
};

TEST_F(TuningRecordTest, EveryShippedRecordLoadsAndAppliesItsWheels) {
    for (const char* name : kSweeperNames) {
        std::string text;
        // The test reads the record itself first; the values it gets are the yardstick for the
        // wheels of the car built below.
        ASSERT_TRUE(Resources::LoadText(std::string("raw/") + name, text)) << name;
        std::string error;
        auto record = XMLSerializer::Deserialize<CarControlData>(text, &error);
        ASSERT_TRUE(record) << name << ": " << error;
        // An empty string from Validate means that nothing is wrong; otherwise the text names the
        // problem.
        EXPECT_EQ(record->Validate(), "") << name;
        EXPECT_GE(record->GearRatio.size(), 2u) << name;

        GameObject* root = Build(CarXml(name));
        // The car is given one step before its record and wheels are looked at.
        Step();
        CarControll* car = root->GetComponent<CarControll>();
        ASSERT_TRUE(car->HasCarControlData()) << name << "\n" << Log::Captured();
        // The names differ between record and collider: SupressionDistance goes to
        // suspensionDistance, while Spring, Damper and TargetPosition go into the suspensionSpring
        // member.
        const WheelCollider* rl = car->BackLeftWheel.Get();
        EXPECT_FLOAT_EQ(rl->radius, record->RearLeftWheel.Radius) << name;
        EXPECT_FLOAT_EQ(rl->mass, record->RearLeftWheel.Mass) << name;
        EXPECT_FLOAT_EQ(rl->suspensionDistance, record->RearLeftWheel.SupressionDistance) << name;
        EXPECT_FLOAT_EQ(rl->suspensionSpring.spring, record->RearLeftWheel.Spring) << name;
        EXPECT_FLOAT_EQ(rl->suspensionSpring.damper, record->RearLeftWheel.Damper) << name;
        EXPECT_FLOAT_EQ(rl->suspensionSpring.targetPosition, record->RearLeftWheel.TargetPosition) << name;
        // Removes the car at once, so that the next record is tested without the previous car in
        // the world.
        DestroyImmediate(root);
    }
}

TEST_F(TuningRecordTest, DocumentLayoutAndDefaults) {
    // Leaves out many fields on purpose, to show that a partial document still loads and the
    // absent ones keep their defaults.
    const std::string doc = R"(<?xml version="1.0" encoding="utf-8"?>
<CarControlData xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <GearRatio><float>3.5</float><float>1.25</float></GearRatio>
  <CurrentGear>1</CurrentGear>
  <EngineTorque>1200.5</EngineTorque>
  <IsFrontWheelDrive>true</IsFrontWheelDrive>
  <RearLeftWheel><Mass>30</Mass><Radius>0.4</Radius><WheelDampingRate>0.7</WheelDampingRate>
    <ForceAppPointDistance>0.2</ForceAppPointDistance><TargetPosition>0.3</TargetPosition></RearLeftWheel>
</CarControlData>)";
    auto record = XMLSerializer::Deserialize<CarControlData>(doc);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GearRatio, (std::vector<float>{3.5f, 1.25f}));
    EXPECT_EQ(record->CurrentGear, 1);
    EXPECT_FLOAT_EQ(record->EngineTorque, 1200.5f);
    EXPECT_TRUE(record->IsFrontWheelDrive);
    EXPECT_TRUE(record->IsBackWheelDrive);  // absent: the record's default
    EXPECT_FLOAT_EQ(record->RearLeftWheel.WheelDampingRate, 0.7f);

    // Serialising writes the fields in declaration order, wheels last.
    const XMLSerializer::Bytes bytes = XMLSerializer::Serialize(*record);
    const std::string text(bytes.begin(), bytes.end());
    // The offsets stand for the order of writing: a smaller offset means the element comes earlier
    // in the document.
    const size_t gear = text.find("<GearRatio>"), pitch = text.find("<EngineMinPitchValue>"),
                 wheel = text.find("<FrontLeftWheel>"), last = text.find("<RearRightWheel>");
    ASSERT_NE(gear, std::string::npos);
    EXPECT_LT(gear, pitch);
    EXPECT_LT(pitch, wheel);
    EXPECT_LT(wheel, last);
    EXPECT_NE(text.find("<float>3.5</float>"), std::string::npos);
}

TEST_F(TuningRecordTest, SaveAfterLoadWritesTheLoadedValuesAndKeepsStoredOnlyFields) {
    UseOwnContent();
    CarControlData d;
    d.GearRatio = {3.0f, 2.0f};
    d.MaxEngineRPM = 3000.0f;
    d.EngineTorque = 900.0f;
    // All four wheels get the same values, and these differ from one field to another, so a
    // mixed-up pair of fields would show.
    for (WheelColliderData* w : {&d.FrontLeftWheel, &d.FrontRightWheel, &d.RearLeftWheel, &d.RearRightWheel}) {
        w->Mass = 25.0f;
        w->Radius = 0.45f;
        w->WheelDampingRate = 0.33f;
        w->SupressionDistance = 0.2f;
        w->ForceAppPointDistance = 0.12f;
        w->Spring = 41000.0f;
        w->Damper = 3900.0f;
        w->TargetPosition = 0.4f;
    }
    // These bytes are the reference for two later checks: the content file must still equal them
    // after the save, and the saved record must equal them once the edits are undone.
    const XMLSerializer::Bytes original = XMLSerializer::Serialize(d);
    WriteRaw("Sweeper_Test", std::string(original.begin(), original.end()));

    GameObject* root = Build(CarXml("Sweeper_Test"));
    Step();
    CarControll* car = root->GetComponent<CarControll>();
    ASSERT_TRUE(car->HasCarControlData()) << Log::Captured();
    // Stored-only wheel fields never reach the wheel.
    EXPECT_NE(car->FrontLeftWheel->forceAppPointDistance, 0.12f);
    // Edits two values in the live data, so the saved file can be told apart from the one that was
    // loaded.
    car->carControlData.CurrentGear = 1;
    car->carControlData.EngineRPM = 1234.0f;
    car->SaveCarControlData();

    // Saved into the data directory; the shipped record in content stays as it was.
    std::string saved, shipped;
    ASSERT_TRUE(ReadFile(dataDir() + "/raw/Sweeper_Test.xml", saved));
    ASSERT_TRUE(Resources::LoadText("raw/Sweeper_Test", shipped));
    EXPECT_EQ(shipped, std::string(original.begin(), original.end()));
    auto back = XMLSerializer::Deserialize<CarControlData>(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CurrentGear, 1);
    EXPECT_FLOAT_EQ(back->EngineRPM, 1234.0f);
    // Takes back the two edits and serialises again. Byte equality then proves that nothing else
    // changed on the way through the car, including wheel fields such as WheelDampingRate 0.33
    // that the save could lose.
    back->CurrentGear = 0;
    back->EngineRPM = 0.0f;
    const XMLSerializer::Bytes again = XMLSerializer::Serialize(*back);
    EXPECT_EQ(std::string(again.begin(), again.end()), std::string(original.begin(), original.end()));
    // No temporary file may be left beside the finished record.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/raw/Sweeper_Test.xml.tmp"));
    // The next sweeper of that name drives on the tuned record.
    GameObject* next = Build(CarXml("Sweeper_Test"));
    Step();
    ASSERT_TRUE(next->GetComponent<CarControll>()->HasCarControlData()) << Log::Captured();
    // The content copy still holds gear 0, so reading 1 shows that the copy in the data directory
    // is preferred.
    EXPECT_EQ(next->GetComponent<CarControll>()->carControlData.CurrentGear, 1);

    // A name that is not a plain file name saves nothing outside raw/ and says why.
    car->SweeperName = "../Sweeper_Test";
    // Drops earlier messages, so the text found below must come from this save.
    Log::ClearCapture();
    car->SaveCarControlData();
    EXPECT_FALSE(std::filesystem::exists(ownContent_ + "/Sweeper_Test.xml"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Sweeper_Test.xml"));
    EXPECT_NE(Log::Captured().find("not a plain file name"), std::string::npos) << Log::Captured();
}

TEST_F(TuningRecordTest, MissingOrBrokenRecordParksTheCarWithOneClearError) {
    UseOwnContent();
    // The base record for the cases below: one gear, a top engine speed, and mass and radius for
    // the wheels. Each derived case then spoils a single thing in it.
    const std::string good = [] {
        CarControlData d;
        d.GearRatio = {3.0f};
        d.MaxEngineRPM = 3000.0f;
        for (WheelColliderData* w : {&d.FrontLeftWheel, &d.FrontRightWheel, &d.RearLeftWheel, &d.RearRightWheel}) {
            w->Mass = 20.0f;
            w->Radius = 0.4f;
        }
        XMLSerializer::Bytes b = XMLSerializer::Serialize(d);
        return std::string(b.begin(), b.end());
    }();
    // Cuts out one element, from its opening tag through its closing tag. The search for the
    // closing tag starts at the opening one, and adding the length of the closing tag removes that
    // as well.
    auto without = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t a = s.find(from), b = s.find(to, a) + to.size();
        return s.erase(a, b - a);
    };
    struct Case { const char* name; std::string text; const char* mentions; };
    // Each row gives a record name, its text and a word the error must contain. An empty text
    // stands for a record that does not exist. The bad gear replaces the 14 characters of
    // "<CurrentGear>0" with gear 4, which is out of range for a record with one gear.
    const Case cases[] = {
        {"Sweeper_Missing", "", "missing"},
        {"Sweeper_NotXml", "<CarControlData><GearRatio>", "cannot be read"},
        {"Sweeper_BadNumber", "<CarControlData><EngineTorque>lots</EngineTorque></CarControlData>", "EngineTorque"},
        {"Sweeper_OtherType", "<GameSettings/>", "cannot be read"},
        {"Sweeper_NoGears", without("<GearRatio>", "</GearRatio>"), "GearRatio"},
        {"Sweeper_BadGear", [&] { std::string s = good; s.replace(s.find("<CurrentGear>0"), 14, "<CurrentGear>4"); return s; }(), "CurrentGear"},
        {"Sweeper_NoWheel", without("<RearLeftWheel>", "</RearLeftWheel>"), "RearLeftWheel"},
    };
    for (const Case& c : cases) {
        if (!c.text.empty()) WriteRaw(c.name, c.text);
        // Cleared for each case, because the check for a single report counts within this car's
        // messages.
        Log::ClearCapture();
        GameObject* root = Build(CarXml(c.name));
        // Full throttle, so that zero motor torque below means the car refuses to drive and not
        // that nobody asked it to.
        Input::SetAxisSource("Vertical", Input::kScriptSource, 1.0f);
        // Several steps, so an error repeated on each update would appear more than once in the
        // log.
        Step(5, 0.02f);
        CarControll* car = root->GetComponent<CarControll>();
        EXPECT_FALSE(car->HasCarControlData()) << c.name;
        const std::string log = Log::Captured();
        const std::string resource = std::string("raw/") + c.name;
        EXPECT_NE(log.find(resource), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.mentions), std::string::npos) << c.name << ": " << log;
        const std::string line = "Tuning record \"" + resource + "\"";
        // The first and last occurrence have the same position unless the line was logged twice.
        // That it was reported at all follows from the search for the resource name above.
        EXPECT_EQ(log.find(line), log.rfind(line)) << c.name << " reported more than once: " << log;
        for (WheelCollider* w : {car->FrontLeftWheel.Get(), car->FrontRightWheel.Get(), car->BackLeftWheel.Get(),
                                 car->BackRightWheel.Get()}) {
            EXPECT_EQ(w->motorTorque, 0.0f) << c.name;
            // The car must be held by its brakes as well as being without drive, on all four
            // wheels.
            EXPECT_GE(w->brakeTorque, 100000.0f) << c.name;
        }
        DestroyImmediate(root);
    }
}

}  // namespace
