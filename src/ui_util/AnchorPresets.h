#pragma once

// Where a user-interface rectangle's anchors can be put in one go (see
// RectTransformExtensions::SetAnchor): a corner, an edge's middle, the centre, or stretched
// along an edge, through the middle or over the whole parent.
enum class AnchorPresets : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottonCenter = 7,
    BottomRight = 8,
    // Both anchors on the bottom-left corner, like BottomLeft; HorStretchBottom is the one
    // that stretches along the bottom edge.
    BottomStretch = 9,
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16,
};
