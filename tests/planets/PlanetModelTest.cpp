/*
 * Checks the numeric rules behind planet models: temperature by distance, the limits on generated
 * values, the presets for home planets, and saving and loading through XML and bit streams. The
 * parameters carry fractions on purpose, so that the place where a value is truncated shows in the
 * result. Where the number of random draws matters, a test takes the next number after the call
 * and compares it with drawAfter, which seeds again and would destroy the state if it ran first.
 */
#include <gtest/gtest.h>

#include <memory>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/PlanetGeneration.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "planets/PlanetTestWorld.h"
#include "transport/BitStream.h"

namespace {

PlanetGlobals::Keys modelKeys()
{
    return {
        {"galaxyParameters/planet/temperatureVariation", "10"},
        {"galaxyParameters/planet/minSizeSolid", "600"},
        {"galaxyParameters/planet/maxSizeSolid", "1500.9"},
        {"galaxyParameters/planet/minSizeGas", "1200"},
        {"galaxyParameters/planet/maxSizeGas", "2500"},
        {"galaxyParameters/planet/maxRotationSpeed", "10"},
        {"galaxyParameters/system/numberOfOrbits", "2.9"},
        {"galaxyParameters/system/orbitDistance", "100.7"},
        {"galaxyParameters/system/sunToFirstOrbit", "50.5"},
        {"galaxyParameters/system/planetsPositionFactor", "1.5"},
    };
}

// The appearance supplies the geography that generated and preset solid models are expected to
// point to.
class PlanetModelTest : public ::testing::Test {
protected:
    TempProfile profile{true};
    ActiveAppearance appearance;
};

} // namespace

TEST_F(PlanetModelTest, MaxDistanceMultipliesIntegerPartsBeforeTheFactor)
{
    PlanetGlobals globals(profile, modelKeys());
    // Gives 1.5 x (2 x 100 + 50) = 375. Multiplying the untruncated values would give about 513.8,
    // so the order of truncation and multiplication is visible.
    EXPECT_FLOAT_EQ(1.5f * (2 * 100 + 50), computeMaxPlanetDistance());
    struct Case {
        Ogre::Vector3 position;
        float base;
    };
    // The base falls from 1 at the centre to 0 at 375, so 187.5 gives 1 - 187.5 / 375 = 0.5. At
    // 900 the same formula would be negative and has to stop at 0. Only the length counts, which
    // is why the cases use different axes and a negative coordinate.
    for (const Case& c : {Case{{0, 0, 0}, 1.0f}, Case{{0, 0, 187.5f}, 0.5f}, Case{{375, 0, 0}, 0.0f},
                          Case{{0, -900, 0}, 0.0f}}) {
        SCOPED_TRACE(c.position.length());
        EXPECT_FLOAT_EQ(c.base, computeTemperatureBase(c.position));
    }
}

TEST_F(PlanetModelTest, GeneratedSolidModelsFollowTheTemperatureRules)
{
    PlanetGlobals globals(profile, modelKeys());
    const PlanetGeography* solidGeography = appearance.get()->getGeography(PLANET_SOLID);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        // Steps through 0.0 to 1.0 in tenths, so 300 seeds visit each base at least 27 times,
        // including both ends where the temperature has to be clamped.
        const float base = static_cast<float>(seed % 11) / 10.0f;
        std::unique_ptr<PlanetModel> model(generatePlanetModel(base, PLANET_SOLID));
        auto* solid = dynamic_cast<PlanetModelSolid*>(model.get());
        ASSERT_NE(nullptr, solid);
        SCOPED_TRACE(seed);
        EXPECT_GE(solid->temperature, 0.0f);
        EXPECT_LE(solid->temperature, 1.0f);
        // A variation of 10 means at most 0.1 to either side of the base; the small surplus allows
        // for float rounding.
        EXPECT_NEAR(base, solid->temperature, 0.1001f);
        if (solid->temperature > 0.7f) {
            EXPECT_EQ(0.0f, solid->ice);
        }
        // The rule runs one way only: outside 0.2 to 0.8 there must be no water or vegetation, but
        // a temperate planet may lack them too. Ice has its own limit of 0.7.
        if (solid->temperature < 0.2f || solid->temperature > 0.8f) {
            EXPECT_EQ(0.0f, solid->water);
            EXPECT_EQ(0.0f, solid->vegetation);
        }
        EXPECT_LE(solid->water, 0.5f);
        // Generation leaves rock at zero; the home presets are what give it a drawn value.
        EXPECT_EQ(0.0f, solid->rock);
        EXPECT_GE(solid->size, 600);
        EXPECT_LE(solid->size, 1500);
        EXPECT_GE(solid->rotationSpeed, 0);
        EXPECT_LE(solid->rotationSpeed, 10);
        EXPECT_EQ(solidGeography, solid->geography);
    }
    // An unknown consistency yields null rather than a default model, so callers have to check
    // before using the result.
    EXPECT_EQ(nullptr, generatePlanetModel(0.5f, PLANET_UNKNOWN));
}

TEST_F(PlanetModelTest, RotationBoundBelowOneGivesZeroWithoutADraw)
{
    PlanetGlobals::Keys keys = modelKeys();
    // 0.9 truncates to a bound of 0, which leaves nothing to choose.
    keys["galaxyParameters/planet/maxRotationSpeed"] = "0.9";
    PlanetGlobals globals(profile, keys);
    seedRandom(11);
    std::unique_ptr<PlanetModel> gas(generatePlanetModel(0.3f, PLANET_GAS));
    // Taken before drawAfter seeds again. A rotation draw would make six draws instead of five,
    // and this number would then be the wrong one.
    const float next = randomFloat(0.0f, 1.0f);
    EXPECT_EQ(0, gas->rotationSpeed);
    // Temperature, size and the three ring values: five draws.
    EXPECT_EQ(drawAfter(11, 5), next);
}

TEST_F(PlanetModelTest, HomePresetsSetTheRaceTableAndDrawTheRest)
{
    PlanetGlobals globals(profile, modelKeys());
    struct Case {
        int race;
        float temperature, water, ice, vegetation, rockMax;
    };
    for (const Case& c : {Case{0, 0.5f, 0.4f, 0.1f, 0.8f, 0.4f}, Case{1, 0.7f, 0.0f, 0.33f, 0.1f, 0.3f},
                          Case{2, 0.4f, 0.8f, 0.33f, 0.4f, 0.5f}}) {
        PlanetModelSolid model;
        // Recognisable starting values show what the preset writes. Race 0 sets ice to 0.1, while
        // races 1 and 2 leave the 0.33 alone. The 7s lie above each allowed maximum, so rock and
        // height fail unless they are overwritten.
        model.ice = 0.33f;
        model.rock = 7.0f;
        model.height = 7.0f;
        applyHomePlanetPreset(&model, c.race);
        SCOPED_TRACE(c.race);
        EXPECT_FLOAT_EQ(c.temperature, model.temperature);
        EXPECT_FLOAT_EQ(c.water, model.water);
        EXPECT_FLOAT_EQ(c.ice, model.ice);
        EXPECT_FLOAT_EQ(c.vegetation, model.vegetation);
        EXPECT_LE(model.rock, c.rockMax);
        EXPECT_LE(model.height, 1.0f);
        // truncate(truncate(1500.9) x 0.8)
        EXPECT_EQ(1200, model.size);
        EXPECT_NE(nullptr, model.geography);
    }
    PlanetModelSolid other;
    other.temperature = 0.9f;
    other.size = 77;
    seedRandom(5);
    // A race outside the table must leave the model as it was and draw nothing, so the next number
    // is still the first one of seed 5.
    applyHomePlanetPreset(&other, 9);
    EXPECT_FLOAT_EQ(0.9f, other.temperature);
    EXPECT_EQ(77, other.size);
    // Drawn before drawAfter seeds again (the order of a call's arguments is the compiler's).
    const float next = randomFloat(0.0f, 1.0f);
    EXPECT_EQ(drawAfter(5, 0), next);
}

TEST_F(PlanetModelTest, ModelFormsRoundTrip)
{
    PlanetGlobals globals(profile, modelKeys());
    seedRandom(8);
    std::unique_ptr<PlanetModel> solid(generatePlanetModel(0.5f, PLANET_SOLID));
    std::unique_ptr<PlanetModel> gas(generatePlanetModel(0.1f, PLANET_GAS));
    // These fractions are exact in binary, so the colour can be compared for equality even after
    // its passage through text.
    solid->atmosphereColor = Ogre::ColourValue(0.25f, 0.5f, 0.75f, 0.5f);
    for (PlanetModel* original : {solid.get(), gas.get()}) {
        TiXmlElement element("model");
        // True writes into the element and false reads from it, so the one method defines both
        // directions of the XML form.
        original->exchange(&element, true);
        BitStream stream;
        original->writeToBitStream(stream);
        // The branches create different classes, so one is cast to the base pointer to give the
        // conditional a common type.
        std::unique_ptr<PlanetModel> fromXml(original->getConsistency() == PLANET_SOLID
                                                 ? static_cast<PlanetModel*>(new PlanetModelSolid())
                                                 : new PlanetModelGas());
        std::unique_ptr<PlanetModel> fromStream(original->getConsistency() == PLANET_SOLID
                                                    ? static_cast<PlanetModel*>(new PlanetModelSolid())
                                                    : new PlanetModelGas());
        fromXml->exchange(&element, false);
        ASSERT_TRUE(fromStream->readFromBitStream(stream));
        // Leftover bits would mean that reading takes fewer fields than writing puts in, which
        // would shift whatever follows in a larger stream.
        EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
        for (PlanetModel* copy : {fromXml.get(), fromStream.get()}) {
            EXPECT_EQ(original->size, copy->size);
            EXPECT_NEAR(original->temperature, copy->temperature, 1e-6);
            EXPECT_EQ(original->rotationSpeed, copy->rotationSpeed);
            EXPECT_EQ(original->atmosphereColor, copy->atmosphereColor);
        }
        // The fields special to each class are compared on the stream copy only; the XML copy is
        // checked for the shared ones.
        if (auto* s = dynamic_cast<PlanetModelSolid*>(fromStream.get())) {
            EXPECT_EQ(static_cast<PlanetModelSolid*>(original)->height, s->height);
        }
        if (auto* g = dynamic_cast<PlanetModelGas*>(fromStream.get())) {
            EXPECT_EQ(static_cast<PlanetModelGas*>(original)->offsetRingLayer1, g->offsetRingLayer1);
        }
    }

    // A model element without numbers reads zeros and a white tint.
    TiXmlElement bare("model");
    // The parent element takes ownership of the child, so the allocation needs no delete.
    bare.LinkEndChild(new TiXmlElement("modelGas"));
    PlanetModelGas read;
    // A non-zero start proves that a missing number is read as 0 rather than leaving the old value
    // in place.
    read.size = 5;
    read.exchange(&bare, false);
    EXPECT_EQ(0, read.size);
    EXPECT_EQ(Ogre::ColourValue::White, read.atmosphereColor);
}
