#pragma once

#include "platform/objects/Component.h"
#include "shell/IMessageEventListener.h"

// The base of the screen controllers (gameplay, main menu, stages, settings): registers a
// screen on the message bus and turns the back key into a screen operation. Every live
// screen controller checks the back key in every frame, so one press reaches them all.
class GameSceneBase : public platform::Component,
                      public virtual MessageEvent::IMessageEventListener {
public:
    // Registers this screen on the message bus, at normal priority.
    void StartListenMessage();
    // Unregisters this screen from the message bus; the bus does not own its listeners, so
    // a registered screen calls this before it goes.
    void EndListenMessage();

    // The back key went down this frame: the settings layer being the current screen makes
    // it close the top layer (OnDisableTopLayoutPressed), otherwise it is the screen's own
    // back operation (OnBackButtonPressed).
    void UpdateBackButtonPressed();

    // The screen's back operation; the base plays the click sound.
    virtual void OnBackButtonPressed();
    // Closing the layer over the screen; the base plays the click sound.
    virtual void OnDisableTopLayoutPressed();
    // The screen's own work of every frame, after the back-key check; the base does nothing.
    virtual void UpdateState();

protected:
    void everyFrame() override;
};
