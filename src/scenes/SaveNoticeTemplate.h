#pragma once

namespace platform {
class TemplateLibrary;
}

// The object template "SaveNotice": the line over every screen that tells the player a save
// failed; the start-up hook creates it and keeps it across scene changes.
class SaveNoticeTemplate {
public:
    // The resource path of the template.
    static constexpr const char* kPath = "SaveNotice";
    // The layer of its canvas: over every screen's own.
    static constexpr int kCanvasLayer = 100;

    // Registers the template with `library`.
    static void registerWith(platform::TemplateLibrary& library);
};
