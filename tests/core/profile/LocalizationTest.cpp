/*
 * Loads translation worksheets into the "Localization" resource table and checks both the stored
 * texts and the expansion of bracketed keys in templates. Loading picks one language column by
 * name and the registry keeps the first text per key; expansion then looks keys up in that same
 * table, so tests load before they expand, except the one that wants no table. Failures show up in
 * different places: stdout for a missing file, log.txt for a bad row, logLoca.txt for bad text or
 * unknown keys, and logResources.txt for duplicates.
 */
#include <gtest/gtest.h>

#include "ProfileSandbox.h"
#include "core/Localization.h"

namespace {

const std::string kTable = std::string(VR_FIXTURES_DIR) + "/core/profile/translations.xml";

// Null means either that the table does not exist or that the key is not in it; a test that must
// tell them apart asks the registry for the table.
std::wstring* translation(const std::string& key)
{
    ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
    return table ? table->get(key) : nullptr;
}

class Localization : public testing::Test {
protected:
    ProfileSandbox sandbox;
};

TEST_F(Localization, ReadsOnlyHashRowsOfEveryWorksheetForTheLanguage)
{
    loadTranslations(kTable, "en_US");
    struct Case {
        const char* key;
        const wchar_t* expected; // null: not loaded
    } cases[] = {
        {"greeting", L"Hello"},              // first row of a key wins over the later one
        {"only_german", L"[only_german]"},   // no cell for the language: the key in brackets
        {"commented", nullptr},              // first cell not "#"
        {"template_id", nullptr},            // header row
        {"filtered", L"Filtered text"},      // "_FilterDatabase" passed over
        {"farewell", L"Goodbye, friend"},    // second worksheet
        {"umlaut", L"Gr\u00fc\u00dfe"},      // UTF-8 to wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::wstring* text = translation(c.key);
        if (!c.expected) {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, c.expected);
    }
    // Five of the entries are the non-null cases above; the sixth is "nested", which the template
    // test uses.
    EXPECT_EQ(ResourceMananger::getSingleton()->getTable<std::wstring>("Localization")->size(), 6u);
    // The second "greeting" row was refused by the registry and logged.
    EXPECT_EQ(ProfileSandbox::logLines("logResources.txt"),
              std::vector<std::string>{"resource 'greeting' already exists"});
}

TEST_F(Localization, OtherLanguageColumnIsChosenByName)
{
    loadTranslations(kTable, "de_DE");
    ASSERT_NE(translation("greeting"), nullptr);
    EXPECT_EQ(*translation("greeting"), L"Hallo");
    EXPECT_EQ(*translation("only_german"), L"Nur deutsch");
    // The farewell row has no German cell, so the key in brackets is stored, just as for
    // only_german in English.
    EXPECT_EQ(*translation("farewell"), L"[farewell]");
}

TEST_F(Localization, RowWithoutCellsIsLoggedAndSkipped)
{
    loadTranslations(kTable, "en_US");
    // The bad row costs one log line and loading goes on, as the other tests read good rows from
    // this same file.
    EXPECT_EQ(ProfileSandbox::logLines("log.txt"),
              std::vector<std::string>{"Error (FirstChildElement: Cell) loading " + kTable});
}

TEST_F(Localization, MissingFilePrintsTheLoaderLine)
{
    testing::internal::CaptureStdout();
    loadTranslations("loc\\missing.xml", "en_US");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LocalizationLoader : + + + Datei <loc\\missing.xml> nicht vorhanden. \n");
    // The table is not even created when the file cannot be opened.
    EXPECT_EQ(ResourceMananger::getSingleton()->getTable<std::wstring>("Localization"), nullptr);
}

TEST_F(Localization, InvalidUtf8TranslationIsLoggedWithFileAndKey)
{
    const std::string file = std::string(VR_FIXTURES_DIR) + "/core/profile/invalid-utf8.xml";
    loadTranslations(file, "en_US");
    // The entry still exists, holding the bracketed key, so a lookup shows something visible in
    // place of the broken text.
    ASSERT_NE(translation("broken"), nullptr);
    EXPECT_EQ(*translation("broken"), L"[broken]");
    EXPECT_EQ(ProfileSandbox::logLines("logLoca.txt"),
              std::vector<std::string>{"Invalid UTF-8 in translation of key 'broken' in " + file});
}

TEST_F(Localization, TemplateExpansion)
{
    loadTranslations(kTable, "en_US");
    // Templates come in as UTF-8 and go out wide, so the text around the keys is converted too, as
    // the last row checks. A bracket without its partner is plain text: in "close] [farewell]" the
    // first "]" is copied and the key after it is still found.
    struct Case {
        const char* text;
        const wchar_t* expected;
    } cases[] = {
        {"Say [greeting] now", L"Say Hello now"},
        {"[greeting] and [greeting]", L"Hello and Hello"},
        {"[unknown_key] stays", L"[unknown_key] stays"},
        {"no keys at all", L"no keys at all"},
        {"open [greeting", L"open [greeting"},
        {"close] [farewell]", L"close] Goodbye, friend"},
        // A second "[" continues the token: "greeting" replaces the first "[greeting]" of the text.
        {"[gree[ting] [greeting]", L"[gree[ting] Hello"},
        {"[nested] [greeting]", L"see [greeting] Hello"}, // inserted text is not expanded again
        {"Gr\xc3\xbc\xc3\x9f [umlaut]", L"Gr\u00fc\u00df Gr\u00fc\u00dfe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseLocalizationTemplate(c.text, false), c.expected);
    }
    // The false passed above keeps unknown keys quiet.
    EXPECT_TRUE(ProfileSandbox::logLines("logLoca.txt").empty());
}

TEST_F(Localization, MissingKeyLogsOnlyWhenAsked)
{
    loadTranslations(kTable, "en_US");
    parseLocalizationTemplate("[unknown_key] and [greeting]", false);
    EXPECT_TRUE(ProfileSandbox::logLines("logLoca.txt").empty());
    // Just the unknown key is logged; [greeting] in the same text resolves and adds no line.
    parseLocalizationTemplate("[unknown_key] and [greeting]", true);
    EXPECT_EQ(ProfileSandbox::logLines("logLoca.txt"),
              std::vector<std::string>{"## ERROR - ResourceMananger ## Could not parse template '[unknown_key]'"});
}

TEST_F(Localization, WithoutTableEveryKeyStays)
{
    // Nothing was loaded, so even a key that the fixture file holds counts as unknown and is
    // logged once.
    EXPECT_EQ(parseLocalizationTemplate("[greeting]", true), L"[greeting]");
    EXPECT_EQ(ProfileSandbox::logLines("logLoca.txt").size(), 1u);
}

} // namespace
