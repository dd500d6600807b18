#pragma once
// Single-precision rectangles shared by the outline builders, the glyph contours and the
// outline renderer, and the error raised by them with a fixed text.

#include <stdexcept>

#include "figures/AffineMatrix.h" // TSinglePoint

// Right and Bottom are the largest coordinates themselves (not one past them).
struct TSingleRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TSingleRect&, const TSingleRect&) = default;
};

// An internal error whose text is fixed (not a message key); what() is UTF-8.
class EContourError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
