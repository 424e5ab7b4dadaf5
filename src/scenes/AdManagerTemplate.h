#pragma once

namespace platform {
class TemplateLibrary;
}

// The object template "AdManager": the advertising object the start-up hook creates.
class AdManagerTemplate {
public:
    // The resource path of the template.
    static constexpr const char* kPath = "AdManager";
    // Cool-down bounds of full-screen adverts, in seconds (the maximum is exclusive).
    static constexpr int kMinimumToShowInt = 30;
    static constexpr int kMaxmumToShowInt = 60;

    // Registers the template with `library`.
    static void registerWith(platform::TemplateLibrary& library);
};
