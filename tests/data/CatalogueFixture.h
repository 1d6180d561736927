// A headless engine whose content root holds a catalogue written by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/EngineFixture.h"

// Gives each test a private content directory under the engine's data directory and fills it with
// catalogue XML. Static helpers build single elements as text; a test joins them into sections and
// hands them to a write method, which replaces the previous catalogue file. The catalogue has to
// be written before a loader or profile that should see it runs.
class CatalogueFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        contentDir_ = dataDir() + "/content";
        // The directory must exist first, because an output stream creates a file but no missing
        // parent directories.
        std::filesystem::create_directories(contentDir_ + "/raw");
        Resources::SetContentRoot(contentDir_);
    }

    /// Writes raw/GameSettings.xml with `body` inside the "GameSettings" element.
    void WriteCatalogue(const std::string& body) { WriteCatalogueText("<GameSettings>" + body + "</GameSettings>"); }
    void WriteCatalogueText(const std::string& text) {
        // The temporary stream closes at the end of this statement, so a loader called next reads
        // the complete file. Binary mode keeps line ends and embedded zero bytes as given.
        std::ofstream(contentDir_ + "/raw/GameSettings.xml", std::ios::binary) << text;
    }
    std::string CatalogueFile() const { return contentDir_ + "/raw/GameSettings.xml"; }

    /// A "Sweeper" element with every attribute; `extra` overrides or adds attributes by text.
    static std::string Sweeper(int id, const std::string& overrides = "", int water = 40) {
        std::string a = " id=\"" + std::to_string(id) + "\"";
        auto attr = [&](const char* name, const std::string& value) {
            // A default is left out when the overrides already name the attribute. The leading
            // space and the equals sign make the match exact: " Price=" is not found inside "
            // RefillPrice=". An override therefore has to begin with a space.
            if (overrides.find(std::string(" ") + name + "=") == std::string::npos) a += std::string(" ") + name + "=\"" + value + "\"";
        };
        attr("SweeperLevel", std::to_string(id + 1));
        attr("FuelCapacity", "80");
        attr("CargoCapacity", "10");
        // Price follows from the id, so slot 5 costs 5000 and a test can tell which record it got.
        attr("Price", std::to_string(id * 1000));
        attr("IsLocked", id == 0 ? "false" : "true");
        attr("CleaningSpeed", "9");
        attr("WaterCapacity", std::to_string(water));
        attr("RefillPrice", "120");
        attr("fuelConsume", "3");
        attr("waterConsume", "2");
        attr("cleanConsumeMultiplier", "1.5");
        attr("CargoUpgradePrice", "300");
        attr("CargoUpgradeUnit", "5");
        attr("CargoUpgradeLevel", "2");
        attr("FuelUpgradePrice", "200");
        attr("FuelUpgradeUnit", "20");
        attr("FuelUpgradeLevel", "1");
        attr("WaterUpgradePrice", "250");
        attr("WaterUpgradeUnit", "10");
        attr("WaterUpgradeLevel", "1");
        return "<Sweeper" + a + overrides + "/>";
    }

    static std::string Mission(const std::string& name, int minLevel = 1, int coins = 100) {
        return "<Mission MissionObjName=\"" + name + "\" MinSweeperLevel=\"" + std::to_string(minLevel) +
               "\" MissionIconNr=\"0\" StartPosition=\"Start_A\" AccomplishedCoins=\"" + std::to_string(coins) +
               "\" RefillWaterPoint=\"Water_A\" EmptyTrashPoint=\"Trash_A\"/>";
    }

    static std::string Garbage(const std::string& type, int space = 1, int reward = 5, int level = 1) {
        return "<Garbage type=\"" + type + "\" CargoSpace=\"" + std::to_string(space) + "\" RewardCoin=\"" +
               std::to_string(reward) + "\" MinSweeperLevel=\"" + std::to_string(level) + "\"/>";
    }

private:
    std::string contentDir_;
};
