#pragma once

namespace platform {

// Placeholder: object templates by resource path fill this in.
class TemplateLibrary {};

}  // namespace platform
