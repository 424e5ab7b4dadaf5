/*
 * Keeps the options, the selected index and the geometry of the open list. Index changes go
 * through setValueQuietly, which clamps and refreshes the caption; setValue adds the change event.
 * Opening and closing are reported to the world's UiInput, which keeps the one open list and calls
 * back rowAt, setValue and close. Rectangles are computed anew on each call, so drawing and hit
 * testing use the same ones.
 */
#include "platform/ui/UiDropDown.h"

#include <algorithm>
#include <utility>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"

namespace platform {

void UiDropDown::setOptions(std::vector<std::string> options) {
    // The index is not clamped here, so it may lie past the new options; shownOption then gives an
    // empty text until a value is set.
    options_ = std::move(options);
    showCaption();
}

void UiDropDown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    showCaption();
}

void UiDropDown::clearOptions() {
    options_.clear();
    showCaption();
}

void UiDropDown::setValue(int index) {
    const int old = value_;
    setValueQuietly(index);
    // The clamped values are compared: with three options and value 2, setValue(9) ends at 2 again
    // and raises nothing.
    if (value_ != old) onValueChanged_.raise(value_);
}

void UiDropDown::setValueQuietly(int index) {
    // With no options this gives 0 instead of -1, since std::clamp needs an upper bound no lower
    // than the lower one.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    value_ = std::clamp(index, 0, last);
    showCaption();
}

std::string UiDropDown::shownOption() const {
    if (value_ < 0 || value_ >= static_cast<int>(options_.size())) return {};
    return options_[static_cast<std::size_t>(value_)];
}

std::string UiDropDown::optionShown(int index) const {
    if (index < 0 || index >= static_cast<int>(options_.size())) return {};
    return checkers::tr(options_[static_cast<std::size_t>(index)]);
}

void UiDropDown::setCaptionLabel(UiLabel* label) {
    caption_ = Handle<UiLabel>(label);
    showCaption();
}

void UiDropDown::showCaption() {
    if (UiLabel* label = caption_.get()) label->setMessage(shownOption());
}

void UiDropDown::open() {
    if (open_ || !isActiveAndEnabled() || !isInteractable()) return;
    open_ = true;
    hoveredRow_ = -1;
    // The input closes any other open list during this call, before the onOpened listeners run.
    world().uiInput().listOpened(*this);
    onOpened_.raise();
}

void UiDropDown::close() {
    if (!open_) return;
    open_ = false;
    hoveredRow_ = -1;
    world().uiInput().listClosed(*this);
}

float UiDropDown::rowHeight() const {
    if (rowHeight_ > 0) return rowHeight_;
    const auto* rect = component<UiRect>();
    return rect != nullptr ? UiPlacement::shownRect(*rect).height : 0;
}

int UiDropDown::listFontSize() const {
    if (listFontSize_ > 0) return listFontSize_;
    const UiLabel* label = caption_.get();
    return label != nullptr ? label->fontSize() : 0;
}

CanvasRect UiDropDown::listRect() const {
    const auto* rect = component<UiRect>();
    if (rect == nullptr) return {};
    const CanvasRect own = UiPlacement::shownRect(*rect);
    const float height = rowHeight() * static_cast<float>(options_.size());
    const float below = own.y - height;
    const float canvasTop = Canvas::sizeFor(world().screen()).y;
    const bool fitsAbove = own.max().y + height <= canvasTop;
    // The list goes above only if it would cross the bottom and fits under the canvas top;
    // otherwise it stays below. A control at y 50, 40 high, with three rows of 40 would start at
    // -70, so the list starts at 90 if the canvas is at least 210 high.
    const float y = (below < 0 && fitsAbove) ? own.max().y : below;
    return {own.x, y, own.width, height};
}

CanvasRect UiDropDown::rowRect(int index) const {
    const CanvasRect list = listRect();
    const float h = rowHeight();
    // Rows run top down, option 0 first.
    return {list.x, list.max().y - h * static_cast<float>(index + 1), list.width, h};
}

std::optional<int> UiDropDown::rowAt(Vec2 point) const {
    const CanvasRect list = listRect();
    const float h = rowHeight();
    // A row height of zero must be turned away before the division below.
    if (h <= 0 || point.x < list.x || point.x >= list.max().x) return std::nullopt;
    const float fromTop = list.max().y - point.y;
    if (fromTop <= 0 || point.y < list.y) return std::nullopt;
    const int row = static_cast<int>(fromTop / h);
    // A point exactly on the lower edge divides to the count itself: 120 / 40 is row 3 of a
    // three-row list, which names no option.
    if (row < 0 || row >= static_cast<int>(options_.size())) return std::nullopt;
    return row;
}

void UiDropDown::whenClicked(const PointerEvent&) {
    open();
}

void UiDropDown::whenDisabled() {
    UiControl::whenDisabled();
    close();
}

void UiDropDown::whenDestroyed() {
    // An open list must leave the input before it goes away; close does nothing if it is already
    // shut.
    close();
}

}  // namespace platform
