#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Handle.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

namespace platform {

class UiLabel;

// A drop-down list: it shows its selected option (in its caption label) and, when clicked,
// opens the list of all options over everything else on screen. While the list is open the
// pointer reaches nothing but the list: choosing an option (a press and release on it)
// selects it and closes the list; a press anywhere outside the list only closes it. The
// list opens below the control, or above it when it would leave the bottom of the canvas.
// Every change of the selection, by the player or from code, runs the change listeners.
class UiDropDown : public UiControl {
public:
    const std::vector<std::string>& options() const { return options_; }
    // Replaces the options; the selected index stays as it is.
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();

    // The selected index.
    int value() const { return value_; }
    // Selects `index`, clamped to the options (0 when there are none); the listeners run
    // when the selection changes.
    void setValue(int index);
    void setValueQuietly(int index);
    // The text of the selected option ("" when the index names none). Options are English
    // messages, shown in the language in use (a name no catalogue has shows as it is).
    std::string shownOption() const;
    // Option `index` as the list shows it, in the language in use.
    std::string optionShown(int index) const;

    UiEvent<int>& onValueChanged() { return onValueChanged_; }
    // Runs when the list opens.
    UiEvent<>& onOpened() { return onOpened_; }

    // The label that shows the selected option.
    UiLabel* captionLabel() const { return caption_.get(); }
    void setCaptionLabel(UiLabel* label);

    bool isOpen() const { return open_; }
    // Opens the list (when the control can be used; any other open list closes).
    void open();
    void close();

    // The open list's look. A row height of 0 means the control's own shown height; a font
    // size of 0 means the caption label's.
    float rowHeight() const;
    void setRowHeight(float h) { rowHeight_ = h; }
    int listFontSize() const;
    void setListFontSize(int size) { listFontSize_ = size; }
    Colour listColour() const { return listColour_; }
    void setListColour(Colour c) { listColour_ = c; }
    Colour textColour() const { return textColour_; }
    void setTextColour(Colour c) { textColour_ = c; }
    Colour selectedRowColour() const { return selectedRowColour_; }
    void setSelectedRowColour(Colour c) { selectedRowColour_ = c; }
    Colour hoveredRowColour() const { return hoveredRowColour_; }
    void setHoveredRowColour(Colour c) { hoveredRowColour_ = c; }

    // Where the open list shows, in canvas units: all of it, and one option's row.
    CanvasRect listRect() const;
    CanvasRect rowRect(int index) const;
    // The option whose row holds `point`, if any.
    std::optional<int> rowAt(Vec2 point) const;
    // The row under the pointer while the list is open (-1: none); kept by the input.
    int hoveredRow() const { return hoveredRow_; }
    void setHoveredRow(int row) { hoveredRow_ = row; }

protected:
    void whenClicked(const PointerEvent&) override;
    void whenDisabled() override;
    void whenDestroyed() override;

private:
    void showCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    UiEvent<int> onValueChanged_;
    UiEvent<> onOpened_;
    Handle<UiLabel> caption_;
    bool open_ = false;
    int hoveredRow_ = -1;
    float rowHeight_ = 0;
    int listFontSize_ = 0;
    Colour listColour_{1, 1, 1, 1};
    Colour textColour_{0.1f, 0.1f, 0.1f, 1};
    Colour selectedRowColour_{0.8f, 0.9f, 1, 1};
    Colour hoveredRowColour_{0.9f, 0.9f, 0.9f, 1};
};

}  // namespace platform
