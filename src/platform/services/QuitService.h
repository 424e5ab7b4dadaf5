#pragma once

namespace platform {

// Ends the application. The request is only recorded: the backend's frame loop sees it after
// the frame that asked and closes down in order (the world's objects get their hooks).
class QuitService {
public:
    virtual ~QuitService() = default;
    // Asks the application to end after the current frame.
    virtual void requestQuit() = 0;
    // Whether an end has been asked for.
    virtual bool quitRequested() const = 0;
};

}  // namespace platform
