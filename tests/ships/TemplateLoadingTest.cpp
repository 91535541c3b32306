// Explosion and weapon templates: defaults of missing values, colours, the two registries and the impact
// explosion link.
#include "ShipTestSupport.h"

#include "ships/BeamTemplate.h"
#include "ships/BulletTemplate.h"
#include "ships/ExplosionTemplates.h"
#include "ships/RocketTemplate.h"
#include "core/SoundCategory.h"
#include "ships/WeaponTemplates.h"

namespace {

// Typed lookups by id in the registries, which the base fixture empties around each test.
class TemplateLoadingTest : public ShipDataTest {
protected:
    ExplosionTemplate* explosion(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<ExplosionTemplate>("ExplosionTemplates", id);
    }
    // The category is a parameter because rockets have a registry of their own. The result is the
    // common base type, so tests cast it to check which class was created.
    NamedTemplate* shot(const std::string& category, const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<NamedTemplate>(category, id);
    }
    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves only this helper, and
    // the calling test runs on.
    void loadExplosions()
    {
        ASSERT_TRUE(loadExplosionTemplates(writeFile("explosions.xml", R"(<explosiontemplates>
  <explosiontemplate><id>bare</id></explosiontemplate>
  <explosiontemplate><id>full</id><race>arthrox</race><internalLod>2</internalLod><lifeTime>0</lifeTime>
    <particleSystemNameHigh>High</particleSystemNameHigh><scale>1.5</scale>
    <soundCategory>explosion_heavy</soundCategory><cue>bang</cue><soundbank>Effects</soundbank></explosiontemplate>
  <explosiontemplate><id>slow</id><lifeTime>7.5</lifeTime><race>dragons</race><cue>bang</cue></explosiontemplate>
  <other><id>skipped</id></other>
  <explosiontemplate><id>bare</id><scale>4</scale></explosiontemplate>
</explosiontemplates>)")));
    }
};

} // namespace

// A missing lifeTime and one of 0 both become 5, while 7.5 is kept. A missing scale becomes 0, and
// a missing or unknown race becomes 99.
TEST_F(TemplateLoadingTest, ExplosionDefaultsComeFromTheFileNotTheConstructor)
{
    loadExplosions();
    const ExplosionTemplate* bare = explosion("bare");
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(5.0f, bare->lifeTime);
    EXPECT_EQ(0.0f, bare->scale);
    EXPECT_EQ("", bare->particleSystemNameLow);
    EXPECT_EQ(99, bare->race);
    EXPECT_FALSE(bare->internalLod);
    EXPECT_EQ(SOUND_CATEGORY_NONE, bare->sounds.getCategory("default"));
    // The default category is stored even when the file names none, which the value alone would
    // not show.
    EXPECT_TRUE(bare->sounds.hasCategory("default"));

    const ExplosionTemplate* full = explosion("full");
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(2, full->race);
    EXPECT_TRUE(full->internalLod);
    EXPECT_EQ(5.0f, full->lifeTime);
    EXPECT_EQ(1.5f, full->scale);
    EXPECT_EQ("High", full->particleSystemNameHigh);
    EXPECT_EQ(28, full->sounds.getCategory("default"));
    // The record's single cue and soundbank are stored as the sound named "fire".
    EXPECT_EQ(SoundSet::Sound("Effects", "bang"), *full->sounds.getActiveSound("fire"));

    const ExplosionTemplate* slow = explosion("slow");
    EXPECT_EQ(7.5f, slow->lifeTime);
    // "dragons" is no known race, so it ends at the same 99 as a missing one.
    EXPECT_EQ(99, slow->race);
    EXPECT_EQ(nullptr, slow->sounds.getActiveSound("fire")); // a cue without a bank
    // The element name decides what is loaded; an id inside another element is not enough.
    EXPECT_EQ(nullptr, explosion("skipped"));
    // The second "bare" is refused; the first stays.
    EXPECT_EQ(0.0f, explosion("bare")->scale);
}

// The element name picks both class and registry. The bullet and the rocket can share the id
// "slug" because they go to different registries. The explosions are loaded first so that the
// impact names have records to point at.
TEST_F(TemplateLoadingTest, WeaponTemplatesByKindWithColoursAndImpactExplosions)
{
    loadExplosions();
    ASSERT_TRUE(loadWeaponTemplates(writeFile("weapons.xml", R"(<weapontemplates>
  <bullettemplate><id>slug</id><impactParticleEffect>full</impactParticleEffect><material>Shot</material>
    <loopsoundcategory>bullet_light</loopsoundcategory><impactsoundcategory>nothing</impactsoundcategory>
    <sounds><sound><cue>pew</cue><soundbank>Weapons</soundbank><name>fire</name></sound>
            <sound><cue></cue><soundbank>Weapons</soundbank><name>loop</name></sound></sounds></bullettemplate>
  <beamtemplate><id>ray</id><impactParticleEffect>gone</impactParticleEffect><scale>2</scale>
    <startColor><startColor r="0.5" g="0.25"/></startColor><endColor r="0" g="0" b="0" a="0"/>
    <soundCategory>beam_heavy</soundCategory></beamtemplate>
  <rockettemplate><id>slug</id><mesh>rocket.mesh</mesh><tailMaterial>Tail</tailMaterial><scale>0.5</scale>
    <impactParticleEffect>bare</impactParticleEffect></rockettemplate>
  <minetemplate><id>mine</id></minetemplate>
</weapontemplates>)")));

    // The cast gives null for a missing record as well as for one of another class, so the
    // assertion after it covers both.
    const auto* bullet = dynamic_cast<BulletTemplate*>(shot("WeaponTemplates", "slug"));
    ASSERT_NE(nullptr, bullet);
    EXPECT_EQ(NamedTemplate::KIND_BULLET, bullet->kind);
    EXPECT_EQ(0.0f, bullet->scale);
    EXPECT_EQ("Shot", bullet->material);
    EXPECT_EQ(7, bullet->loopSoundCategory);
    // "nothing" is not a category name, so the fallback 46 is stored.
    EXPECT_EQ(46, bullet->impactSoundCategory);
    // Compares addresses: the template points at the registered explosion itself, not at a copy.
    EXPECT_EQ(explosion("full"), bullet->impactExplosion);
    EXPECT_NE(nullptr, bullet->sounds.getActiveSound("fire"));
    // Its cue is empty, so the sound is dropped while "fire" from the same list is kept.
    EXPECT_EQ(nullptr, bullet->sounds.getActiveSound("loop"));

    const auto* beam = dynamic_cast<BeamTemplate*>(shot("WeaponTemplates", "ray"));
    ASSERT_NE(nullptr, beam);
    // The colour is read from the inner element of the same name. Only r and g are given there,
    // and the missing b and a become 1.
    EXPECT_EQ(Ogre::ColourValue(0.5f, 0.25f, 1.0f, 1.0f), beam->startColor);
    // Attributes on the outer element are not the colour: it stays white.
    EXPECT_EQ(Ogre::ColourValue::White, beam->endColor);
    EXPECT_EQ(2, beam->soundCategory);
    // No explosion is called "gone": the link stays null, but the beam is registered all the same.
    EXPECT_EQ(nullptr, beam->impactExplosion);

    const auto* rocket = dynamic_cast<RocketTemplate*>(shot("RocketTemplates", "slug"));
    ASSERT_NE(nullptr, rocket);
    EXPECT_EQ("rocket.mesh", rocket->mesh);
    EXPECT_EQ("Tail", rocket->tailMaterial);
    EXPECT_EQ(explosion("bare"), rocket->impactExplosion);
    // An unknown template element registers nothing under its id.
    EXPECT_EQ(nullptr, shot("WeaponTemplates", "mine"));
    EXPECT_EQ(nullptr, shot("RocketTemplates", "ray"));
}

// Both loaders report failure by returning false and log the path just as it was passed in.
TEST_F(TemplateLoadingTest, MissingFilesAreLoggedAndRegisterNothing)
{
    EXPECT_FALSE(loadExplosionTemplates("data\\no_such_explosions.xml"));
    EXPECT_FALSE(loadWeaponTemplates("data\\no_such_weapons.xml"));
    EXPECT_TRUE(logged("ExplosionTemplates: could not load 'data\\no_such_explosions.xml', no explosion templates"));
    EXPECT_TRUE(logged("WeaponTemplates: could not load 'data\\no_such_weapons.xml', no weapon templates"));
    // A null table, not an empty one: the failed load did not even create the category.
    EXPECT_EQ(nullptr, ResourceMananger::getSingleton()->getTable<NamedTemplate>("WeaponTemplates"));
}
