#pragma once

#include <libintl.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

// glibc's own counter of loaded catalogues: raising it makes gettext forget the
// translations it found so far, so a new LANGUAGE takes effect at the next lookup.
extern "C" int _nl_msg_cat_cntr;  // NOLINT(bugprone-reserved-identifier)

// The game's texts in the player's language, through gettext's "checkers" catalogues. The
// English text is the message and what shows when no catalogue has it. Code marks every
// text it shows with one of the functions below; xgettext collects them into po/checkers.pot
// (the build's keywords: tr, trc:1c,2, trn:1,2, trMark, trMarkIn:1c,2).
namespace checkers {

inline constexpr const char kTextDomain[] = "checkers";

// `text` in the language in use.
inline const char* tr(const char* text) {
    return text[0] == '\0' ? text : dgettext(kTextDomain, text);
}
inline std::string tr(const std::string& text) {
    return tr(text.c_str());
}

// `text` in the language in use where one English word means more than one thing:
// `context` tells which ("settings section" for "Board" beside "board size", say).
inline std::string trc(const char* context, const char* text) {
    if (text[0] == '\0') return text;
    std::string key = context;
    key += '\004';
    key += text;
    const char* found = dgettext(kTextDomain, key.c_str());
    return found == key.c_str() ? std::string(text) : std::string(found);
}

// The form of `one`/`many` for `count` in the language in use, with "%d" in it replaced by
// the count ("%d moves").
inline std::string trn(const char* one, const char* many, long count) {
    std::string text = dngettext(kTextDomain, one, many, static_cast<unsigned long>(count));
    const std::string number = std::to_string(count);
    for (std::size_t at = text.find("%d"); at != std::string::npos;
         at = text.find("%d", at + number.size()))
        text.replace(at, 2, number);
    return text;
}

// `text` with its first "%s" replaced by `value`: filled one after the other for several.
inline std::string filled(std::string text, std::string_view value) {
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// A text kept in English and translated where it is shown (a table's names, a label's
// caption that follows the language).
inline constexpr const char* trMark(const char* text) {
    return text;
}
// The same with a context; where it is shown it goes through trc(context, text).
struct MarkedText {
    const char* context;
    const char* text;
};
inline constexpr MarkedText trMarkIn(const char* context, const char* text) {
    return {context, text};
}

// The languages the game speaks, each named in itself; "en" is the messages themselves.
struct Language {
    const char* code;
    const char* name;
};
inline constexpr std::array<Language, 11> kLanguages{{
    {"en", "English"},
    {"nl", "Nederlands"},
    {"ru", "Русский"},
    {"uk", "Українська"},
    {"fr", "Français"},
    {"pl", "Polski"},
    {"pt_BR", "Português (Brasil)"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"it", "Italiano"},
    {"tr", "Türkçe"},
}};

// The language of ours a locale name asks for ("ru_RU.UTF-8" is "ru", "pt" and "pt_PT"
// are "pt_BR", the only Portuguese we have); "" for a language we do not speak.
inline std::string languageOfLocale(std::string_view locale) {
    const std::size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    const std::string_view base = locale.substr(0, locale.find('_'));
    for (const Language& l : kLanguages)
        if (locale == l.code) return l.code;
    if (base == "pt") return "pt_BR";
    for (const Language& l : kLanguages)
        if (base == l.code) return l.code;
    return {};
}

// The language the system asks for: the first of LANGUAGE's list we speak, else the first
// of LC_ALL, LC_MESSAGES and LANG that is set; English when none
// names a language of ours. `getEnv` reads a variable (null when unset).
template <typename GetEnv>
std::string systemLanguage(GetEnv getEnv) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(name);
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    // LANGUAGE comes first, even beside a "C" locale (where gettext itself would ignore
    // it): the game reads its catalogues under a locale of its own.
    const char* list = getEnv("LANGUAGE");
    if (list != nullptr) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            std::string found = languageOfLocale(rest.substr(0, colon));
            if (!found.empty()) return found;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    const std::string found = languageOfLocale(locale);
    return found.empty() ? "en" : found;
}
inline std::string systemLanguage() {
    // Read on the main thread at the start, before any other thread runs.
    return systemLanguage(
        [](const char* name) { return std::getenv(name); });  // NOLINT(concurrency-mt-unsafe)
}

namespace detail {
inline std::string& languageInUse() {
    static std::string code = "en";
    return code;
}
inline std::string& systemLanguageAtStart() {
    static std::string code = systemLanguage();
    return code;
}
inline unsigned& languageChanges() {
    static unsigned changes = 0;
    return changes;
}
}  // namespace detail

// Opens the catalogues in `localeFolder` (<folder>/<language>/LC_MESSAGES/checkers.mo), read
// as UTF-8 whatever the locale's character set, and speaks the system's language. Only the
// messages' category of the locale changes: numbers in files keep the "C" locale's form.
inline void startTranslations(const std::string& localeFolder) {
    detail::systemLanguageAtStart();
    bindtextdomain(kTextDomain, localeFolder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    // gettext honours LANGUAGE under any locale but "C"; C.UTF-8 is always there.
    std::setlocale(LC_MESSAGES, "C.UTF-8");  // NOLINT(concurrency-mt-unsafe): at the start
}

// Speaks `code` (one of kLanguages; "" or an unknown code: the system's language) from the
// next lookup on.
inline void useLanguage(const std::string& code) {
    std::string chosen = languageOfLocale(code);
    if (code.empty() || chosen.empty()) chosen = detail::systemLanguageAtStart();
    detail::languageInUse() = chosen;
    // LANGUAGE outranks every locale variable in gettext's choice of catalogue.
    setenv("LANGUAGE", chosen.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): the main thread's
    ++_nl_msg_cat_cntr;
    ++detail::languageChanges();
}

// The language spoken now ("en" until a catalogue is chosen).
inline const std::string& languageInUse() {
    return detail::languageInUse();
}
// Raised at every useLanguage: a text built from a translation is stale when it changed.
inline unsigned languageChanges() {
    return detail::languageChanges();
}

}  // namespace checkers
