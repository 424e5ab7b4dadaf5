// The language the game speaks: the system's choice of it, and the plural forms of each.

#include <gtest/gtest.h>

#include <string>

#include "base/Translation.h"

namespace {

TEST(SystemLanguage, ComesFromTheFirstVariableThatNamesOneOfOurs) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // Columns run from the strongest variable to the weakest. LANGUAGE is a colon-separated list
    // tried in order, so "ja:pl" passes over ja and gives pl, while "ja" alone falls through to
    // LANG. An empty LC_ALL counts as unset, pt_PT settles for pt_BR, and with no match the answer
    // is "en".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, "de_AT.UTF-8", "ru_RU.UTF-8", "de"},
        {nullptr, "uk_UA.UTF-8", "de_AT.UTF-8", "ru_RU.UTF-8", "uk"},
        {"fr:de", "uk_UA.UTF-8", nullptr, nullptr, "fr"},
        {"ja:pl", nullptr, nullptr, "C", "pl"},
        {"ja", nullptr, nullptr, "tr_TR.UTF-8", "tr"},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pt_BR"},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8@euro", "pt_BR"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, "", nullptr, "nl_BE", "nl"},
    };
    for (const Case& c : cases) {
        // Stands in for the process environment, so the machine's own locale can't sway the
        // result; nullptr means unset, as with std::getenv.
        const auto getEnv = [&c](const char* name) -> const char* {
            const std::string n = name;
            if (n == "LANGUAGE") return c.language;
            if (n == "LC_ALL") return c.all;
            if (n == "LC_MESSAGES") return c.messages;
            if (n == "LANG") return c.lang;
            return nullptr;
        };
        EXPECT_EQ(checkers::systemLanguage(getEnv), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Plurals, EachLanguageTakesTheFormOfItsCount) {
    checkers::startTranslations(CHECKERS_LOCALE_DIR);
    struct Case {
        const char* code;
        long count;
        const char* expected;
    };
    // The last digit alone does not decide: Russian 21 takes the form of 1, and Polish 22 takes
    // "pionki" but 12 "pionków". French counts 0 as singular.
    const Case cases[] = {
        {"ru", 1, "взять 1 шашку."},    {"ru", 3, "взять 3 шашки."},
        {"ru", 5, "взять 5 шашек."},    {"ru", 21, "взять 21 шашку."},
        {"pl", 1, "zbić 1 pionek."},    {"pl", 22, "zbić 22 pionki."},
        {"pl", 12, "zbić 12 pionków."}, {"fr", 0, "prendre 0 pièce."},
        {"fr", 2, "prendre 2 pièces."}, {"en", 1, "can take 1."},
    };
    for (const Case& c : cases) {
        checkers::useLanguage(c.code);
        // Both message arguments are the same English text, so the count alone picks the form.
        const std::string text =
            checkers::trn("Take the most pieces: the marked piece can take %d.",
                          "Take the most pieces: the marked piece can take %d.", c.count);
        // Only the counted ending is compared, which leaves the rest of the sentence free to be
        // reworded.
        EXPECT_NE(text.find(c.expected), std::string::npos)
            << c.code << " " << c.count << ": " << text;
    }
    // The chosen language outlives this test, so English is put back for the tests after it.
    checkers::useLanguage("en");
}

}  // namespace
