#pragma once

#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class FadeGroup;
class SceneObject;
class UiButton;
class UiLabel;
}  // namespace platform

// The yes/no message box of the gameplay scene (the draw question), made from the object
// template "prefabs/msgBox". One box is open at a time.
class MsgBox : public platform::Component {
public:
    // The template's resource path.
    static constexpr const char* kTemplate = "prefabs/msgBox";
    // Where the yes button goes when the box has no "no" button.
    static constexpr float kSingleButtonX = 30;
    static constexpr float kSingleButtonY = -280;

    // Title and message.
    platform::Handle<platform::UiLabel> txtTile;
    platform::Handle<platform::UiLabel> txtTexMessage;
    platform::Handle<platform::UiButton> btnYes;
    platform::Handle<platform::UiButton> btnNo;
    // The box's content, faded out as it goes.
    platform::Handle<platform::FadeGroup> groupAlpha;
    // A box is open.
    static bool isShow;
    // What the two buttons do; either may be absent.
    std::function<void()> btnYesCallback;
    std::function<void()> btnNoCallback;

    ~MsgBox() override;

    // Opens a box under `parantLayout` (a root object when null) that grows into place,
    // unless one is open already. Without a "no" callback the box has the yes button only.
    static void ShowDialogYesNo(platform::SceneObject* parantLayout, const std::string& title,
                                const std::string& content, std::function<void()> btnYesCallback,
                                std::function<void()> btnNoCallback);
    // Fills the box: a non-empty title or content replaces the template's text.
    void show(const std::string& title, const std::string& content,
              std::function<void()> btnYesCallbacka, std::function<void()> btnNoCallbacka);
    // The buttons: click sound, the callback, then the box closes.
    void onYesClick();
    void onNoClick();
    void onClosePopup();
    // Shrinks and fades the box away, then OnDismissDialog.
    virtual void DismissAnimation();
    // Deactivates and destroys the box.
    void OnDismissDialog();

protected:
    void whenDestroyed() override;

private:
    // The box that set isShow, so that only its going clears it.
    static MsgBox* openBox;
};
