#pragma once

#include "platform/core/Handle.h"
#include "screens/SkinListPopup.h"

namespace platform {
class FadeGroup;
class SceneObject;
}  // namespace platform
class SkinListView;

// What the two icon-list dialogs (backgrounds, boards) share: made from an object template
// under a parent, they grow into place with their list filled, and close by shrinking and
// fading away. One dialog of each kind is open at a time; the kind keeps the flag.
class SkinListDialog : public SkinListPopup {
public:
    // Seconds to grow in, to shrink away and to fade out.
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.15f;
    // How many icons a dialog lists.
    static constexpr int kIconCount = 2;

    // The dialog's content, faded out as it goes.
    platform::Handle<platform::FadeGroup> groupAlpha;
    // The list of icons.
    platform::Handle<SkinListView> sViewList;

    // Closes the dialog: it shrinks and fades away, and its kind may open again.
    void onClosePopup() override;
    // Shrinks the dialog and fades its content out, then OnDismissDialog; the parent's
    // backing image goes fully transparent at once.
    virtual void DismissAnimation();
    // Hides and destroys the dialog.
    void OnDismissDialog();

protected:
    // The open flag of the concrete kind.
    virtual bool& shownFlag() = 0;
    // Makes the dialog of `templatePath` under `parantLayout` at its origin, grows it in
    // and fills its list; null when the template has no dialog or there is no layout to
    // open it in. Sets the kind's flag.
    static SkinListDialog* open(platform::SceneObject* parantLayout, const char* templatePath);
    void whenDestroyed() override;

private:
    // This dialog set its kind's flag and has not cleared it yet.
    bool holdsShown_ = false;
};
