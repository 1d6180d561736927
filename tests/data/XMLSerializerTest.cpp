// The XML record mapping: document layout, round trips, defaults for missing elements, and the
// errors of a document that is not the requested record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GarbageType.h"
#include "data/XMLSerializer.h"

namespace {

// Nested record of TestCar. The test fills it as {20.0f, 0.45f}, so Mass has to stay declared
// before Radius.
struct TestWheel {
    RECORD_CLASS(TestWheel);
    float Mass = 0;
    float Radius = 0;
};
// The strings are the element names in the document, and the order of the calls is the order in
// which they are written.
void TestWheel::Bind(ClassBinder<TestWheel>& b) {
    b.Field("Mass", &TestWheel::Mass);
    b.Field("Radius", &TestWheel::Radius);
}

// Holds one field of each kind the tests cover: list, integer, float, boolean, text, enumeration
// and nested record. The initial values are what remains when a document leaves an element out.
struct TestCar {
    RECORD_CLASS(TestCar);
    std::vector<float> GearRatio;
    int32_t CurrentGear = 0;
    float EngineTorque = 0;
    bool IsFrontWheelDrive = false;
    // Starts true so that a reader which reset missing booleans to false would be noticed.
    bool IsBackWheelDrive = true;
    std::string Label;
    GARBAGE_TYPE Kind = GARBAGE_TYPE::UNKNOWN;
    TestWheel FrontLeftWheel;
};
// Keep this order in step with the expected text of the layout test, which is compared as a whole.
void TestCar::Bind(ClassBinder<TestCar>& b) {
    b.Field("GearRatio", &TestCar::GearRatio);
    b.Field("CurrentGear", &TestCar::CurrentGear);
    b.Field("EngineTorque", &TestCar::EngineTorque);
    b.Field("IsFrontWheelDrive", &TestCar::IsFrontWheelDrive);
    b.Field("IsBackWheelDrive", &TestCar::IsBackWheelDrive);
    b.Field("Label", &TestCar::Label);
    b.Field("Kind", &TestCar::Kind);
    b.Field("FrontLeftWheel", &TestCar::FrontLeftWheel);
}

std::string Text(const XMLSerializer::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Compares the complete output byte for byte, then reads the same bytes back to show that the
// reader accepts what the writer produces.
TEST(XMLSerializer, WritesTheObjectMappingInFieldOrder) {
    TestCar car;
    // 0.1f has no exact binary form, so the expected text also requires the short decimal 0.1 and
    // not a longer expansion.
    car.GearRatio = {3.5f, 0.1f};
    car.CurrentGear = 1;
    car.EngineTorque = 1500;
    car.Label = "a < b";
    car.Kind = GARBAGE_TYPE::LARGE;
    car.FrontLeftWheel = {20.0f, 0.45f};
    // The text begins with the UTF-8 byte order mark. List entries are named after their element
    // type, and each nesting level indents by two spaces.
    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<TestCar xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <GearRatio>\n"
        "    <float>3.5</float>\n"
        "    <float>0.1</float>\n"
        "  </GearRatio>\n"
        "  <CurrentGear>1</CurrentGear>\n"
        "  <EngineTorque>1500</EngineTorque>\n"
        "  <IsFrontWheelDrive>false</IsFrontWheelDrive>\n"
        "  <IsBackWheelDrive>true</IsBackWheelDrive>\n"
        "  <Label>a &lt; b</Label>\n"
        "  <Kind>LARGE</Kind>\n"
        "  <FrontLeftWheel>\n"
        "    <Mass>20</Mass>\n"
        "    <Radius>0.45</Radius>\n"
        "  </FrontLeftWheel>\n"
        "</TestCar>\n";
    EXPECT_EQ(Text(XMLSerializer::Serialize(car)), expected);

    std::optional<TestCar> back = XMLSerializer::Deserialize<TestCar>(XMLSerializer::Serialize(car));
    ASSERT_TRUE(back);
    // This compares the floats exactly, so the short decimals have to restore the very same
    // values.
    EXPECT_EQ(back->GearRatio, car.GearRatio);
    EXPECT_EQ(back->CurrentGear, 1);
    EXPECT_EQ(back->Label, "a < b");
    EXPECT_EQ(back->Kind, GARBAGE_TYPE::LARGE);
    EXPECT_FLOAT_EQ(back->FrontLeftWheel.Radius, 0.45f);
}

TEST(XMLSerializer, MissingElementsKeepTheRecordDefaults) {
    // One document covers several cases: an integer padded with spaces, an element the record does
    // not have, a nested record with only one of its fields, an exponent and an empty list.
    std::optional<TestCar> car = XMLSerializer::Deserialize<TestCar>(std::string_view(
        "<TestCar><CurrentGear> 2 </CurrentGear><Unknown>x</Unknown><FrontLeftWheel><Radius>1e-1</Radius></FrontLeftWheel>"
        "<GearRatio/></TestCar>"));
    ASSERT_TRUE(car);
    EXPECT_EQ(car->CurrentGear, 2);
    EXPECT_TRUE(car->IsBackWheelDrive);
    EXPECT_TRUE(car->GearRatio.empty());
    EXPECT_FLOAT_EQ(car->FrontLeftWheel.Radius, 0.1f);
    // The wheel element is present but has no Mass, so defaults hold inside nested records too.
    EXPECT_FLOAT_EQ(car->FrontLeftWheel.Mass, 0.0f);
}

TEST(XMLSerializer, RejectsWhatIsNotTheRequestedRecord) {
    // The cast selects the overload that takes a pointer to bytes; null gives an empty result.
    EXPECT_FALSE(XMLSerializer::Deserialize<TestCar>(static_cast<const XMLSerializer::Bytes*>(nullptr)));
    struct Case { const char* text; const char* error; };
    // Value errors name the path to the element and count list entries from 0, so the second float
    // is float[1]. In the mismatch case 9 + 13 + 1 bytes precede the closing tag and its "</"
    // takes two more, which gives byte 25.
    const Case cases[] = {
        {"<TestWheel><Mass>1</Mass></TestWheel>", "the document describes 'TestWheel', not 'TestCar'"},
        {"<TestCar><EngineTorque>1,5</EngineTorque></TestCar>", "TestCar/EngineTorque: '1,5': not a number"},
        {"<TestCar><IsBackWheelDrive>yes</IsBackWheelDrive></TestCar>",
         "TestCar/IsBackWheelDrive: 'yes': not a boolean (true or false)"},
        {"<TestCar><GearRatio><float>2</float><float>x</float></GearRatio></TestCar>",
         "TestCar/GearRatio/float[1]: 'x': not a number"},
        {"<TestCar><CurrentGear>99999999999</CurrentGear></TestCar>", "TestCar/CurrentGear: '99999999999': not a 32-bit integer"},
        {"<TestCar><Kind>TINY</Kind></TestCar>", "TestCar/Kind: 'TINY': not a value of the enumeration"},
        {"<TestCar><CurrentGear>1</TestCar>", "malformed XML at byte 25: Start-end tags mismatch"},
        {"", "malformed XML at byte 0: No document element found"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left from the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(XMLSerializer::Deserialize<TestCar>(std::string_view(c.text), &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
